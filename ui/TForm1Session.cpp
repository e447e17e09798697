// TForm1: start-up and shut-down, about and help.
#include "engine/ReadingEngine.h"
#include "formats/RtfWriter.h"
#include "formats/TextFileLoader.h"
#include "session/MusicControl.h"
#include "settings/SafeSave.h"
#include "settings/SettingsFile.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/TForm4.h"
#include "ui/TTimer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace zl {

const QString TForm1::LastEditName = QStringLiteral("LastEdit");
const QString TForm1::ReadmeName = QStringLiteral("Readme.rtf");

namespace {

// A pending text is read at the latest this long after the window was shown, painted or not
// (a minimized start, say).
constexpr int kTextAtLatestMs = 1000;

// Until the saved text is read: any user input reads it first, so that no command sees an
// empty editor; the first paint of either window has it read right after that paint. Watches
// the whole application from the window's first show on, so that it sees keys before any key
// handler installed earlier.
class StartGate : public QObject {
public:
    explicit StartGate(TForm1* form) : QObject(form), form_(form)
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == form_ && !shown_) {
                shown_ = true;
                qApp->installEventFilter(this);
                QTimer::singleShot(kTextAtLatestMs, form_, &TForm1::ensureTextLoaded);
            }
            break;
        case QEvent::Paint:
            if (!paintSeen_ && (watched == form_ || watched == form_->fullScreenWindow())) {
                paintSeen_ = true;
                // After the paint, once the frame is on screen.
                QTimer::singleShot(0, form_, &TForm1::ensureTextLoaded);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            form_->ensureTextLoaded(); // the input goes on to its target
            break;
        default:
            break;
        }
        return false;
    }

private:
    TForm1* form_;
    bool shown_ = false;
    bool paintSeen_ = false;
};

} // namespace

void TForm1::deferTextLoad()
{
    startGate_ = new StartGate(this);
}

void TForm1::ensureTextLoaded()
{
    if (!std::exchange(textPending_, false))
        return;
    qApp->removeEventFilter(startGate_);
    removeEventFilter(startGate_);
    std::exchange(startGate_, nullptr)->deleteLater(); // it may be running this call
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadLastEdit();
    // The saved line and its percentage mean something only in the saved text.
    ApplyPositionSettings(Settings);
    if (Settings.EditorOn() && MnRemAll->isChecked())
        TEditOn->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TForm1::LoadLastEdit()
{
    QFile file(StatePath(LastEditName));
    if (!file.open(QIODevice::ReadOnly))
        return; // no saved text yet: the editor starts empty
    const QByteArray bytes = file.readAll();
    // The caret moves with the new text; that is no choice of a reading position.
    TrackSelection = false;
    TextFileLoader::loadRichOrPlain(bytes, *RichEdit1->document());
    TrackSelection = true;
}

bool TForm1::SaveLastEdit() const
{
    // A failed save keeps the previous "LastEdit" whole.
    return saveFileSafely(StatePath(LastEditName), RtfWriter::write(*RichEdit1->document()));
}

void TForm1::RestoreSession()
{
    if (!MnRemAll->isChecked())
        return;
    if (Settings.Reading())
        ensureTextLoaded(); // the run starts at the saved position in the saved text
    if (Settings.FullScreen() && Form2) {
        Form2->show();
        Settings.setFullScreen(true);
        hide();
    }
    if (Settings.Reading())
        ActBtStart->trigger();
}

void TForm1::FormShow()
{
    if (Form2) {
        for (int i = 1; i <= 9; ++i) {
            MainLines[i]->setText(Form2->FullLines[i]->text());
            MainLines[i]->setVisible(!Form2->FullLines[i]->isHidden());
        }
    }
    actmaxlength1->trigger();
    ActCheckLines->trigger();
    TMaxLength->setEnabled(true);
}

void TForm1::ActCloseExecute()
{
    // Ending the loop closes the windows, and a closed window asks for the shut-down again.
    if (std::exchange(closing_, true))
        return;
    ensureTextLoaded(); // a text never read is saved back whole, not as an empty editor
    QApplication::setOverrideCursor(Qt::WaitCursor); // the program ends with it
    music_->shutDown(); // the marker keeps its value: it records whether music was playing
    if (!RichEdit1->isHidden()) {
        ActHideEdit->trigger();
        Settings.setEditorOn(true);
    } else {
        Settings.setEditorOn(false);
        ActLocateSelStart->trigger();
    }
    SaveLastEdit();
    Settings.setReading(running());
    Settings.setMusicOn(music_->musicOn());
    SaveSettingsFile();
    QCoreApplication::quit();
}

void TForm1::MnExitClick()
{
    ActClose->trigger();
}

void TForm1::N5Click()
{
    Form3 = new TForm3(this);
    SuspendReading();
    Form3->exec(); // the box resumes reading as it closes
}

// Without a help document nothing opens.
void TForm1::ActHelpExecute()
{
    QFile file(QDir(HelpDir).filePath(ReadmeName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    Form4 = new TForm4(this);
    Form4->LoadDocument(file.readAll());
    Form4->exec(); // reading pauses while it is shown
}

} // namespace zl

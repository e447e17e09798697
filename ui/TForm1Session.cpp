// TForm1: start-up and shut-down, the saved text, about and help.
#include "formats/RtfWriter.h"
#include "formats/TextFileLoader.h"
#include "session/MusicControl.h"
#include "settings/SafeSave.h"
#include "ui/DeferredStart.h"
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
#include <QTextEdit>

#include <utility>

namespace zl {

const QString TForm1::LastEditName = QStringLiteral("LastEdit");
const QString TForm1::ReadmeName = QStringLiteral("Readme.rtf");

void TForm1::ensureTextLoaded()
{
    if (deferredText_)
        deferredText_->runNow();
}

bool TForm1::textLoadPending() const
{
    return deferredText_ && deferredText_->pending();
}

void TForm1::LoadLastEdit()
{
    QFile file(StatePath(LastEditName));
    if (!file.open(QIODevice::ReadOnly))
        return; // no saved text yet: the editor starts empty
    const QByteArray bytes = file.readAll();
    // The caret moves with the new text; that is no choice of a reading position.
    position_->untracked([&] { TextFileLoader::loadRichOrPlain(bytes, *RichEdit1->document()); });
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

void TForm1::N5Click()
{
    Form3 = new TForm3(*session_, this);
    SuspendReading();
    Form3->exec(); // the box resumes reading as it closes
}

// Without a help document nothing opens.
void TForm1::ActHelpExecute()
{
    QFile file(QDir(HelpDir).filePath(ReadmeName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    Form4 = new TForm4(*session_, this);
    Form4->LoadDocument(file.readAll());
    Form4->exec(); // reading pauses while it is shown
}

} // namespace zl

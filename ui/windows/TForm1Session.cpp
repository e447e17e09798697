// TForm1: start-up and shut-down, the switch to the full-screen window, about and help.
#include "ui/widgets/DeferredStart.h"
#include "ui/widgets/InterfaceLanguage.h"
#include "ui/widgets/TTimer.h"
#include "ui/windows/ExerciseMenu.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"
#include "ui/windows/TForm3.h"
#include "ui/windows/TForm4.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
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

void TForm1::TEditOnTimer()
{
    ensureTextLoaded(); // the caret goes to the saved place in the saved text
    editorCommands_->reopen(*TEditOn);
}

void TForm1::RestoreSession()
{
    const ProgramController::Restore plan =
        ProgramController::restorePlan(Settings, MnRemAll->isChecked());
    if (plan.readText)
        ensureTextLoaded(); // the run starts at the saved position in the saved text
    if (plan.fullScreen && Form2) {
        Form2->show();
        Settings.setFullScreen(true);
        hide();
    }
    if (plan.start)
        controller_->start();
}

void TForm1::FormShow()
{
    display_->takeFullScreenLines();
    displayCommands_->measureSoon();
    displayCommands_->fitLines();
}

// Switches between this window and the full-screen one; each window's show handler takes the
// lines over from the other before the other is hidden.
void TForm1::MnFulScreenClick()
{
    if (!Form2)
        return;
    if (isVisible()) {
        Form2->show();
        Form2->activateWindow();
        hide();
        Settings.setFullScreen(true);
    } else {
        show();
        raise();
        activateWindow();
        Form2->hide();
        Settings.setFullScreen(false);
    }
}

void TForm1::ActCloseExecute()
{
    // Ending the loop closes the windows, and a closed window asks for the shut-down again.
    if (std::exchange(closing_, true))
        return;
    ensureTextLoaded(); // a text never read is saved back whole, not as an empty editor
    QApplication::setOverrideCursor(Qt::WaitCursor); // the program ends with it
    const ProgramController::Closing closing = controller_->close();
    SaveLastEdit();
    exerciseMenu_->closing(); // the user's "Длина" is saved, not a widening run's
    Settings.setEditorOn(closing.editorOn);
    Settings.setReading(closing.reading);
    Settings.setMusicOn(closing.musicOn);
    SaveSettingsFile();
    QCoreApplication::quit();
}

void TForm1::N5Click()
{
    Form3 = new TForm3(*session_, this);
    session_->suspend();
    Form3->exec(); // the box resumes reading as it closes
}

// Without a help document nothing opens.
void TForm1::ActHelpExecute()
{
    QFile file(helpFilePath(HelpDir));
    if (!file.open(QIODevice::ReadOnly))
        return;
    Form4 = new TForm4(*session_, this);
    Form4->LoadDocument(file.readAll());
    Form4->exec(); // reading pauses while it is shown
}

} // namespace zl

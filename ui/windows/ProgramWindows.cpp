// ProgramWindows: the program's windows built and wired as one.
#include "ui/windows/ProgramWindows.h"

#include "ui/windows/KeyDispatcher.h"
#include "ui/windows/TForm2.h"

#include <QApplication>

namespace zl {

// Shows the main window before asking it for the full-screen window, and restores the session
// last, when the dispatcher knows both windows.
ProgramWindows::ProgramWindows(const FormServices& services, const FormFolders& folders,
                               const FormStart& start)
    : form1_(std::make_unique<TForm1>(services, folders, nullptr, start)),
      keys_(std::make_unique<KeyDispatcher>(form1_->MainMenu1, form1_->ActionList1))
{
    keys_->addWindow(form1_.get());
    qApp->installEventFilter(keys_.get());
    form1_->show();
    form2_ = form1_->createFullScreenWindow();
    keys_->addWindow(form2_.get());
    form1_->RestoreSession();
}

ProgramWindows::~ProgramWindows()
{
    // The filter is removed while its object still exists; form1_ goes last because its menu and
    // action list were handed to the dispatcher.
    qApp->removeEventFilter(keys_.get());
    keys_.reset();
    form2_.reset();
    form1_.reset();
}

} // namespace zl

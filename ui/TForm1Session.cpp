// TForm1: start-up and shut-down, settings commands, music, about and help.
#include "TForm1.h"

#include <QAction>
#include <QCoreApplication>

namespace zl {

void TForm1::FormShow() {}

void TForm1::ActCloseExecute()
{
    QCoreApplication::quit();
}

void TForm1::MnExitClick()
{
    ActClose->trigger();
}

void TForm1::MnSetViewClick() {}

void TForm1::N28Click() {}

void TForm1::N34Click() {}

void TForm1::N35Click() {}

void TForm1::N36Click() {}

void TForm1::N4Click() {}

void TForm1::N40Click() {}

void TForm1::TMusicOnTimer() {}

void TForm1::N5Click() {}

void TForm1::ActHelpExecute() {}

} // namespace zl

// The program entry: creates the main window, then the full-screen window, and runs the loop.
#include "ApplicationSetup.h"
#include "Clock.h"
#include "FileDrop.h"
#include "KeyDispatcher.h"
#include "LoopPlayer.h"
#include "OfficeConverter.h"
#include "QtDialogs.h"
#include "TForm1.h"
#include "TForm2.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    zl::setUpApplication();

    zl::QtDialogs dialogs;
    zl::SteadyClock clock;
    zl::OfficeConverter converter;
    zl::LoopPlayer player;
    zl::TForm1 form1({&dialogs, &clock, &converter, &player});
    form1.show();
    zl::TForm2 form2(&form1);
    form1.RestoreSession();
    zl::KeyDispatcher keys(&form1);
    app.installEventFilter(&keys);
    // A file named as the only argument ("Open with") loads once the loop runs.
    if (const QString file = zl::FileDrop::argumentFile(QApplication::arguments()); !file.isEmpty())
        QTimer::singleShot(0, &form1, [&form1, file] { form1.OpenFile(file); });
    return QApplication::exec();
}

// The program entry: creates the main window, then the full-screen window, and runs the loop.
#include "Clock.h"
#include "Fonts.h"
#include "KeyDispatcher.h"
#include "LoopPlayer.h"
#include "OfficeConverter.h"
#include "QtDialogs.h"
#include "TForm1.h"
#include "TForm2.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorkolist"));
    QApplication::setApplicationDisplayName(QStringLiteral("Зорколист 2.1"));

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    zl::installFontSubstitutes();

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
    return QApplication::exec();
}

// ApplicationSetup: the program's name, title, translations and font substitutes.
#include "ui/ApplicationSetup.h"

#include "ui/Fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zl {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("zorkolist"));
    // Ties the windows to the menu entry, whose icon and name the desktop then shows.
    QApplication::setDesktopFileName(QStringLiteral("ru.zorkolist.Zorkolist"));
    auto* qtTranslator = new QTranslator(qApp);
    if (qtTranslator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator);
    installFontSubstitutes();
}

} // namespace zl

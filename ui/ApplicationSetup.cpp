// ApplicationSetup: the program's name, title, translations and font substitutes.
#include "ApplicationSetup.h"

#include "Fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zl {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("zorkolist"));
    auto* qtTranslator = new QTranslator(qApp);
    if (qtTranslator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator);
    installFontSubstitutes();
}

} // namespace zl

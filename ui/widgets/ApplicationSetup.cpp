// ApplicationSetup: the program's name, title, translations and font substitutes.
#include "ui/widgets/ApplicationSetup.h"

#include "ui/widgets/Fonts.h"
#include "ui/widgets/InterfaceLanguage.h"

#include <QApplication>

namespace zl {

QString applicationTitle()
{
    return QCoreApplication::translate("ApplicationSetup", "Зорколист 2.1");
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("zorkolist"));
}

void setUpApplication()
{
    nameApplication();
    // Ties the windows to the menu entry, whose icon and name the desktop then shows.
    QApplication::setDesktopFileName(QStringLiteral("ru.zorkolist.Zorkolist"));
    installFontSubstitutes();
}

void setUpLanguage(const QString& stateFolder)
{
    installInterfaceLanguage(languageFor(storedLanguageChoice(stateFolder)));
}

} // namespace zl

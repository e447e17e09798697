// Fonts: the fonts the windows are designed with, and substitutes for faces the system lacks.
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace zl {

QFont formFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

void installFontSubstitutes()
{
    const QString msSansSerif = QStringLiteral("MS Sans Serif");
    if (QFontDatabase::families().contains(msSansSerif))
        return;
    QFont::insertSubstitutions(msSansSerif,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
}

} // namespace zl

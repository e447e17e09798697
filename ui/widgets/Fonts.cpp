// Fonts: the windows' default fonts, and substitutes for faces the system lacks.
#include "ui/widgets/Fonts.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

namespace zl {

QFont formFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Every property is its own, so none is taken from a parent with another font (the
    // reading panel's style would otherwise reach the controls on it).
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QString familyWithoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    QString name = family;
    name.remove(foundry);
    return name.isEmpty() ? family : name;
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

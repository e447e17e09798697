// Fonts: the windows' default fonts, and substitutes for faces the system lacks.
#pragma once

#include <QFont>

namespace zl {

// "MS Sans Serif", 11-pixel characters: the font of the forms and their small controls.
QFont formFont();
// Maps the default face names to faces that exist on this system.
void installFontSubstitutes();
// A family name without the foundry that Qt appends to tell faces of one name apart:
// "URW Bookman [urw]" gives "URW Bookman".
QString familyWithoutFoundry(const QString& family);

} // namespace zl

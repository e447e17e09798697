// ApplicationSetup: the program's name, title, translations and font substitutes.
#pragma once

#include <QString>

namespace zl {

// The program's title: the main window's caption and the title of its message boxes.
inline const QString kApplicationTitle = QStringLiteral("Зорколист 2.1");

// Names the application, installs Qt's Russian texts and the font substitutes. No display
// name is set: Qt would append it to every window title.
void setUpApplication();

} // namespace zl

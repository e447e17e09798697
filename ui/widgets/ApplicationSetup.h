// ApplicationSetup: the program's name, title, translations and font substitutes.
#pragma once

#include <QString>

namespace zl {

// The program's title: the main window's caption and the title of its message boxes, in the
// interface language.
QString applicationTitle();

// Names the application, which names its state folder; needs no application object.
void nameApplication();

// Names the application and installs the font substitutes. No display name is set: Qt would
// append it to every window title.
void setUpApplication();

// Installs the interface language: the one chosen in «Язык интерфейса», kept in
// `stateFolder`, or else the system's. Called before any window is made.
void setUpLanguage(const QString& stateFolder);

} // namespace zl

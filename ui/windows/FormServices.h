// FormServices: what the main window is given from outside: the services it works through (tests
// pass fakes), its folders and how it starts.
#pragma once

#include <QString>

namespace zl {

class Clock;
class Dialogs;
class DocumentConverter;
class MusicPlayer;

// What the window needs from outside; tests pass fakes.
struct FormServices {
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    DocumentConverter* converter = nullptr;
    MusicPlayer* player = nullptr;
};

// The folders of the state files and of the help document; empty: the current directory at
// start-up.
struct FormFolders {
    QString state;
    QString help;
};

// How the window starts.
struct FormStart {
    // The saved editor text is read once the window has been painted, or earlier when the
    // user, the session or a shut-down needs it; the saved reading position follows it.
    bool textAfterFirstPaint = false;
};

} // namespace zl

// ProgramFolders: where the program keeps its state files and finds its help document.
#pragma once

#include <QString>

namespace zl {

// A program that finds the marker file "portable" beside its executable runs portable: its state
// files and the help document live in the folder it starts in. Otherwise it runs installed: the
// state files live in the user's application data folder, the help document in the installed
// data folder.
struct ProgramFolders {
    QString state;
    QString help;
    bool portable = false;

    static constexpr const char* PortableMarker = "portable";

    // The folders for the executable in `executableDir`, with `dataFromExecutable` the installed
    // data folder relative to it. The installed state folder is created when missing.
    static ProgramFolders choose(const QString& executableDir, const QString& dataFromExecutable);
};

} // namespace zl

// ProgramFolders: where the program keeps its state files and finds its help document.
#include "app/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace zl {

ProgramFolders ProgramFolders::choose(const QString& executableDir,
                                      const QString& dataFromExecutable)
{
    ProgramFolders folders;
    const QDir exe(executableDir);
    if (QFileInfo::exists(exe.filePath(QString::fromLatin1(PortableMarker)))) {
        folders.portable = true;
        folders.state = QDir::currentPath();
        folders.help = folders.state;
        return folders;
    }
    folders.state = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without the folder nothing is saved at exit; the program still runs.
    if (!QDir().mkpath(folders.state))
        qWarning("Cannot create the folder %s", qPrintable(folders.state));
    folders.help = QDir::cleanPath(exe.filePath(dataFromExecutable));
    return folders;
}

} // namespace zl

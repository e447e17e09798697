// The program entry: chooses the folders, yields to a program already running for them, creates
// the main window, then the full-screen window, and runs the loop.
#include "app/ProgramFolders.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "audio/LazyMusicPlayer.h"
#include "formats/BookEngine.h"
#include "formats/OfficeConverter.h"
#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "session/Clock.h"
#include "ui/panels/FileLoadJob.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/FileDrop.h"
#include "ui/widgets/QtDialogs.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// True when the arguments hold no option: none of Qt's own (-platform, -style…), which only the
// application object takes out, so the file argument is known before it exists.
bool withoutOptions(int argc, char* argv[])
{
    return argc <= 1 || (argc == 2 && argv[1][0] != '-');
}

// The file named as the only argument ("Open with"), as an absolute path; empty when none. The
// running program may have started in another folder.
QString fileArgument(int argc, char* argv[])
{
    QStringList arguments;
    if (QCoreApplication::instance()) {
        arguments = QCoreApplication::arguments(); // without Qt's options
    } else {
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
    }
    const QString file = zl::FileDrop::argumentFile(arguments);
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

// The executable's folder, as the application object would give it, before that exists.
QString executableFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

// Where the music and books modules may lie: beside the program (the build tree), then in the
// library folder of an installed program.
QStringList moduleFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here, QDir::cleanPath(here + QStringLiteral("/" ZL_MODULES_FROM_EXECUTABLE))};
}

// The icon the build renders beside the program, in every size it made.
QIcon iconBesideProgram()
{
    QIcon icon;
    const QDir icons(QCoreApplication::applicationDirPath() + QStringLiteral("/icons"));
    for (const QString& size : icons.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        icon.addFile(icons.filePath(size + QStringLiteral("/zorkolist.png")));
    return icon;
}

// Brings the program's visible window (or its open dialog) to the front.
void showRunningWindow(zl::TForm1& form1, zl::TForm2& form2)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = form2.isVisible() ? static_cast<QWidget*>(&form2) : &form1;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

// Loads `path` into the editor once no dialog is open, as "Загрузить из файла" would.
void openWhenFree(zl::TForm1& form1, const QString& path)
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, &form1, [&form1, path] { openWhenFree(form1, path); });
        return;
    }
    form1.ensureTextLoaded(); // the saved text first, so that the file replaces it
    form1.OpenFile(path);
}

// `zorkolist --export-journal FILE.csv`: writes the training journal's runs to FILE.csv and
// ends, without a window; nothing when the arguments ask for something else.
std::optional<int> exportJournal(int argc, char* argv[])
{
    if (argc < 2 || std::strcmp(argv[1], "--export-journal") != 0)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("Использование: zorkolist --export-journal ФАЙЛ.csv\n"
                   "Usage: zorkolist --export-journal FILE.csv\n",
                   stderr);
        return 2;
    }
    zl::nameApplication(); // the state folder's name
    const zl::ProgramFolders folders = zl::ProgramFolders::choose(
        QCoreApplication::applicationDirPath(), QStringLiteral(ZL_DATA_FROM_EXECUTABLE));
    zl::setUpLanguage(folders.state); // the reason of a failed export
    const QString journal = QDir(folders.state).filePath(QLatin1String(zl::kJournalFileName));
    QString error;
    if (!zl::exportJournalCsv(journal, QString::fromLocal8Bit(argv[2]), &error)) {
        std::fputs(qPrintable(error + u'\n'), stderr);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> exported = exportJournal(argc, argv))
        return *exported;
    // A later start hands its file over before it connects to the display, and ends; with Qt's
    // options the application object takes them out first.
    std::optional<QApplication> app;
    if (!withoutOptions(argc, argv))
        app.emplace(argc, argv);
    zl::nameApplication();
    const QString file = fileArgument(argc, argv);
    const zl::ProgramFolders folders =
        zl::ProgramFolders::choose(executableFolder(), QStringLiteral(ZL_DATA_FROM_EXECUTABLE));

    // A second program for the same folder would overwrite the first one's files at exit.
    zl::SingleInstance instance(folders.state);
    if (!instance.isPrimary()) {
        if (instance.handOver(file))
            return 0;
        std::fputs("Зорколист уже запущен, но не отвечает. The running Zorkolist does not "
                   "answer.\n",
                   stderr);
        return 1;
    }

    if (!app)
        app.emplace(argc, argv);
    zl::setUpApplication();
    // Log-out and kill save the session as closing the window does, once the loop runs.
    zl::TerminationSignals terminations;
    instance.listen();
    // The text given as the argument is read while the windows are built.
    const zl::FileLoadJob::Preload preload(file);
    zl::setUpLanguage(folders.state);
    QApplication::setWindowIcon(folders.portable ? iconBesideProgram()
                                                 : QIcon::fromTheme(QStringLiteral("zorkolist")));

    zl::QtDialogs dialogs;
    zl::SteadyClock clock;
    zl::OfficeConverter converter;
    // The PDF and zip libraries load with the first book that needs them,
    zl::setBookModuleFolders(moduleFolders());
    // Qt Multimedia and the sound libraries with the first music played.
    zl::LazyMusicPlayer player(moduleFolders());
    // The window shows before the saved editor text is read, which grows with the text.
    const zl::ProgramWindows windows({&dialogs, &clock, &converter, &player},
                                     {folders.state, folders.help}, {.textAfterFirstPaint = true});
    zl::TForm1& form1 = windows.form1();
    zl::TForm2& form2 = windows.form2();

    QObject::connect(&instance, &zl::SingleInstance::requested, &form1,
                     [&form1, &form2](const QString& path) {
                         showRunningWindow(form1, form2);
                         if (!path.isEmpty())
                             openWhenFree(form1, path);
                     });
    // The argument loads once the loop runs.
    if (!file.isEmpty())
        QTimer::singleShot(0, &form1, [&form1, file] { openWhenFree(form1, file); });
    terminations.handleWith([&form1] { form1.ActClose->trigger(); });
    return QApplication::exec();
}

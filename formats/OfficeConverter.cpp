// OfficeConverter: runs soffice --convert-to txt in a private temporary folder and process group.
#include "formats/OfficeConverter.h"

#include "formats/FileErrorText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace zl {

namespace {

// How long to wait for the process to be reaped after it was killed.
constexpr int kReapTimeoutMs = 5000;
// The longest single wait, and so about the delay before a cancel is noticed.
constexpr qint64 kCancelPollMs = 50;
// Counted in bytes, before decoding.
constexpr qsizetype kMessageTail = 300;

// Prefers soffice; an empty result is reported later by toPlainText.
QString findOffice()
{
    for (const QString& name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Lets each failure be a single return statement; `error` may be null.
std::optional<QString> fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// Standard output is placed last, so it survives the cut first: with 400 bytes of errors and 200
// of output, the last 100 bytes of the errors and all 200 of the output remain.
QString outputTail(QProcess& process)
{
    const QByteArray output = process.readAllStandardError() + process.readAllStandardOutput();
    return QString::fromUtf8(output.right(kMessageTail)).trimmed();
}

} // namespace

OfficeConverter::OfficeConverter() : OfficeConverter(findOffice()) {}

OfficeConverter::OfficeConverter(QString program, std::chrono::milliseconds timeout)
    : program_(std::move(program)), timeout_(timeout)
{
}

// Prepares a private folder, runs the program there under one deadline, kills what is left of its
// process group and then reads the text file it wrote. `cancel` may be null. Returning at any
// point destroys `work`, which removes the folder.
std::optional<QString> OfficeConverter::toPlainText(const QString& path, QString* error,
                                                    const std::atomic_bool* cancel)
{
    if (program_.isEmpty())
        return fail(error, QCoreApplication::translate(
                               "Formats", "LibreOffice не найден (нет soffice в PATH)"));
    const QFileInfo source(path);
    if (!source.isFile())
        return fail(error, QCoreApplication::translate("Formats", "Файл не найден: %1").arg(path));

    QTemporaryDir work;
    if (!work.isValid())
        return fail(error,
                    QCoreApplication::translate("Formats", "Не удалось создать временную папку: %1")
                        .arg(work.errorString()));
    // A folder apart from the profile and the temporary files, so that a .txt file found in it can
    // be taken for the result.
    const QString outDir = work.filePath(QStringLiteral("out"));
    // The UserInstallation setting takes a URL and not a path; the full encoding turns a space
    // into %20.
    const QString profile =
        QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);

    // Declared after `work`, so it is destroyed before the folder it runs in is removed.
    QProcess process;
    process.setProgram(program_);
    // The source is an absolute path, so it can never be taken for an option.
    process.setArguments({QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                          QStringLiteral("--outdir"), outDir, source.absoluteFilePath()});
    process.setWorkingDirectory(work.path());
    // Its temporary files go into the private folder too, so that a run killed on the timeout
    // leaves none of them behind in the system's temporary folder.
    const QString temp = work.filePath(QStringLiteral("tmp"));
    // Has to exist before the start, because the environment below points the program to it.
    if (!QDir().mkdir(temp))
        return fail(error,
                    QCoreApplication::translate("Formats", "Не удалось создать временную папку: %1")
                        .arg(temp));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name :
         {QStringLiteral("TMPDIR"), QStringLiteral("TMP"), QStringLiteral("TEMP")})
        environment.insert(name, temp);
    process.setProcessEnvironment(environment);
    // A read from standard input meets its end at once and cannot hold up the run.
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own session and process group, so that the timeout can kill every helper it starts.
    process.setChildProcessModifier([] { ::setsid(); });

    // One deadline for starting and converting together, so a slow start shortens the time left
    // for the conversion.
    const QDeadlineTimer deadline(timeout_);
    process.start();
    if (!process.waitForStarted(static_cast<int>(deadline.remainingTime())))
        return fail(error, QCoreApplication::translate("Formats", "Не удалось запустить %1: %2")
                               .arg(program_, process.errorString()));
    // After setsid the child's process id is also its group id. It is kept now because processId
    // returns 0 once the process has ended, and the kill below still needs the number.
    const auto group = static_cast<pid_t>(process.processId());
    // In short waits, so that a cancel is seen at once.
    bool finished = false;
    bool cancelled = false;
    while (!finished && !deadline.hasExpired()) {
        if (cancel && cancel->load()) {
            cancelled = true;
            break;
        }
        // Never waits past the deadline: with 20 ms left it waits 20 and not 50.
        const auto wait = std::min<qint64>(kCancelPollMs, deadline.remainingTime());
        finished = process.waitForFinished(static_cast<int>(wait));
        // waitForFinished also returns false for a process that has already ended, so the state
        // tells that case from a wait that ran out.
        if (!finished && process.state() == QProcess::NotRunning)
            finished = true; // ended between two waits
    }
    // Also after a normal exit: nothing of this run may outlive it.
    ::kill(-group, SIGKILL);
    if (cancelled) {
        // The kill only sends the signal; this wait lets the process end before its folder is
        // removed.
        process.waitForFinished(kReapTimeoutMs);
        return fail(error, QCoreApplication::translate("Formats", "Преобразование отменено"));
    }
    if (!finished) {
        process.waitForFinished(kReapTimeoutMs);
        // Whole seconds: 60000 ms is shown as 60, and 1500 ms as 1.
        return fail(error, QCoreApplication::translate(
                               "Formats", "LibreOffice не ответил за %1 с и был остановлен")
                               .arg(timeout_.count() / 1000));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(error, QCoreApplication::translate(
                               "Formats", "LibreOffice завершился с ошибкой (код %1): %2")
                               .arg(process.exitCode())
                               .arg(outputTail(process)));

    // An exit code of 0 is not taken as proof of a result. A missing folder gives an empty list as
    // well and leads to the same error. Sorting by name makes the choice predictable if there are
    // several files.
    const QFileInfoList outputs =
        QDir(outDir).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (outputs.isEmpty())
        return fail(error, QCoreApplication::translate("Formats",
                                                       "LibreOffice не смог преобразовать файл: %1")
                               .arg(outputTail(process)));
    QFile output(outputs.first().filePath());
    if (!output.open(QIODevice::ReadOnly))
        return fail(error, QCoreApplication::translate(
                               "Formats", "Не удалось прочитать результат преобразования: %1")
                               .arg(fileErrorText(output)));
    QByteArray bytes = output.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

} // namespace zl

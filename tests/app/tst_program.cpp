// Tests of the program as it is started: where it keeps its files, installed or portable; one
// program per folder, a later start handing its file to the running one; a termination signal
// shutting down as closing the window does; the journal's export without a window.
#include "journal/Journal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStartTimeoutMs = 60000;

// A fresh machine in a temporary folder: the program copied to bin/ (with the portable marker
// or without it), the help document in share/zorkolist/, a home, a data home, a runtime folder
// and a folder to start in.
class Sandbox {
public:
    explicit Sandbox(bool portable)
    {
        for (const char* sub : {"bin", "share/zorkolist", "home", "data", "runtime", "start"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(ZL_PROGRAM), program());
        QFile::copy(QStringLiteral(ZL_README), path("share/zorkolist/Readme.rtf"));
        if (portable)
            write("bin/portable", "");
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("HOME"), path("home"));
        env_.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }

    QString path(const char* relative) const
    {
        return QDir(dir_.path()).filePath(QString::fromUtf8(relative));
    }
    QString program() const { return path("bin/zorkolist"); }
    void write(const char* relative, const QByteArray& bytes) const
    {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The environment the program starts with.
    QProcessEnvironment& environment() { return env_; }

    // Starts the program in `folder` with `arguments`; it runs until it ends or the test does.
    QProcess* start(const QString& folder, const QStringList& arguments = {},
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env_);
        process->setWorkingDirectory(folder);
        process->setProcessChannelMode(channels);
        process->start(program(), arguments);
        processes_.push_back(std::move(process));
        return processes_.back().get();
    }

    // Waits until the program of `folder` listens and has handled what came before: a later
    // start that only asks to show it is answered.
    bool waitUntilAnswering(const QString& folder)
    {
        if (!QTest::qWaitFor([this] { return !sockets().isEmpty(); }, kStartTimeoutMs))
            return false;
        QProcess* later = start(folder);
        return later->waitForFinished(kStartTimeoutMs) &&
               later->exitStatus() == QProcess::NormalExit && later->exitCode() == 0;
    }

    // Waits until the installed program has `file` in its editor: the load's end puts the file
    // first in the training journal's recent texts.
    bool waitUntilLoaded(const QString& file) const
    {
        const QString journal = path("data/zorkolist/Journal.sqlite");
        return QTest::qWaitFor(
            [&] {
                zl::Journal reader;
                if (!QFileInfo::exists(journal) ||
                    !reader.open(journal, zl::JournalOpenMode::Attach).isOpen())
                    return false;
                const QList<zl::RecentText> recent = reader.recentTexts();
                return !recent.isEmpty() && recent.constFirst().path == file;
            },
            kStartTimeoutMs);
    }

    // The sockets the running programs listen on.
    QStringList sockets() const
    {
        return QDir(path("runtime"))
            .entryList({QStringLiteral("zorkolist-*")}, QDir::System | QDir::Files)
            .filter(QRegularExpression(QStringLiteral("^zorkolist-[0-9a-f]+$")));
    }

    ~Sandbox()
    {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A connection to a running program's socket, made by hand; closed as it goes.
class RawConnection {
public:
    explicit RawConnection(const QString& socketPath) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, path.constData(),
                    std::min(sizeof address.sun_path - 1, std::size_t(path.size())));
        connected_ =
            fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool send(const QByteArray& bytes) const
    {
        return ::send(fd_, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) ==
               ssize_t(bytes.size());
    }
    // True when the other end closed the connection within `timeoutMs`.
    bool closedByPeer(int timeoutMs) const
    {
        timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte = 0;
        const ssize_t got = ::recv(fd_, &byte, 1, 0);
        // Closed with bytes it never read, the other end resets the connection.
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }

private:
    int fd_;
    bool connected_ = false;
};

// Ends a program as the desktop does at log-out; it saves its files as on closing the window.
bool terminate(QProcess* process)
{
    process->terminate();
    return process->waitForFinished(60000) && process->exitStatus() == QProcess::NormalExit &&
           process->exitCode() == 0;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stateFilesLiveInTheChosenFolder_data();
    void stateFilesLiveInTheChosenFolder();
    void laterStartHandsOverItsFileAndEnds();
    void argumentReadAtStartIsTheSameText_data();
    void argumentReadAtStartIsTheSameText();
    void lockOfAProgramThatDiedIsTakenOver();
    void laterStartGivesUpOnAStuckProgram();
    void strayConnectionsDoNotHoldUpTheProgram();
    void programsOfOtherFoldersRunSideBySide();
    void journalExportsWithoutAWindow_data();
    void journalExportsWithoutAWindow();
};

void TestProgram::stateFilesLiveInTheChosenFolder_data()
{
    QTest::addColumn<bool>("portable");
    QTest::newRow("installed: the user's data folder") << false;
    QTest::newRow("portable: the folder it starts in") << true;
}

void TestProgram::stateFilesLiveInTheChosenFolder()
{
    QFETCH(bool, portable);
    Sandbox box(portable);
    box.write("home/book.txt", "chosen from the file manager\n");
    QProcess* program = box.start(box.path("start"), {box.path("home/book.txt")});
    QVERIFY(box.waitUntilAnswering(box.path("start")));
    QCOMPARE(box.sockets().size(), 1);
    QVERIFY(terminate(program));

    const QString state = portable ? box.path("start") : box.path("data/zorkolist");
    const QString elsewhere = portable ? box.path("data/zorkolist") : box.path("start");
    QCOMPARE(QFileInfo(QDir(state).filePath(QStringLiteral("ZLData"))).size(), 1912);
    QVERIFY(fileBytes(QDir(state).filePath(QStringLiteral("LastEdit")))
                .contains("chosen from the file manager"));
    QVERIFY(!QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("ZLData"))));
    QVERIFY(!QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("LastEdit"))));
    QVERIFY(box.sockets().isEmpty());
}

void TestProgram::laterStartHandsOverItsFileAndEnds()
{
    Sandbox box(false);
    box.write("home/second.txt", "handed over by a later start\n");
    box.write("home/third.txt", "handed over with Qt's options\n");
    QProcess* first = box.start(box.path("start"));
    // Without a file a later start only shows the running window.
    QVERIFY(box.waitUntilAnswering(box.path("home")));
    // A relative path is the later start's own: it starts in another folder. It hands its file
    // over before it would connect to a display, so a display it cannot use does not matter.
    QProcessEnvironment usual = box.environment();
    box.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-display"));
    QProcess* withFile = box.start(box.path("home"), {QStringLiteral("second.txt")});
    QVERIFY(withFile->waitForFinished(kStartTimeoutMs));
    QCOMPARE(withFile->exitStatus(), QProcess::NormalExit);
    QCOMPARE(withFile->exitCode(), 0);
    QVERIFY(box.waitUntilLoaded(box.path("home/second.txt")));
    // Qt's own options are not the file.
    box.environment() = usual;
    QProcess* withOptions =
        box.start(box.path("home"), {QStringLiteral("-style"), QStringLiteral("fusion"),
                                     QStringLiteral("third.txt")});
    QVERIFY(withOptions->waitForFinished(kStartTimeoutMs));
    QCOMPARE(withOptions->exitCode(), 0);
    QVERIFY(box.waitUntilLoaded(box.path("home/third.txt")));
    QCOMPARE(first->state(), QProcess::Running);

    QVERIFY(terminate(first));
    QVERIFY(
        fileBytes(box.path("data/zorkolist/LastEdit")).contains("handed over with Qt's options"));
}

void TestProgram::argumentReadAtStartIsTheSameText_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("UTF-8, read while the window is built") << QByteArray("UTF-8");
    QTest::newRow("Windows-1251, read again in its encoding") << QByteArray("Windows-1251");
}

// A large text named as the program's argument is read from the start, before the window asks
// for it; the editor then holds what "Загрузить из файла" gives for the same file, byte for
// byte in the saved "LastEdit" (the editor's font and paragraphs included).
void TestProgram::argumentReadAtStartIsTheSameText()
{
    QFETCH(QByteArray, encoding);
    QString text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QStringLiteral("Строка %1: съешь же ещё этих мягких французских булок.\n").arg(i);
    QByteArray bytes = text.toUtf8();
    if (encoding != "UTF-8") {
        auto encoder = QStringEncoder(encoding.constData());
        bytes = encoder.encode(text);
        QVERIFY(!encoder.hasError());
    }

    Sandbox asArgument(false);
    asArgument.write("home/big.txt", bytes);
    QProcess* first = asArgument.start(asArgument.path("start"), {asArgument.path("home/big.txt")});
    QVERIFY(asArgument.waitUntilLoaded(asArgument.path("home/big.txt")));
    QVERIFY(terminate(first));

    Sandbox handed(false);
    handed.write("home/big.txt", bytes);
    QProcess* second = handed.start(handed.path("start"));
    QVERIFY(handed.waitUntilAnswering(handed.path("start")));
    QProcess* later = handed.start(handed.path("home"), {handed.path("home/big.txt")});
    QVERIFY(later->waitForFinished(kStartTimeoutMs));
    QVERIFY(handed.waitUntilLoaded(handed.path("home/big.txt")));
    QVERIFY(terminate(second));

    const QByteArray viaArgument = fileBytes(asArgument.path("data/zorkolist/LastEdit"));
    const QByteArray viaLoad = fileBytes(handed.path("data/zorkolist/LastEdit"));
    QVERIFY(viaArgument.size() > 300000);
    QVERIFY(viaArgument == viaLoad);
}

void TestProgram::lockOfAProgramThatDiedIsTakenOver()
{
    Sandbox box(false);
    box.write("home/after.txt", "opened after a crash\n");
    QProcess* crashed = box.start(box.path("start"));
    QTRY_COMPARE_WITH_TIMEOUT(box.sockets().size(), 1, kStartTimeoutMs);
    crashed->kill(); // its lock file and socket stay behind
    QVERIFY(crashed->waitForFinished());

    QProcess* next = box.start(box.path("start"), {box.path("home/after.txt")});
    // It runs on instead of handing its file to nobody.
    QVERIFY(!next->waitForFinished(3000));
    QCOMPARE(next->state(), QProcess::Running);
    QVERIFY(terminate(next));
    QVERIFY(fileBytes(box.path("data/zorkolist/LastEdit")).contains("opened after a crash"));
}

void TestProgram::laterStartGivesUpOnAStuckProgram()
{
    Sandbox box(false);
    box.write("home/late.txt", "sent while the first was stuck\n");
    QProcess* first = box.start(box.path("start"));
    QVERIFY(box.waitUntilAnswering(box.path("start")));
    ::kill(pid_t(first->processId()), SIGSTOP);

    QProcess* later =
        box.start(box.path("home"), {QStringLiteral("late.txt")}, QProcess::SeparateChannels);
    QVERIFY(later->waitForFinished(kStartTimeoutMs));
    ::kill(pid_t(first->processId()), SIGCONT);
    QCOMPARE(later->exitCode(), 1);
    QVERIFY(QString::fromUtf8(later->readAllStandardError())
                .contains(QStringLiteral("Зорколист уже запущен, но не отвечает")));
    // The stuck program runs on and is not ended by the later start.
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(terminate(first));
}

void TestProgram::strayConnectionsDoNotHoldUpTheProgram()
{
    Sandbox box(false);
    box.write("home/after.txt", "opened past the stray connections\n");
    QProcess* first = box.start(box.path("start"));
    QVERIFY(box.waitUntilAnswering(box.path("start")));
    const QString socket = box.path("runtime/") + box.sockets().constFirst();
    // One says nothing and stays; one sends more than a request may hold, without its end.
    RawConnection silent(socket);
    RawConnection flood(socket);
    QVERIFY(silent.connected() && flood.connected());
    QVERIFY(flood.send(QByteArray(70 * 1024, 'x')));
    QVERIFY(flood.closedByPeer(kStartTimeoutMs));
    // A request that ends at once asks for nothing: no file, no dialog, the window shown.
    {
        RawConnection gone(socket);
        QVERIFY(gone.connected() && gone.send("partial"));
    }
    QProcess* later = box.start(box.path("home"), {QStringLiteral("after.txt")});
    QVERIFY(later->waitForFinished(kStartTimeoutMs));
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(terminate(first));
    QVERIFY(fileBytes(box.path("data/zorkolist/LastEdit")).contains("opened past the stray"));
}

void TestProgram::programsOfOtherFoldersRunSideBySide()
{
    // Two portable programs in two folders share the runtime folder, not their files.
    Sandbox box(true);
    QDir(box.path("start")).mkpath(QStringLiteral("other"));
    QProcess* one = box.start(box.path("start"));
    QTRY_COMPARE_WITH_TIMEOUT(box.sockets().size(), 1, kStartTimeoutMs);
    QProcess* two = box.start(box.path("start/other"));
    QTRY_COMPARE_WITH_TIMEOUT(box.sockets().size(), 2, kStartTimeoutMs);
    QCOMPARE(one->state(), QProcess::Running);
    QVERIFY(terminate(one));
    QVERIFY(terminate(two));
    QVERIFY(QFileInfo::exists(box.path("start/ZLData")));
    QVERIFY(QFileInfo::exists(box.path("start/other/ZLData")));
}

void TestProgram::journalExportsWithoutAWindow_data()
{
    QTest::addColumn<bool>("portable");
    QTest::newRow("installed") << false;
    QTest::newRow("portable") << true;
}

// `zorkolist --export-journal FILE.csv` writes the journal of the program's state folder and
// ends, with no display at all; a file it cannot write is an error on standard error.
void TestProgram::journalExportsWithoutAWindow()
{
    QFETCH(bool, portable);
    Sandbox box(portable);
    const QString state = portable ? box.path("start") : box.path("data/zorkolist");
    QVERIFY(QDir().mkpath(state));
    {
        zl::Journal journal;
        QVERIFY(journal.open(QDir(state).filePath(QStringLiteral("Journal.sqlite"))).isOpen());
        for (int i = 0; i < 2; ++i) {
            zl::JournalRun run;
            run.endedAt = QDateTime(QDate(2026, 12, 16 + i), QTime(9, 0));
            run.title = QStringLiteral("книга, глава \"%1\"").arg(i + 1);
            run.charsShown = 3000;
            run.wordsShown = 500;
            run.activeMs = 60000;
            QVERIFY(journal.recordRun(run) > 0);
        }
    }
    box.environment().remove(QStringLiteral("QT_QPA_PLATFORM"));
    box.environment().remove(QStringLiteral("DISPLAY"));
    box.environment().remove(QStringLiteral("WAYLAND_DISPLAY"));

    const QString csv = box.path("home/дневник.csv");
    QProcess* exporter = box.start(box.path("start"), {QStringLiteral("--export-journal"), csv});
    QVERIFY(exporter->waitForFinished(kStartTimeoutMs));
    QCOMPARE(exporter->exitCode(), 0);
    const QList<QByteArray> lines = fileBytes(csv).split('\n');
    QCOMPARE(lines.size(), 4); // the header, two runs, the end of the last line
    QVERIFY(lines.at(0).startsWith("id,ended_at,"));
    QVERIFY(lines.at(2).contains("\"книга, глава \"\"2\"\"\""));

    QProcess* failing =
        box.start(box.path("start"), {QStringLiteral("--export-journal"), box.path("none/x.csv")},
                  QProcess::SeparateChannels);
    QVERIFY(failing->waitForFinished(kStartTimeoutMs));
    QCOMPARE(failing->exitCode(), 1);
    QVERIFY(!failing->readAllStandardError().isEmpty());
    QVERIFY(!QFileInfo::exists(box.path("none/x.csv")));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"

// Tests of the journal under faults, on real files: a full disk, a read-only state folder, and
// a writer killed with SIGKILL in the middle of a stream of writes. The test executable runs
// itself as the child for the last two (--write-stream, --record-once).
#include "JournalFixtures.h"
#include "journal/Journal.h"
#include "settings/SmallDisk.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace zl;
using zl::test::folderEntries;
using zl::test::integrityOf;
using zl::test::sampleRun;
using zl::test::SmallDisk;

namespace {

const QDateTime kDay = QDateTime(QDate(2024, 3, 10), QTime(9, 30), QTimeZone::utc());
// Used as both the user and the group id when the child gives up root.
constexpr uid_t kNobody = 65534;
// The child's exit code when it could not change user. It differs from the 0 and 1 of recordOnce,
// so the parent can tell a skip from a result.
constexpr int kNoOtherUser = 100;

// Child: records runs until killed, printing each id once its transaction is committed.
int writeStream(const QString& path)
{
    Journal journal;
    const JournalOpenResult opened = journal.open(path);
    // A journal set aside counts as failure here. Otherwise a file wrongly judged damaged after a
    // kill would be replaced and the writer would carry on in a new one.
    if (!opened.isOpen() || opened.status == JournalOpenResult::Status::SetAside) {
        std::printf("open: %s\n", opened.message.toUtf8().constData());
        return 2;
    }
    for (int n = 0; n < 1000000; ++n) {
        const qint64 id = journal.recordRun(sampleRun(n, kDay.addSecs(n)));
        if (id == 0) {
            std::printf("failed: %s\n", journal.lastError().toUtf8().constData());
            return 3;
        }
        std::printf("%lld\n", id);
        // Output to a pipe is buffered in blocks. Without the flush, ids would reach the parent
        // late and those still in the buffer would be lost with the kill.
        std::fflush(stdout);
    }
    return 0;
}

// Child: one run; prints what the journal said, exits 0 when recorded.
int recordOnce(const QString& path)
{
    // The open result is printed but not acted on, so a run is attempted even when opening failed
    // and the parent receives both messages.
    Journal journal;
    const JournalOpenResult opened = journal.open(path);
    std::printf("%s\n", opened.message.toUtf8().constData());
    const qint64 id = journal.recordRun(sampleRun(99, kDay));
    std::printf("%s\n", journal.lastError().toUtf8().constData());
    return id > 0 ? 0 : 1;
}

// Keeps the order of runs(), newest first, so lists compare directly with ids that were prepended
// while recording.
QList<qint64> idsOf(const QList<JournalRun>& runs)
{
    QList<qint64> ids;
    for (const JournalRun& run : runs)
        ids.append(run.id);
    return ids;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test damages the surroundings of a journal and not its bytes, then opens the same path
// again and expects the status Opened with the recorded runs in place.
class JournalFaultsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fullDiskLosesNothing();
    void readOnlyFolderLosesNothing_data();
    void readOnlyFolderLosesNothing();
    void killedWriterLeavesCommittedRuns_data();
    void killedWriterLeavesCommittedRuns();
};

// Fills a small mounted disk under an open journal, records until one run is refused, then frees
// the space and checks that exactly the accepted runs remain.
void JournalFaultsTest::fullDiskLosesNothing()
{
    // The journal's -shm alone takes 32 KiB.
    SmallDisk disk("1m");
    if (!disk.isMounted())
        QSKIP("no right to mount a small tmpfs here");
    const QString path = disk.filePath(QStringLiteral("Journal.sqlite"));
    QList<qint64> recorded;
    QString failure;
    {
        Journal journal;
        const JournalOpenResult opened = journal.open(path);
        QVERIFY2(opened.isOpen(), qPrintable(opened.message));
        for (int n = 0; n < 3; ++n)
            recorded.prepend(journal.recordRun(sampleRun(n, kDay.addSecs(n))));
        QVERIFY(disk.fill(0));
        // Until the disk refuses: the journal grows into what its files already hold.
        for (int n = 3; n < 3000 && failure.isEmpty(); ++n) {
            // A run counts as recorded only if it got an id. The first refusal ends the loop
            // through the failure text.
            const qint64 id = journal.recordRun(sampleRun(n, kDay.addSecs(n)));
            if (id > 0)
                recorded.prepend(id);
            else
                failure = journal.lastError();
        }
        // Guards against a loop that reached its bound of 3000 without a refusal, in which case
        // the checks below would prove nothing.
        QVERIFY2(!failure.isEmpty(), "the full disk took every run");
        QVERIFY2(failure.startsWith(QStringLiteral("Чтение не записано в дневник"))
                     && failure.contains(QStringLiteral("нет места")),
                 qPrintable(failure));
        // What was recorded reads on, in the same connection.
        QCOMPARE(idsOf(journal.runs()), recorded);
        // Other writes must report the full disk too. The title is 200 Cyrillic letters, 400 bytes
        // in UTF-8.
        QVERIFY(!journal.noteTextLoaded(QStringLiteral("/книга.txt"), QString(200, QChar(0x416))));
    }
    // Room again: the same journal, nothing set aside, sound, writable.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler"))));
    Journal journal;
    const JournalOpenResult opened = journal.open(path);
    QCOMPARE(opened.status, JournalOpenResult::Status::Opened);
    // The same ids as before, so the refused run left no trace.
    QCOMPARE(idsOf(journal.runs()), recorded);
    QCOMPARE(journal.integrityCheck(), QStringLiteral("ok"));
    QVERIFY(journal.recordRun(sampleRun(0, kDay)) > 0);
}

// The folder is read-only in both rows; only the permission of the journal file itself varies.
void JournalFaultsTest::readOnlyFolderLosesNothing_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::newRow("writable file") << true;
    QTest::newRow("read-only file") << false;
}

// Takes write permission away, lets a child process try to record one run, then gives the
// permission back and checks that neither the folder listing nor the file's bytes have changed.
void JournalFaultsTest::readOnlyFolderLosesNothing()
{
    QFETCH(bool, fileWritable);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder inside the temporary one, so that its permissions can be taken away while the outer
    // folder stays writable for cleaning up.
    const QString folder = dir.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Journal.sqlite");
    QList<qint64> recorded;
    {
        Journal journal;
        QVERIFY(journal.open(path).isOpen());
        for (int n = 0; n < 3; ++n)
            recorded.prepend(journal.recordRun(sampleRun(n, kDay.addSecs(n))));
    }
    const QStringList before = folderEntries(folder);
    const QByteArray bytes = readAll(path);
    const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(path, fileWritable ? read | write : read));
    // Files can be reached but not created, so SQLite cannot make its -wal and -shm files beside
    // the journal, even when the journal file is writable.
    QVERIFY(QFile::setPermissions(folder, read | enter));
    // QTemporaryDir is private to its owner. Other users need to pass through it, or the child
    // would fail on the path and not on the read-only folder.
    QVERIFY(QFile::setPermissions(dir.path(), read | enter | QFileDevice::WriteOwner));

    // As root the permission bits would not hold: the child becomes "nobody".
    QProcess child;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // Runs in the child between fork and exec. The groups and the group id go first, because
        // after setuid the process no longer has the right to change them. _exit leaves without
        // running the parent's exit handlers in the copy.
        child.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(kNoOtherUser);
        });
    }
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--record-once"), path});
    const bool started = child.waitForStarted(60000);
    QVERIFY(!started || child.waitForFinished(60000));
    // Restored before the checks that follow, so that an early return from one of them still
    // leaves a folder that can be deleted.
    QFile::setPermissions(folder, read | enter | QFileDevice::WriteOwner);
    QFile::setPermissions(path, read | QFileDevice::WriteOwner);
    // "nobody" cannot reach a test program inside a private folder (a clone in mktemp's).
    if (asRoot && !started)
        QSKIP("this test program cannot be run as another user from its folder");
    QVERIFY(started);
    if (child.exitCode() == kNoOtherUser)
        QSKIP("cannot run as another user here");
    const QString said = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Exit code 1 is recordOnce saying that the run got no id; a crash was ruled out by the line
    // above.
    QVERIFY2(child.exitCode() == 1, qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Чтение не записано в дневник: ")), qPrintable(said));
    // Not mistaken for a damaged file.
    QVERIFY2(!said.contains(QStringLiteral("повреждён")) && !said.contains(QStringLiteral("отлож")),
             qPrintable(said));

    // No file set aside and no -wal or -shm left behind.
    QCOMPARE(folderEntries(folder), before);
    QCOMPARE(readAll(path), bytes);
    Journal journal;
    QCOMPARE(journal.open(path).status, JournalOpenResult::Status::Opened);
    QCOMPARE(idsOf(journal.runs()), recorded);
    QCOMPARE(journal.integrityCheck(), QStringLiteral("ok"));
}

// Each number is how many ids the parent waits for before it kills that writer. In the second row
// the writers share one file, so each opens what the previous kill left.
void JournalFaultsTest::killedWriterLeavesCommittedRuns_data()
{
    QTest::addColumn<QList<int>>("killAfter");
    QTest::newRow("first run") << QList<int>{1};
    QTest::newRow("three writers in turn") << QList<int>{25, 3, 150};
}

// Compares what the writer announced with what the file holds: an announced run must be present,
// and at most one more may be.
void JournalFaultsTest::killedWriterLeavesCommittedRuns()
{
    QFETCH(QList<int>, killAfter);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    QSet<qint64> committed;
    for (int count : killAfter) {
        // The writer commits one run after another with a full sync each, so the kill lands
        // inside a write almost every time.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--write-stream"), path});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        // Also stops when the child ends by itself, so a writer that failed does not leave the
        // loop waiting for lines that will never come.
        while (out.count('\n') < count && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            out += child.readAllStandardOutput();
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        // Proves that the signal ended the writer. One that had returned 2 or 3 would show as a
        // normal exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Lines written between the last read and the kill are still in the pipe and count as
        // announced.
        out += child.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        // The last line may be cut.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            // Error texts from the writer are not numbers, so they fail here and appear in the
            // test's output.
            bool ok = false;
            committed.insert(lines[i].toLongLong(&ok));
            QVERIFY2(ok, lines[i].constData());
        }
        QVERIFY(committed.size() >= count);

        // Checked over a plain SQLite connection first, before Journal has had a chance to touch
        // the file.
        QCOMPARE(integrityOf(path), QStringLiteral("ok"));
        Journal journal;
        QCOMPARE(journal.open(path).status, JournalOpenResult::Status::Opened);
        const QList<qint64> ids = idsOf(journal.runs());
        const QSet<qint64> present(ids.cbegin(), ids.cend());
        QVERIFY(present.contains(committed));
        // At most the run being committed when the kill came is there unannounced.
        QVERIFY(present.size() <= committed.size() + 1);
        // Takes in the possible unannounced run, so the allowance of one extra starts afresh for
        // the next writer and does not add up.
        committed = present;
        QCOMPARE(journal.integrityCheck(), QStringLiteral("ok"));
    }
    // Files set aside carry "damaged" in their names, so an empty result means that no opening, by
    // a child or by the test, moved the journal away.
    QCOMPARE(folderEntries(dir.path()).filter(QStringLiteral("damaged")), QStringList());
}

// Written by hand because the child modes have to be handled before Qt Test reads the arguments,
// which it would reject as unknown options.
int main(int argc, char** argv)
{
    // Created before either child mode runs: the SQLite driver is loaded as a Qt plugin, which
    // needs an application object, and the tests ask it for the path of their own executable.
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--write-stream") == 0)
        return writeStream(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--record-once") == 0)
        return recordOnce(QString::fromLocal8Bit(argv[2]));
    JournalFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalfaults.moc"

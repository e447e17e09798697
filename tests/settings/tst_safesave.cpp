// Tests of SafeSave: replacing files, keeping them whole when the write runs out of room, and
// writing in place in a folder that allows no new file, also when the disk is full.
#include "SmallDisk.h"
#include "settings/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using zl::saveFileSafely;
using zl::test::FileSizeLimit;
using zl::test::SmallDisk;

namespace {

// A file that cannot be opened and an empty file both give an empty array, so a test that expects
// empty content must also check that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Creates or truncates the file. The flush is part of the result because QFile buffers small
// writes and may learn only then that they failed.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Hidden entries are included so that a leftover temporary file shows even when its name starts
// with a dot. Sorting by name lets callers compare with a fixed list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}

// Makes lines of 100 bytes, each ending in a newline: for 1912 bytes the newlines are at 99, 199
// and so on up to 1899, and 12 fill characters follow. Different fill letters for old and new
// content reveal a mixture of the two.
QByteArray text(qsizetype size, char fill)
{
    QByteArray bytes(size, fill);
    for (qsizetype i = 99; i < size; i += 100)
        bytes[i] = '\n';
    return bytes;
}

constexpr uid_t kNobody = 65534;
// Shares the exit status with the job's own results, so it must differ from them (0, 1 and 2 here)
// and fit in 0 to 255.
constexpr int kNoOtherUser = 100;

// Runs `job` without the right to write where permission bits forbid it: as root in a child
// process that has become "nobody" (root writes anywhere), otherwise right here.
// The job's result, -1 when the child could not be run, kNoOtherUser when it could not change
// its user.
int runWithoutOverride(const std::function<int()>& job)
{
    // Without root the permission bits already apply, so no child is needed.
    if (::geteuid() != 0)
        return job();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // The child must leave through _exit on every path. If it returned, it would carry on with the
    // remaining tests and run the destructors of its copied objects, deleting the temporary folder
    // the parent still uses. Only the exit status gets back; changes the job makes to captured
    // variables stay in the child.
    if (child == 0) {
        // The groups go first and the user last, because once the process has stopped being root
        // it may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(kNoOtherUser);
        ::_exit(job());
    }
    int status = 0;
    // A child ended by a signal has no exit status and also counts as not run.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The tests share one scheme: put a known old file in place, make saving possible or impossible,
// call saveFileSafely, then check its result, the file's content and the folder's listing. A
// refused save must leave the old bytes, and no outcome may leave an extra file behind.
class SafeSaveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesAndReplaces();
    void failedWriterKeepsOldFile();
    void writeCutShortKeepsOldFile_data();
    void writeCutShortKeepsOldFile();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void readOnlyFolderIsWrittenInPlace_data();
    void readOnlyFolderIsWrittenInPlace();
    void readOnlyFolderOnFullDiskKeepsOldFile_data();
    void readOnlyFolderOnFullDiskKeepsOldFile();
};

void SafeSaveTest::savesAndReplaces()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("LastEdit"));

    QVERIFY(saveFileSafely(path, "first"));
    QCOMPARE(readAll(path), QByteArray("first"));
    // A longer file is replaced whole, an empty content makes an empty file.
    QVERIFY(writeFile(path, text(50000, 'o')));
    QVERIFY(saveFileSafely(path, "second"));
    QCOMPARE(readAll(path), QByteArray("second"));
    QVERIFY(saveFileSafely(path, QByteArrayView()));
    QCOMPARE(readAll(path), QByteArray());
    // Also proves that the empty file is really there, as readAll would return the same for a
    // missing one.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("LastEdit")});

    QVERIFY(!saveFileSafely(dir.filePath(QStringLiteral("missing/LastEdit")), "x"));
}

void SafeSaveTest::failedWriterKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ZLData"));
    QVERIFY(writeFile(path, "old"));
    // The writer puts all 7 bytes into the device and still returns false, so the refusal has to
    // come from the writer's answer and not from a failed write.
    QVERIFY(!saveFileSafely(
        path, [](QIODevice& device) { return device.write("partial") == 7 && false; }));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("ZLData")});
}

void SafeSaveTest::writeCutShortKeepsOldFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("saved");

    // A small content only leaves the write buffer when it is flushed; a large one is written
    // straight through, and the write itself comes back short.
    QTest::newRow("record larger than the room") << 1000 << 1912 << false;
    QTest::newRow("text far larger than the room") << 1000 << 100000 << false;
    QTest::newRow("no room at all") << 1 << 1912 << false;
    QTest::newRow("room enough") << 3000 << 1912 << true;
}

void SafeSaveTest::writeCutShortKeepsOldFile()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("LastEdit"));
    const QByteArray old = text(500, 'o');
    const QByteArray fresh = text(size, 'n');
    QVERIFY(writeFile(path, old));
    bool ok = false;
    {
        // The limit applies to the whole process, so the block ends it before the checks read
        // files or print anything.
        const FileSizeLimit room(static_cast<rlim_t>(limit));
        ok = saveFileSafely(path, fresh);
    }
    QCOMPARE(ok, saved);
    QCOMPARE(readAll(path), saved ? fresh : old);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("LastEdit")});
}

void SafeSaveTest::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("saved");

    QTest::newRow("full disk, settings record") << 0 << 1912 << false;
    QTest::newRow("full disk, large text") << 0 << 100000 << false;
    // 30000 bytes do not fit into 8192, so this write starts well and runs out of room part-way,
    // whereas the rows above have no free space from the start.
    QTest::newRow("some room, large text") << 8192 << 30000 << false;
    QTest::newRow("room enough") << 16384 << 1912 << true;
}

void SafeSaveTest::fullDiskKeepsOldFile()
{
    QFETCH(int, free);
    QFETCH(int, size);
    QFETCH(bool, saved);

    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("no right to mount a small tmpfs here");
    const QString path = disk.filePath(QStringLiteral("ZLData"));
    const QByteArray old = text(20000, 'o');
    const QByteArray fresh = text(size, 'n');
    QVERIFY(writeFile(path, old));
    // Comes after the old file is written, so the filler takes only what that file left over and
    // the old content is complete before the disk is full.
    QVERIFY(disk.fill(free));

    QCOMPARE(saveFileSafely(path, fresh), saved);
    QCOMPARE(readAll(path), saved ? fresh : old);
    // Upper case sorts before lower case here, hence ZLData ahead of filler.
    QCOMPARE(entries(QFileInfo(path).path()),
             (QStringList{QStringLiteral("ZLData"), QStringLiteral("filler")}));
}

void SafeSaveTest::readOnlyFolderIsWrittenInPlace_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::newRow("writable file") << true;
    QTest::newRow("read-only file") << false;
}

void SafeSaveTest::readOnlyFolderIsWrittenInPlace()
{
    QFETCH(bool, fileWritable);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/LastEdit");
    const QByteArray old = text(3000, 'o');
    QVERIFY(writeFile(path, old));
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(path, fileWritable ? all | write : all));
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // while the file's own bits still decide whether its content may change. The execute bits are
    // needed to reach the file at all.
    QVERIFY(QFile::setPermissions(folder, all | enter));
    // QTemporaryDir makes its folder accessible to the owner only, so the other user could not get
    // through to the program folder without this.
    QVERIFY(QFile::setPermissions(dir.path(), all | enter | QFileDevice::WriteOwner));

    // The job returns 0 for saved, 1 for refused and 2 when the folder took the probe file.
    const int result = runWithoutOverride([&] {
        // The folder must really refuse a new file, or the test proves nothing.
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly))
            return 2;
        return saveFileSafely(path, "new text") ? 0 : 1;
    });
    // Lets the temporary folder be removed at the end when not running as root. It stands before
    // the skip and the checks because those can leave the function.
    QFile::setPermissions(folder, all | enter | QFileDevice::WriteOwner);
    if (result == kNoOtherUser)
        QSKIP("cannot run as another user here");
    QVERIFY2(result != 2, "the folder accepts new files");
    // Stops a -1 from runWithoutOverride here; in the read-only row the next comparison would
    // otherwise take it for a correct refusal.
    QVERIFY2(result == 0 || result == 1, qPrintable(QString::number(result)));
    QCOMPARE(result == 0, fileWritable);
    QCOMPARE(readAll(path), fileWritable ? QByteArray("new text") : old);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("LastEdit")});
}

void SafeSaveTest::readOnlyFolderOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("saved");

    QTest::newRow("full disk, longer text") << 0 << 30000 << false;
    // The old file already holds 20000 bytes, so growing to 40000 needs about 20000 more, and 8192
    // are free. In the last row 30000 needs about 10000 more, which 16384 covers.
    QTest::newRow("some room, far longer text") << 8192 << 40000 << false;
    // The old file's own room takes a shorter content even on a full disk.
    QTest::newRow("full disk, shorter record") << 0 << 1912 << true;
    QTest::newRow("room enough, longer text") << 16384 << 30000 << true;
}

void SafeSaveTest::readOnlyFolderOnFullDiskKeepsOldFile()
{
    QFETCH(int, free);
    QFETCH(int, size);
    QFETCH(bool, saved);

    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP("no right to mount a small tmpfs here");
    const QString folder = disk.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/LastEdit");
    const QByteArray old = text(20000, 'o');
    const QByteArray fresh = text(size, 'n');
    QVERIFY(writeFile(path, old));
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The file is writable in every row, so only the lack of room can make the save fail.
    QVERIFY(QFile::setPermissions(path, all | write));
    QVERIFY(QFile::setPermissions(folder, all | enter));
    // The filler lies in the root of the disk, beside the program folder, and so does not appear
    // in the listing checked at the end.
    QVERIFY(disk.fill(free));

    const int result = runWithoutOverride([&] {
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly))
            return 2;
        return saveFileSafely(path, fresh) ? 0 : 1;
    });
    QFile::setPermissions(folder, all | enter | QFileDevice::WriteOwner);
    if (result == kNoOtherUser)
        QSKIP("cannot run as another user here");
    QVERIFY2(result != 2, "the folder accepts new files");
    QVERIFY2(result == 0 || result == 1, qPrintable(QString::number(result)));
    QCOMPARE(result == 0, saved);
    // In the refused rows all 20000 old bytes must be readable again, although the folder allowed
    // no second file to keep a copy in.
    QCOMPARE(readAll(path), saved ? fresh : old);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("LastEdit")});
}

QTEST_GUILESS_MAIN(SafeSaveTest)
#include "tst_safesave.moc"

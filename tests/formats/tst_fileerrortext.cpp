// Tests of fileErrorText: the Russian reason for real failures of opening, reading and writing.
#include "formats/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using zl::fileErrorText;

// Puts a QFile into a real state, good or failed, and compares the reason made from that same
// object with the expected Russian text. initTestCase fills one temporary folder that the later
// slots share. reasons() walks the table, while permissionDenied() needs its own route because
// root ignores file permissions.
class FileErrorTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reasons_data();
    void reasons();
    void permissionDenied();

private:
    QTemporaryDir dir_;
};

void FileErrorTextTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QFile file(dir_.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.txt")));
    // Reading a process's own memory from offset 0 fails with an I/O error.
    QVERIFY(
        QFile::link(QStringLiteral("/proc/self/mem"), dir_.filePath(QStringLiteral("mem.txt"))));
}

void FileErrorTextTest::reasons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("forWriting");
    QTest::addColumn<QString>("reason");

    const auto in = [this](const char* name) {
        return dir_.filePath(QString::fromUtf8(name));
    };
    // A file that opened and read without an error gives an empty text.
    QTest::newRow("readable") << in("file.txt") << false << QString();
    QTest::newRow("missing") << in("missing.txt") << false << QStringLiteral("файл не найден");
    QTest::newRow("directory") << in("folder.txt") << false
                               << QStringLiteral("это папка, а не файл");
    QTest::newRow("i/o error") << in("mem.txt") << false << QStringLiteral("ошибка ввода-вывода");
    // file.txt is a regular file, so the system refuses to walk through it as if it were a folder.
    QTest::newRow("file used as a folder")
        << in("file.txt/inner.txt") << false << QStringLiteral("в пути к файлу нет такой папки");
    // Usual Linux file systems allow 255 bytes in a name, so 300 letters fail whether or not the
    // file exists.
    QTest::newRow("name too long") << in(QByteArray(300, 'x').constData()) << false
                                   << QStringLiteral("слишком длинное имя файла");
    // /dev/full opens normally and fails each write with "no space left", so no disk has to be
    // filled.
    QTest::newRow("full device") << QStringLiteral("/dev/full") << true
                                 << QStringLiteral("на диске нет места");
}

void FileErrorTextTest::reasons()
{
    QFETCH(QString, path);
    QFETCH(bool, forWriting);
    QFETCH(QString, reason);

    QFile file(path);
    if (forWriting) {
        // Unbuffered sends the byte to the device at once. With a buffer the write would seem to
        // succeed, and the error would come only at the flush, after the comparison.
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            file.write("x", 1);
    } else if (file.open(QIODevice::ReadOnly)) {
        // Opening mem.txt succeeds; its error appears only when bytes are read.
        file.readAll();
    }
    QCOMPARE(fileErrorText(file), reason);
}

void FileErrorTextTest::permissionDenied()
{
    const QString path = dir_.filePath(QStringLiteral("secret.txt"));
    QFile secret(path);
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // QTemporaryDir makes the folder for its owner alone. ExeOther lets another user pass through
    // it, so the refusal comes from the file's own mode.
    QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ExeOther));
    // Gives a number, since it may have to travel as an exit status: 0 for the right reason, 1 for
    // another text, 2 when the file opened after all.
    const auto check = [&path] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return 2;
        return fileErrorText(file) == QStringLiteral("нет доступа") ? 0 : 1;
    };
    // Root reads whatever the permissions say; a child that has become "nobody" does not.
    int result = -1;
    if (::geteuid() != 0) {
        result = check();
    } else if (const pid_t child = ::fork(); child == 0) {
        constexpr uid_t nobody = 65534;
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        // Status 100 stays apart from the results 0 to 2 of check(). _exit skips destructors and
        // exit handlers, which belong to the parent.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(100);
        ::_exit(check());
    } else if (int status = 0;
               child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result = WEXITSTATUS(status);
    }
    if (result == 100)
        QSKIP("cannot run as another user here");
    // A failed fork or a child killed by a signal leaves -1 here, which fails the test too.
    QCOMPARE(result, 0);
}

QTEST_GUILESS_MAIN(FileErrorTextTest)
#include "tst_fileerrortext.moc"

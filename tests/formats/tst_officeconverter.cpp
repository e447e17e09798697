// Tests of OfficeConverter: real LibreOffice on real documents, and a stand-in program for
// arguments, clean-up, failures and the timeout.
#include "formats/OfficeConverter.h"
#include "formats/RtfWriter.h"
#include "formats/TextFileLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <atomic>
#include <optional>

using zl::OfficeConverter;

namespace {

using namespace std::chrono_literals;

// Both paragraphs end with a line break, the last one too, because the text export closes each
// paragraph that way.
const QString kSampleText =
    QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                   "Второй абзац: «Зорколист» — проверка.\n");

QString fixture(const char* name)
{
    return QStringLiteral(ZL_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

// A short write counts as a failure, as does a file that cannot be opened.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// True when the process is gone or only a zombie waiting to be reaped.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The second field is the program name in brackets, which may itself contain spaces or
    // brackets, so the last one is searched for. The state letter stands two characters later: in
    // "123 (sleep) Z 1" the bracket is at 10 and Z at 12.
    const qsizetype close = line.lastIndexOf(')');
    // An empty read, with no bracket found, counts as still running, and the caller asks again.
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// The process whose number a stub wrote to `pidFile` ends within a few seconds.
bool childGone(const QString& pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 child = file.readAll().trimmed().toLongLong();
    // Text that is not a number converts to 0 and is refused here, so an unfinished pid file fails
    // the test.
    return child > 0 && QTest::qWaitFor([child] { return processGone(child); }, 5000);
}

} // namespace

// Checks the converter from two sides. The first group of slots runs the installed LibreOffice on
// fixture files and compares the text. The second gives the converter a shell script made by
// makeStub(), which records its arguments or its child's pid in files under stubs_; the test then
// reads those files to see what was passed, and whether processes and folders are gone. The log is
// shared, so a test that appends to it must remove it first.
class OfficeConverterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void convertsRealDocuments_data();
    void convertsRealDocuments();
    void readsBackOwnRtf();
    void realFailures_data();
    void realFailures();
    void loaderUsesConverter();

    void passesPathAsOneArgumentAndCleansUp();
    void eachConversionHasItsOwnProfile();
    void stubFailures_data();
    void stubFailures();
    void timeoutKillsTheWholeGroup();
    void cancelKillsTheWholeGroupAtOnce();
    void timedOutRunLeavesNoTemporaryFolder();

private:
    // A stand-in for soffice: a shell script with `body`, in its own folder.
    QString makeStub(const QByteArray& body);

    QTemporaryDir stubs_;
    // Path of the argument log. The scripts reach it through the STUB_LOG variable set in
    // initTestCase().
    QString log_;
};

void OfficeConverterTest::initTestCase()
{
    QVERIFY(stubs_.isValid());
    log_ = stubs_.filePath(QStringLiteral("args.log"));
    // The scripts inherit this variable, so their bodies can name the log without having its path
    // pasted in.
    qputenv("STUB_LOG", log_.toLocal8Bit());
}

QString OfficeConverterTest::makeStub(const QByteArray& body)
{
    static int count = 0;
    // A number per script keeps the stubs of one run apart: soffice-1, soffice-2 and so on.
    const QString path = stubs_.filePath(QStringLiteral("soffice-%1").arg(++count));
    if (!writeFile(path, "#!/bin/sh\n" + body))
        return {};
    // The script is started as a program, so it needs the right to execute.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void OfficeConverterTest::convertsRealDocuments_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("docx") << fixture("sample.docx");
    QTest::newRow("odt") << fixture("sample.odt");
    QTest::newRow("doc") << fixture("sample.doc");
}

void OfficeConverterTest::convertsRealDocuments()
{
    QFETCH(QString, path);
    OfficeConverter converter;
    // The default constructor looks for the program itself. A machine without LibreOffice fails
    // here with a clear message instead of at the conversion.
    QVERIFY2(!converter.program().isEmpty(), "soffice is not installed");
    QString error;
    const std::optional<QString> text = converter.toPlainText(path, &error);
    QVERIFY2(text, qPrintable(error));
    QCOMPARE(*text, kSampleText);
}

void OfficeConverterTest::readsBackOwnRtf()
{
    // What RtfWriter writes (8-bit Windows-1251 text, \\uN beyond it, bare and grouped runs,
    // alignment that changes and stays) must read the same in another reader too.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Первая строка {скобки} \\ и €\nВторая: üλ 中 😀 «№»—ё\n"
                                    "Latin text, 0123\nПоследняя"));
    QTextCursor cursor(&doc);
    // Positions 7 to 13 cover the second word of the first line, so a formatted run has plain text
    // on both sides.
    cursor.setPosition(7);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, 0));
    cursor.mergeCharFormat(bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Blocks 1 and 2 are centred, 0 and 3 are not: the alignment changes at 1, stays at 2 and
    // changes back at 3.
    QTextCursor(doc.findBlockByNumber(1)).setBlockFormat(centred);
    QTextCursor(doc.findBlockByNumber(2)).setBlockFormat(centred);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.rtf"));
    QVERIFY(writeFile(path, zl::RtfWriter::write(doc)));

    OfficeConverter converter;
    QString error;
    const std::optional<QString> text = converter.toPlainText(path, &error);
    QVERIFY2(text, qPrintable(error));
    // The export closes the last paragraph with a line break, which toPlainText() does not have.
    QCOMPARE(*text, doc.toPlainText() + u'\n');
}

void OfficeConverterTest::realFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("corrupt docx") << fixture("corrupt.docx");
    QTest::newRow("missing file") << fixture("no-such-file.doc");
    QTest::newRow("a folder") << QStringLiteral(ZL_TEST_DATA_DIR);
}

// Whatever the wording, a failed conversion must give no text and some reason.
void OfficeConverterTest::realFailures()
{
    QFETCH(QString, path);
    OfficeConverter converter;
    QString error;
    QVERIFY(!converter.toPlainText(path, &error));
    QVERIFY(!error.isEmpty());
}

void OfficeConverterTest::loaderUsesConverter()
{
    OfficeConverter converter;
    QTextDocument doc;
    QString error;
    QVERIFY2(zl::loadTextFile(fixture("sample.odt"), converter, doc, &error), qPrintable(error));
    // The loaded document must not keep the final line break of the export, as it would show up as
    // a third, empty block.
    QCOMPARE(doc.toPlainText(), kSampleText.chopped(1));
    QCOMPARE(doc.blockCount(), 2);
}

void OfficeConverterTest::passesPathAsOneArgumentAndCleansUp()
{
    // Records its arguments, then writes its answer where --outdir says.
    const QString stub = makeStub(R"(printf '%s\n' "$@" > "$STUB_LOG"
while [ $# -gt 0 ]; do [ "$1" = --outdir ] && out=$2; shift; done
mkdir -p "$out"
printf '\357\273\277Текст\r\nстрока 2\r\n' > "$out/whatever.txt"
)");
    QTemporaryDir dir;
    // The name has a leading dash, spaces, both kinds of quotes, a command substitution and
    // Cyrillic letters. Any pass through a shell would split or change it.
    const QString source = dir.filePath(QStringLiteral("-rf 'x' $(y) \"z\" файл.doc"));
    QVERIFY(writeFile(source, "x"));

    OfficeConverter converter(stub, 10s);
    QString error;
    const std::optional<QString> text = converter.toPlainText(source, &error);
    QVERIFY2(text, qPrintable(error));
    // The script writes the bytes EF BB BF first. That mark must be gone from the result, while
    // the CR LF line ends stay as they were.
    QCOMPARE(*text, QStringLiteral("Текст\r\nстрока 2\r\n"));

    QFile log(log_);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The script logs one argument per line. Dropping empty parts removes the piece after the
    // final line break, so last() is the last argument.
    const QStringList args = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(args.last(), source);
    QVERIFY(args.contains(QStringLiteral("--headless")));
    const qsizetype convert = args.indexOf(QStringLiteral("--convert-to"));
    QVERIFY(convert >= 0);
    // The filter name contains spaces and must still arrive as one argument.
    QCOMPARE(args.value(convert + 1), QStringLiteral("txt:Text (encoded):UTF8"));
    const QString outDir = args.value(args.indexOf(QStringLiteral("--outdir")) + 1);
    QVERIFY(!outDir.isEmpty());
    QVERIFY2(!QFileInfo::exists(outDir), "the private folder must be removed");
    // The output folder lies inside a private folder of the run, and that parent must be removed
    // as well.
    QVERIFY(!QFileInfo::exists(QFileInfo(outDir).path()));
}

void OfficeConverterTest::eachConversionHasItsOwnProfile()
{
    // Appends with >>, so the arguments of both runs end up in one log.
    const QString stub = makeStub(R"(printf '%s\n' "$@" >> "$STUB_LOG"
exit 3
)");
    // Earlier tests wrote to the same log; their profile lines would spoil the count below.
    QFile::remove(log_);
    OfficeConverter converter(stub, 10s);
    QVERIFY(!converter.toPlainText(fixture("sample.doc"), nullptr));
    QVERIFY(!converter.toPlainText(fixture("sample.doc"), nullptr));

    QFile log(log_);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList profiles;
    for (const QString& arg : QString::fromUtf8(log.readAll()).split(u'\n')) {
        if (arg.startsWith(QStringLiteral("-env:UserInstallation=file:///")))
            profiles << arg;
    }
    QCOMPARE(profiles.size(), 2);
    // LibreOffice lets one instance at a time use a profile, so runs that shared one could get in
    // each other's way.
    QVERIFY(profiles[0] != profiles[1]);
}

void OfficeConverterTest::stubFailures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::newRow("exit 0 without output") << QByteArray("exit 0\n") << QString();
    // What the program printed to its error stream must be found in the reported reason.
    QTest::newRow("error exit") << QByteArray(
                                       "echo 'source file could not be loaded' >&2\nexit 1\n")
                                << QStringLiteral("source file could not be loaded");
    // The shell kills itself, so the run ends by a signal and not with an exit status.
    QTest::newRow("killed by a signal") << QByteArray("kill -SEGV $$\n") << QString();
}

void OfficeConverterTest::stubFailures()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    OfficeConverter converter(makeStub(body), 10s);
    QString error;
    QVERIFY(!converter.toPlainText(fixture("sample.doc"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(reason), qPrintable(error));

    OfficeConverter missing(QStringLiteral("/nonexistent/soffice"), 10s);
    QVERIFY(!missing.toPlainText(fixture("sample.doc"), &error));
    QVERIFY(!error.isEmpty());
}

void OfficeConverterTest::timeoutKillsTheWholeGroup()
{
    // A helper that outlives its parent, as soffice.bin does under oosplash.
    const QString pidFile = stubs_.filePath(QStringLiteral("child.pid"));
    // The shell starts a background sleep, stores its pid and then waits in a second sleep.
    // Killing the shell alone would leave the background one alive for 300 seconds, and
    // childGone() would notice.
    const QString stub =
        makeStub(QStringLiteral("sleep 300 &\necho $! > '%1'\nsleep 300\n").arg(pidFile).toUtf8());
    OfficeConverter converter(stub, 1s);
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY(!converter.toPlainText(fixture("sample.doc"), &error));
    // The limit is far above the 1 second timeout, to allow for a slow machine, and far below the
    // 300 seconds of the script.
    QVERIFY2(timer.elapsed() < 20'000, "the timeout must stop the run");
    QVERIFY(!error.isEmpty());

    QVERIFY(childGone(pidFile));
}

void OfficeConverterTest::cancelKillsTheWholeGroupAtOnce()
{
    const QString pidFile = stubs_.filePath(QStringLiteral("cancelled-child.pid"));
    const QString stub =
        makeStub(QStringLiteral("sleep 300 &\necho $! > '%1'\nsleep 300\n").arg(pidFile).toUtf8());
    // With a timeout of 60 seconds, an end within 2 seconds can only come from the cancel.
    OfficeConverter converter(stub, 60s);
    std::atomic_bool cancel = false;
    std::optional<QString> text;
    QString error;
    // The conversion runs on a thread of its own, as the window runs it; this one cancels.
    QThread* worker = QThread::create(
        [&] { text = converter.toPlainText(fixture("sample.doc"), &error, &cancel); });
    worker->start();
    // Waits for the pid in the file, so the script and its child are surely running when the
    // cancel comes.
    QTRY_VERIFY(QFileInfo(pidFile).size() > 0);
    QElapsedTimer timer;
    timer.start();
    cancel = true;
    // text and error are written by the worker. They may be read here only once wait() has
    // returned.
    QVERIFY(worker->wait(10'000));
    delete worker;
    QVERIFY2(timer.elapsed() < 2000, "a cancel must not wait for the timeout");
    QVERIFY(!text);
    QVERIFY(!error.isEmpty());

    QVERIFY(childGone(pidFile));
}

void OfficeConverterTest::timedOutRunLeavesNoTemporaryFolder()
{
    // Makes a temporary folder where LibreOffice makes its lu*.tmp, then hangs.
    const QString tempLog = stubs_.filePath(QStringLiteral("tmpdir.log"));
    // arg() fills in %1 and leaves the %s of printf alone. The folder is made under TMPDIR if that
    // is set, otherwise under /tmp, and its path is logged for the test.
    const QString stub = makeStub(QStringLiteral(R"(printf '%s\n' "$@" > "$STUB_LOG"
made="${TMPDIR:-/tmp}/lu$$.tmp"
mkdir "$made" && echo "$made" > '%1'
sleep 300
)")
                                      .arg(tempLog)
                                      .toUtf8());
    OfficeConverter converter(stub, 1s);
    QVERIFY(!converter.toPlainText(fixture("sample.doc"), nullptr));

    QFile log(log_);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString outDir = args.value(args.indexOf(QStringLiteral("--outdir")) + 1);
    QVERIFY(!outDir.isEmpty());
    QFile made(tempLog);
    QVERIFY(made.open(QIODevice::ReadOnly));
    const QString tempFolder = QString::fromLocal8Bit(made.readAll().trimmed());
    // The folder must lie next to the output folder, inside the private folder of the run, so that
    // it is removed along with it.
    const bool inside = tempFolder.startsWith(QFileInfo(outDir).path() + u'/');
    // Cleans up before the check, because a failing QVERIFY2 leaves the function at once.
    if (!inside)
        QDir(tempFolder).removeRecursively();
    QVERIFY2(inside, qPrintable(tempFolder));
    QVERIFY(!QFileInfo::exists(tempFolder));
}

QTEST_MAIN(OfficeConverterTest)
#include "tst_officeconverter.moc"

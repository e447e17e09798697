// Tests of the settings file: reading, falling back, writing whole records, sample files.
#include "ChunkedDevice.h"
#include "RecordTestUtil.h"
#include "SmallDisk.h"
#include "settings/SettingsFile.h"
#include "settings/ToolkitColor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using zl::TFontRec;
using zl::TSettingsRec;
using zl::test::ChunkedDevice;
using zl::test::patternBytes;

namespace {

// An int copy of the record size, so that it fits the int data columns and int arguments used
// below. With the last field at offset 1908 and four bytes long, a record takes 1912 bytes.
constexpr int kSize = TSettingsRec::kSize;

// A file that can't be opened gives the same empty array as an empty file. Comparing the result
// with non-empty expected bytes therefore also proves that the file was there and readable.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// WriteOnly on its own truncates, so nothing of a longer earlier file stays behind. An empty array
// counts as success, because write() returns 0 and the size is 0; the "empty" row of
// shortFileIsDeleted depends on that.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The macro has to expand to a string literal, since it is joined with "/" at compile time.
// Callers pass a bare file name and get an empty array if the sample can't be opened.
QByteArray sampleBytes(QLatin1StringView name)
{
    return readAll(QStringLiteral(ZL_TEST_DATA_DIR "/") + name);
}

} // namespace

// Each test works on path_ inside a folder of its own, so tests may delete the file, change its
// permissions or put a directory in its place without affecting one another.
class SettingsFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot by its name before each test function, and again before each data
    // row, so it isn't a test itself.
    void init();

    void readsWholeRecord();
    void readsFirstRecordOfLongerFile();
    void missingFileGivesNothing();
    void shortFileIsDeleted_data();
    void shortFileIsDeleted();
    void unreadableFileIsDeleted();
    void directoryIsLeftAlone();
    void readOnlyFileIsReadButNotReplaced();

    void writesExactlyOneRecord();
    void writeIntoMissingFolderFails();
    void writeOutOfRoomKeepsPreviousRecord();

    void deviceDeliveringInPieces();
    void deviceFailingPartWay_data();
    void deviceFailingPartWay();

    void firstStartWritesDefaultRecord();
    void sessionSampleReadsAsWritten();
    void sessionSampleSurvivesRoundTrip();

private:
    // Owns the folder of the current test. Replacing or destroying the object removes the folder
    // with whatever the test left in it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// The new folder is created before the assignment destroys the previous one. path_ has to be
// rebuilt each time because the folder name changes; a failed check here keeps the test function
// from running.
void SettingsFileTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(zl::kSettingsFileName.toString());
}

void SettingsFileTest::readsWholeRecord()
{
    const QByteArray bytes = patternBytes(kSize);
    QVERIFY(writeAll(path_, bytes));
    const auto record = zl::readSettingsFile(path_);
    QVERIFY(record);
    QCOMPARE(record->toByteArray(), bytes);
    // Guards against a read that succeeds but truncates, rewrites or deletes the file.
    QCOMPARE(readAll(path_), bytes);
}

void SettingsFileTest::readsFirstRecordOfLongerFile()
{
    // 2000 bytes are one record of 1912 and 88 bytes more. The surplus must be ignored, neither
    // rejected nor counted as damage.
    const QByteArray bytes = patternBytes(2000);
    QVERIFY(writeAll(path_, bytes));
    const auto record = zl::readSettingsFile(path_);
    QVERIFY(record);
    QCOMPARE(record->toByteArray(), bytes.first(kSize));
    // Reading leaves the file as it was; the next write shortens it.
    QCOMPARE(readAll(path_), bytes);
}

void SettingsFileTest::missingFileGivesNothing()
{
    QVERIFY(!zl::readSettingsFile(path_));
    // Looking for settings must not create a file as a side effect, so the folder has to stay
    // empty.
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void SettingsFileTest::shortFileIsDeleted_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    // The boundary case: 1911 bytes are still too few, while readsWholeRecord shows that 1912 are
    // enough.
    QTest::newRow("one byte short") << kSize - 1;
}

void SettingsFileTest::shortFileIsDeleted()
{
    QFETCH(int, size);
    QVERIFY(writeAll(path_, patternBytes(size)));
    QVERIFY(!zl::readSettingsFile(path_));
    // The file must be gone after the failed read, so the next read takes the path of
    // missingFileGivesNothing.
    QVERIFY(!QFileInfo::exists(path_));
}

void SettingsFileTest::unreadableFileIsDeleted()
{
    QVERIFY(writeAll(path_, patternBytes(kSize)));
    // Only the owner's write bit stays, so opening for reading fails although the content is a
    // whole record. The deletion must follow from the failed open, not from the size.
    QVERIFY(QFile::setPermissions(path_, QFileDevice::WriteOwner));
    // Some users, such as root, read files whatever the permission bits say. The probe has to come
    // before readSettingsFile, which may delete the file and leave nothing to probe.
    if (QFile probe(path_); probe.open(QIODevice::ReadOnly))
        QSKIP("this user reads files without read permission");
    QVERIFY(!zl::readSettingsFile(path_));
    QVERIFY(!QFileInfo::exists(path_));
}

void SettingsFileTest::directoryIsLeftAlone()
{
    // Makes a directory under the settings file's own name. The file put inside shows whether the
    // failed read or write removed or emptied it.
    QVERIFY(QDir().mkpath(path_));
    QVERIFY(writeAll(path_ + QStringLiteral("/inside"), QByteArray("kept")));

    QVERIFY(!zl::readSettingsFile(path_));
    // Writing must fail as well: a directory in the way is neither replaced by a record nor
    // cleared first.
    QVERIFY(!zl::writeSettingsFile(path_, zl::defaultSettingsRecord()));
    QVERIFY(QFileInfo(path_).isDir());
    QCOMPARE(readAll(path_ + QStringLiteral("/inside")), QByteArray("kept"));
}

void SettingsFileTest::readOnlyFileIsReadButNotReplaced()
{
    const QByteArray bytes = patternBytes(kSize);
    QVERIFY(writeAll(path_, bytes));
    QVERIFY(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther));

    const auto record = zl::readSettingsFile(path_);
    QVERIFY(record);
    QCOMPARE(record->toByteArray(), bytes);

    // The reading half is already checked at this point, so a user who ignores permission bits
    // skips only the writing half.
    if (QFileInfo(path_).isWritable())
        QSKIP("this user writes files without write permission");
    // The default record differs from the pattern in the file, so even a partial replacement would
    // show in the comparison below.
    QVERIFY(!zl::writeSettingsFile(path_, zl::defaultSettingsRecord()));
    QCOMPARE(readAll(path_), bytes);
}

void SettingsFileTest::writesExactlyOneRecord()
{
    // Dereferenced without a check because fromBytes gets exactly kSize bytes, the smallest size
    // it accepts.
    const TSettingsRec record = *TSettingsRec::fromBytes(patternBytes(kSize));
    QVERIFY(zl::writeSettingsFile(path_, record));
    QCOMPARE(readAll(path_), record.toByteArray());
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{zl::kSettingsFileName.toString()});

    // A longer file is replaced by one record.
    QVERIFY(writeAll(path_, patternBytes(2000, 3)));
    QVERIFY(zl::writeSettingsFile(path_, record));
    // Comparing whole arrays checks the length too: a write over the old 2000 bytes without
    // shortening would leave 88 of them behind the record.
    QCOMPARE(readAll(path_), record.toByteArray());
}

void SettingsFileTest::writeIntoMissingFolderFails()
{
    const QString folder = dir_->filePath(QStringLiteral("missing"));
    QVERIFY(
        !zl::writeSettingsFile(folder + QStringLiteral("/ZLData"), zl::defaultSettingsRecord()));
    // A failed write must not create the missing folder on the way.
    QVERIFY(!QFileInfo::exists(folder));
}

void SettingsFileTest::writeOutOfRoomKeepsPreviousRecord()
{
    const TSettingsRec previous = *TSettingsRec::fromBytes(patternBytes(kSize, 5));
    QVERIFY(zl::writeSettingsFile(path_, previous));
    // Starts as true so that the check after the block can pass only if writeSettingsFile itself
    // returned false.
    bool written = true;
    {
        // Room for part of a record only: the write is cut short when the buffer is flushed.
        const zl::test::FileSizeLimit room(kSize / 2);
        written = zl::writeSettingsFile(path_, zl::defaultSettingsRecord());
    }
    QVERIFY(!written);
    // The limit object's scope has ended before this comparison. The old record must be intact as
    // a whole, so the new bytes can't have been written over it in place.
    QCOMPARE(readAll(path_), previous.toByteArray());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{zl::kSettingsFileName.toString()});
}

void SettingsFileTest::deviceDeliveringInPieces()
{
    const QByteArray bytes = patternBytes(2000);
    // With pieces of 7 bytes, a record of 1912 takes 273 full pieces and a last one of a single
    // byte, so the size is no multiple of the piece. One read call can't be relied on to fill the
    // record.
    ChunkedDevice source(bytes, 7);
    // Unbuffered keeps QIODevice's own read buffer out of the way, so the short pieces reach the
    // code under test.
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const auto record = zl::readSettingsRecord(source);
    QVERIFY(record);
    QCOMPARE(record->toByteArray(), bytes.first(kSize));

    ChunkedDevice target(QByteArray(), 7);
    QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(zl::writeSettingsRecord(target, *record));
    QCOMPARE(target.written(), bytes.first(kSize));
}

void SettingsFileTest::deviceFailingPartWay_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("failAfter");

    QTest::newRow("fails at once") << kSize << 0;
    QTest::newRow("fails after one byte") << kSize << 1;
    QTest::newRow("fails half-way") << kSize << kSize / 2;
    QTest::newRow("fails before the last byte") << kSize << kSize - 1;
    // A failAfter of -1 stands for no device error; here the data simply ends after 1911 bytes.
    // That must fail just like an error does.
    QTest::newRow("data ends one byte short") << kSize - 1 << -1;
}

void SettingsFileTest::deviceFailingPartWay()
{
    QFETCH(int, available);
    QFETCH(int, failAfter);

    ChunkedDevice source(patternBytes(available), 100, failAfter);
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QVERIFY(!zl::readSettingsRecord(source));

    // The row without a device error is about the source running out of data. A target has no such
    // case, so its writing half is left out.
    if (failAfter < 0)
        return;
    ChunkedDevice target(QByteArray(), 100, failAfter);
    QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(!zl::writeSettingsRecord(target, zl::defaultSettingsRecord()));
}

void SettingsFileTest::firstStartWritesDefaultRecord()
{
    // The path of a first start: init() left no file, the read gives nothing, value_or supplies
    // the defaults, and those are saved. The saved bytes must equal the stored sample.
    const TSettingsRec settings = zl::readSettingsFile(path_).value_or(zl::defaultSettingsRecord());
    QVERIFY(zl::writeSettingsFile(path_, settings));
    QCOMPARE(readAll(path_), sampleBytes(QLatin1StringView("defaults.zldata")));
}

void SettingsFileTest::sessionSampleReadsAsWritten()
{
    // A copy: a failed read deletes the file it reads.
    QVERIFY(writeAll(path_, sampleBytes(QLatin1StringView("session.zldata"))));
    const auto read = zl::readSettingsFile(path_);
    QVERIFY(read);
    // Refers to the record inside the optional, so read has to live as long as r is used.
    const TSettingsRec& r = *read;

    QCOMPARE(r.WinTop(), 100);
    // A negative position shows that the four bytes are read as a signed number.
    QCOMPARE(r.WinLeft(), -8);
    QCOMPARE(r.WinWidth(), 1024);
    QCOMPARE(r.WinHeight(), 700);
    QCOMPARE(r.Maximized(), true);
    QCOMPARE(r.FullScreen(), true);
    QCOMPARE(r.MusicOn(), false);
    QCOMPARE(r.Reading(), true);
    QCOMPARE(r.EditorOn(), true);

    const bool options[] = {r.ReactOnSigns(), r.DelMin(),       r.ReadNonStop(),
                            r.ReactOnFocus(), r.WithoutPause(), r.ShortPause(),
                            r.LongPause(),    r.SmartPause(),   r.RemAll()};
    const bool expectedOptions[] = {true, true, false, true, false, true, true, false, true};
    // This form of std::equal takes its length from the first range, so both arrays need the same
    // number of entries, in the same order. A failure doesn't tell which flag differs.
    QVERIFY(std::equal(std::begin(options), std::end(options), std::begin(expectedOptions)));

    const TFontRec panel = r.PanelFont();
    QCOMPARE(panel.Charset(), quint8(204));
    QCOMPARE(panel.Color(), zl::toolkitColorFromRgb(0, 255, 0));
    QCOMPARE(panel.Height(), -43);
    QCOMPARE(panel.Name(), QStringLiteral("Arial"));
    QCOMPARE(panel.Pitch(), quint8(TFontRec::FixedPitch));
    QCOMPARE(panel.Size(), 32);
    QCOMPARE(panel.Style(), quint8(TFontRec::Bold | TFontRec::Italic));
    const TFontRec edit = r.EditFont();
    QCOMPARE(edit.Color(), zl::toolkitColorFromRgb(0, 0, 128));
    QCOMPARE(edit.Height(), -19);
    QCOMPARE(edit.Name(), QStringLiteral("Гарнитура Sans"));
    QCOMPARE(edit.Pitch(), quint8(TFontRec::VariablePitch));
    QCOMPARE(edit.Size(), 14);
    QCOMPARE(edit.Style(), quint8(TFontRec::Underline | TFontRec::StrikeOut));

    QCOMPARE(r.PanelColor(), 0x00400000);
    // The literal is above the largest qint32, so it is written as unsigned and converted, which
    // gives a negative value. The next check requires that such a color isn't taken for an RGB
    // one.
    QCOMPARE(r.EditColor(), qint32(0x80000005u));
    QVERIFY(!zl::isRgbToolkitColor(r.EditColor()));

    const bool view[] = {r.ShowPicture(),    r.ShowTimeAndSpeed(), r.ShowTimeOfReading(),
                         r.ShowTimeOfWork(), r.ShowSpeedInWords(), r.ShowSpeedInSigns()};
    const bool expectedView[] = {false, true, false, true, true, false};
    QVERIFY(std::equal(std::begin(view), std::end(view), std::begin(expectedView)));

    QCOMPARE(r.TextDir(), QStringLiteral("/home/читатель/Книги"));
    // Paths come back as stored: backslashes stay, and nothing is turned into the separators of
    // the running system.
    QCOMPARE(r.MusicDir(), QStringLiteral("C:\\Музыка"));
    QCOMPARE(r.MusicFile(), QStringLiteral("C:\\Музыка\\Вальс.mid"));
    QCOMPARE(r.SavedLine(), 1234);
    QCOMPARE(r.DelayPos(), 90);
    QCOMPARE(r.LengthPos(), 25);
    QCOMPARE(r.LinesPos(), 3);
}

void SettingsFileTest::sessionSampleSurvivesRoundTrip()
{
    const QByteArray bytes = sampleBytes(QLatin1StringView("session.zldata"));
    // A sample that can't be opened arrives as an empty array. Checking the size first reports
    // that here, not as a puzzling failed read later.
    QCOMPARE(bytes.size(), kSize);
    QVERIFY(writeAll(path_, bytes));
    auto record = zl::readSettingsFile(path_);
    QVERIFY(record);

    // Storing the fonts and numbers it already holds changes nothing: reserved bytes, the
    // old letters behind "Arial" and the Windows-1251 paths all stay.
    record->setPanelFont(record->PanelFont());
    record->setEditFont(record->EditFont());
    record->setSavedLine(record->SavedLine());
    QVERIFY(zl::writeSettingsFile(path_, *record));
    QCOMPARE(readAll(path_), bytes);

    record->setFullScreen(false);
    QVERIFY(zl::writeSettingsFile(path_, *record));
    QByteArray expected = bytes;
    // Offset 17 is the byte of FullScreen, which the sample holds as true. Clearing the flag may
    // change this one byte and no other.
    expected[17] = '\0';
    QCOMPARE(readAll(path_), expected);
}

// Runs the tests with a QCoreApplication, without needing a display.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"

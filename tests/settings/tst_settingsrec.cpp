// Tests of TSettingsRec: field offsets, untouched bytes, short strings, defaults.
#include "RecordTestUtil.h"
#include "settings/TSettingsRec.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <iterator>
#include <set>

using zl::TFontRec;
using zl::TSettingsRec;
using zl::test::int32LittleEndian;
using zl::test::onlyChangedAt;
using zl::test::patternBytes;

namespace {

// One row of a table-driven test: the field's name, its byte offset and pointers to its getter and
// setter. One test body can then check all the fields of a type.
struct Int32Field {
    const char* name;
    int offset;
    qint32 (TSettingsRec::*get)() const;
    void (TSettingsRec::*set)(qint32);
};

struct FlagField {
    const char* name;
    int offset;
    bool (TSettingsRec::*get)() const;
    void (TSettingsRec::*set)(bool);
};

// The offset is that of the length byte; the text starts one byte later and has room for 255
// bytes.
struct StringField {
    const char* name;
    int offset;
    QString (TSettingsRec::*get)() const;
    void (TSettingsRec::*set)(const QString&);
};

// Fonts are passed as whole TFontRec values, and the offset is that of the font's first byte
// within the settings record.
struct FontField {
    const char* name;
    int offset;
    TFontRec (TSettingsRec::*get)() const;
    void (TSettingsRec::*set)(const TFontRec&);
};

// clang-format off
#define ZL_FIELD(name, offset) {#name, offset, &TSettingsRec::name, &TSettingsRec::set##name}
// clang-format on

const Int32Field kInt32Fields[] = {
    ZL_FIELD(WinTop, 0),       ZL_FIELD(WinLeft, 4),      ZL_FIELD(WinWidth, 8),
    ZL_FIELD(WinHeight, 12),   ZL_FIELD(PanelColor, 596), ZL_FIELD(EditColor, 600),
    ZL_FIELD(SavedLine, 1896), ZL_FIELD(DelayPos, 1900),  ZL_FIELD(LengthPos, 1904),
    ZL_FIELD(LinesPos, 1908),
};

// These offsets are written out by hand and not taken from the class, so a field that moves there
// makes the tests fail. Each flag takes one byte.
const FlagField kFlagFields[] = {
    ZL_FIELD(Maximized, 16),
    ZL_FIELD(FullScreen, 17),
    ZL_FIELD(MusicOn, 18),
    ZL_FIELD(Reading, 19),
    ZL_FIELD(EditorOn, 20),
    ZL_FIELD(ReactOnSigns, 24),
    ZL_FIELD(DelMin, 25),
    ZL_FIELD(ReadNonStop, 26),
    ZL_FIELD(ReactOnFocus, 27),
    ZL_FIELD(WithoutPause, 28),
    ZL_FIELD(ShortPause, 29),
    ZL_FIELD(LongPause, 30),
    ZL_FIELD(SmartPause, 31),
    ZL_FIELD(RemAll, 32),
    ZL_FIELD(ShowPicture, 604),
    ZL_FIELD(ShowTimeAndSpeed, 605),
    ZL_FIELD(ShowTimeOfReading, 606),
    ZL_FIELD(ShowTimeOfWork, 607),
    ZL_FIELD(ShowSpeedInWords, 608),
    ZL_FIELD(ShowSpeedInSigns, 609),
};

// Each string takes 256 bytes, a length byte and 255 for text: 616 + 256 = 872, 872 + 256 = 1128,
// and 1128 + 256 = 1384, where the last reserved range begins.
const StringField kStringFields[] = {
    ZL_FIELD(TextDir, 616),
    ZL_FIELD(MusicDir, 872),
    ZL_FIELD(MusicFile, 1128),
};

// A font takes 280 bytes, so the first ends at 36 + 280 = 316, where the second begins, and that
// one ends at 596, the offset of PanelColor.
const FontField kFontFields[] = {
    ZL_FIELD(PanelFont, 36),
    ZL_FIELD(EditFont, 316),
};

#undef ZL_FIELD

// Offsets inside the record no field covers.
const std::pair<int, int> kReservedRanges[] = {{21, 24}, {33, 36}, {610, 616}, {1384, 1896}};
// Offsets counted from the start of a font, not of the settings record. Offset 269 of the font at
// 36 is therefore byte 305 of the record.
const int kFontReserved[] = {1, 2, 3, 269, 270, 271, 277, 278, 279};

// Starts from bytes that are not all zero, so a setter that clears or overwrites neighbouring
// bytes is noticed. The size is exact, so fromBytes can't come back empty.
TSettingsRec patternRecord(int seed = 0)
{
    return *TSettingsRec::fromBytes(patternBytes(TSettingsRec::kSize, seed));
}

// Builds stored states that the setters don't produce, such as a flag byte of 0x80. Offset plus
// length must stay within the record; otherwise the array would grow and fromBytes would drop the
// end.
TSettingsRec withBytes(const TSettingsRec& record, int offset, const QByteArray& bytes)
{
    QByteArray raw = record.toByteArray();
    raw.replace(offset, bytes.size(), bytes);
    return *TSettingsRec::fromBytes(raw);
}

// The encoder is looked up by name because this code page has no entry in QStringConverter's own
// list of encodings. It stands in for text stored in the older encoding.
QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString repeated(const QString& piece, int times)
{
    return piece.repeated(times);
}

} // namespace

class SettingsRecTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsZero();
    void fromBytesNeedsAWholeRecord();
    void int32Fields_data();
    void int32Fields();
    void flagFields_data();
    void flagFields();
    void stringFields_data();
    void stringFields();
    void fontFields_data();
    void fontFields();
    void fieldsCoverAllButReservedBytes();
    void shortStringCutsBetweenCharacters_data();
    void shortStringCutsBetweenCharacters();
    void shortStringReadsOldCodePage_data();
    void shortStringReadsOldCodePage();
    void shorterStringKeepsOldTail();
    void lowSigned16_data();
    void lowSigned16();
    void defaultSettingsRecord();
};

void SettingsRecTest::defaultIsZero()
{
    // Every byte is compared, the reserved ones included, so no part of a new record may be left
    // uninitialized.
    QCOMPARE(TSettingsRec().toByteArray(), QByteArray(TSettingsRec::kSize, '\0'));
}

void SettingsRecTest::fromBytesNeedsAWholeRecord()
{
    const QByteArray bytes = patternBytes(2000);
    // One byte short is the closest failing case. The longer array below is accepted, and only its
    // first kSize bytes are used.
    QVERIFY(!TSettingsRec::fromBytes(bytes.first(TSettingsRec::kSize - 1)));
    QVERIFY(!TSettingsRec::fromBytes(QByteArray()));
    const auto record = TSettingsRec::fromBytes(bytes);
    QVERIFY(record);
    QCOMPARE(record->toByteArray(), bytes.first(TSettingsRec::kSize));
}

void SettingsRecTest::int32Fields_data()
{
    // The rows carry an index into the table, since a plain int needs no metatype registration as
    // the row struct would. The field name becomes the row's tag and so appears in a failure.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kInt32Fields)); ++i)
        QTest::newRow(kInt32Fields[i].name) << i;
}

void SettingsRecTest::int32Fields()
{
    QFETCH(int, index);
    const Int32Field& field = kInt32Fields[index];

    TSettingsRec record = patternRecord();
    const QByteArray before = record.toByteArray();
    // Reads little-endian at its offset.
    QCOMPARE((record.*field.get)(),
             qint32(quint8(before[field.offset]) | quint8(before[field.offset + 1]) << 8 |
                    quint8(before[field.offset + 2]) << 16 |
                    quint32(quint8(before[field.offset + 3])) << 24));

    // The first value has four different bytes and so reveals a wrong byte order; the other two
    // check the sign and the lowest value.
    for (const qint32 value : {qint32(0x11223344), qint32(-2), qint32(INT32_MIN)}) {
        (record.*field.set)(value);
        // before still holds the original pattern on later rounds. That works because each set
        // overwrites the same four bytes, so no trace of the previous value may remain.
        QVERIFY(
            onlyChangedAt(before, record.toByteArray(), field.offset, int32LittleEndian(value)));
        QCOMPARE((record.*field.get)(), value);
    }
}

void SettingsRecTest::flagFields_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kFlagFields)); ++i)
        QTest::newRow(kFlagFields[i].name) << i;
}

void SettingsRecTest::flagFields()
{
    QFETCH(int, index);
    const FlagField& field = kFlagFields[index];

    const TSettingsRec pattern = patternRecord();
    const QByteArray before = pattern.toByteArray();
    TSettingsRec record = pattern;
    (record.*field.set)(true);
    // True has to be stored as exactly 1, although the getter accepts other non-zero bytes.
    QVERIFY(onlyChangedAt(before, record.toByteArray(), field.offset, QByteArray("\x01")));
    QVERIFY((record.*field.get)());
    (record.*field.set)(false);
    // The array is built by count because QByteArray("\0") would end at the terminator and be
    // empty, leaving nothing to compare.
    QVERIFY(onlyChangedAt(before, record.toByteArray(), field.offset, QByteArray(1, '\0')));
    QVERIFY(!(record.*field.get)());

    // Any non-zero byte is true.
    for (const char stored : {'\x02', '\x80', '\xFF'})
        QVERIFY((withBytes(pattern, field.offset, QByteArray(1, stored)).*field.get)());
}

void SettingsRecTest::stringFields_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kStringFields)); ++i)
        QTest::newRow(kStringFields[i].name) << i;
}

void SettingsRecTest::stringFields()
{
    QFETCH(int, index);
    const StringField& field = kStringFields[index];

    TSettingsRec record = patternRecord();
    const QByteArray before = record.toByteArray();
    const QString path = QStringLiteral("/home/читатель/Книги");
    const QByteArray utf8 = path.toUtf8();
    (record.*field.set)(path);
    // The length byte counts UTF-8 bytes, not characters: this path has 20 characters but 33
    // bytes, as each Cyrillic letter takes two. The bytes behind the text must keep the pattern.
    QVERIFY(onlyChangedAt(before, record.toByteArray(), field.offset, char(utf8.size()) + utf8));
    QCOMPARE((record.*field.get)(), path);

    (record.*field.set)(QString());
    QCOMPARE((record.*field.get)(), QString());
    // For an empty string the length byte alone decides; whatever text lies behind it is not read.
    QCOMPARE(record.toByteArray().at(field.offset), '\0');
}

void SettingsRecTest::fontFields_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kFontFields)); ++i)
        QTest::newRow(kFontFields[i].name) << i;
}

void SettingsRecTest::fontFields()
{
    QFETCH(int, index);
    const FontField& field = kFontFields[index];

    TSettingsRec record = patternRecord();
    const QByteArray before = record.toByteArray();
    // Kept so that the expected font can start from the old bytes. Those that belong to no field,
    // and those behind the name, must survive the setter.
    const QByteArray fontBefore = before.sliced(field.offset, TFontRec::kSize);

    // A fresh font is all zeros apart from its fields; none of those zeros may reach the record.
    TFontRec font;
    font.setCharset(204);
    font.setColor(0x0000FFFF);
    font.setHeight(-64);
    font.setName(QStringLiteral("Arial"));
    font.setPitch(2);
    font.setSize(48);
    font.setStyle(TFontRec::Bold);
    (record.*field.set)(font);

    // Lists by offset what the setter may change. The name starts at 12 and takes 256 bytes, which
    // puts the next field at 268.
    QByteArray expected = fontBefore;
    expected[0] = '\xCC';
    expected.replace(4, 4, int32LittleEndian(0x0000FFFF));
    expected.replace(8, 4, int32LittleEndian(-64));
    // Six bytes: the length 5 and five letters. The literal is split because "A" is a hex digit
    // and would otherwise be read as part of the \x escape.
    expected.replace(12, 6,
                     QByteArray("\x05"
                                "Arial"));
    expected[268] = '\x02';
    expected.replace(272, 4, int32LittleEndian(48));
    expected[276] = '\x01';
    QVERIFY(onlyChangedAt(before, record.toByteArray(), field.offset, expected));
    // The getter has to hand back the whole 280 bytes, reserved ones and old name tail included,
    // so that storing a font just read changes nothing.
    QCOMPARE((record.*field.get)().bytes().toByteArray(), expected);
}

void SettingsRecTest::fieldsCoverAllButReservedBytes()
{
    // Every field set to a value without zero bytes and every string filled to 255 bytes:
    // exactly the reserved bytes stay zero, so no field is missing, misplaced or too narrow.
    TSettingsRec record;
    for (const Int32Field& field : kInt32Fields)
        (record.*field.set)(qint32(0x81828384));
    for (const FlagField& field : kFlagFields)
        (record.*field.set)(true);
    // 255 ASCII letters give a length byte of 0xFF and fill the rest, so none of the 256 bytes of
    // a string stays zero.
    const QString full(255, QLatin1Char('x'));
    for (const StringField& field : kStringFields)
        (record.*field.set)(full);
    TFontRec font;
    font.setCharset(1);
    // The same non-zero byte four times over, so a field stored in fewer than four bytes would
    // leave a zero behind.
    font.setColor(qint32(0x01010101));
    font.setHeight(qint32(0x01010101));
    font.setName(full);
    font.setPitch(1);
    font.setSize(qint32(0x01010101));
    font.setStyle(1);
    for (const FontField& field : kFontFields)
        (record.*field.set)(font);

    // Offsets that must stay zero. The ranges are half-open: {21, 24} stands for 21, 22 and 23.
    // The font offsets are added once for each of the two fonts.
    std::set<int> reserved;
    for (const auto& [from, to] : kReservedRanges)
        for (int i = from; i < to; ++i)
            reserved.insert(i);
    for (const FontField& field : kFontFields)
        for (const int i : kFontReserved)
            reserved.insert(field.offset + i);

    const QByteArray bytes = record.toByteArray();
    std::set<int> zero;
    for (int i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            zero.insert(i);
    // Collects all differences, so one run shows the whole picture. A minus marks a reserved byte
    // that was written, a plus a byte that no setter reached.
    QString difference;
    for (int i = 0; i < bytes.size(); ++i)
        if (zero.count(i) != reserved.count(i))
            difference += QStringLiteral(" %1%2").arg(reserved.count(i) ? u'-' : u'+').arg(i);
    QVERIFY2(difference.isEmpty(),
             qPrintable(QStringLiteral("zero bytes differ from the reserved ones:") + difference));
}

void SettingsRecTest::shortStringCutsBetweenCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString ascii255(255, QLatin1Char('a'));
    const QString zhe = QStringLiteral("ж");   // two bytes
    const QString euro = QStringLiteral("€");  // three bytes
    const QString smile = QStringLiteral("😀"); // four bytes, a surrogate pair in QString

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("255 ASCII bytes fit") << ascii255 << ascii255;
    QTest::newRow("256 ASCII bytes") << ascii255 + QLatin1Char('b') << ascii255;
    // 127 letters take 254 bytes, which leaves room for one more: "a" becomes the 255th byte and
    // "b" is dropped.
    QTest::newRow("two-byte letters ending at 254")
        << repeated(zhe, 127) + QStringLiteral("ab") << repeated(zhe, 127) + QStringLiteral("a");
    // 128 letters need 256 bytes. A cut at 255 would keep half of the last one, so the whole
    // letter goes and 254 bytes are stored.
    QTest::newRow("two-byte letter across the cut") << repeated(zhe, 128) << repeated(zhe, 127);
    QTest::newRow("two-byte letters ending at 255")
        << QStringLiteral("a") + repeated(zhe, 128) << QStringLiteral("a") + repeated(zhe, 127);
    // 2 + 85 * 3 = 257 bytes. The last sign would occupy bytes 255 to 257, so it is dropped whole
    // and 2 + 84 * 3 = 254 remain.
    QTest::newRow("three-byte sign across the cut")
        << QStringLiteral("ab") + repeated(euro, 85) << QStringLiteral("ab") + repeated(euro, 84);
    QTest::newRow("three-byte signs ending at 255") << repeated(euro, 86) << repeated(euro, 85);
    // 64 signs need 256 bytes, so 63 with 252 bytes are kept. Three bytes stay unused, and no half
    // of a surrogate pair may appear in the text read back.
    QTest::newRow("four-byte sign across the cut") << repeated(smile, 64) << repeated(smile, 63);
}

void SettingsRecTest::shortStringCutsBetweenCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    TSettingsRec record;
    record.setMusicFile(text);
    const QByteArray utf8 = stored.toUtf8();
    QVERIFY(utf8.size() <= 255);
    const QByteArray bytes = record.toByteArray();
    // Compared as unsigned, since a length of 255 would be -1 in a signed char.
    QCOMPARE(quint8(bytes.at(1128)), quint8(utf8.size()));
    QCOMPARE(bytes.sliced(1129, utf8.size()), utf8);
    QCOMPARE(record.MusicFile(), stored);

    TFontRec font;
    font.setName(text);
    // The font name is another string of the same kind and must be cut by the same rule.
    QCOMPARE(font.Name(), stored);
}

void SettingsRecTest::shortStringReadsOldCodePage_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");

    const QString music = QStringLiteral("C:\\Мои документы\\Музыка");
    const QString mixed = QStringLiteral("C:\\Книги\\ёлка «№1».txt");
    QTest::newRow("ASCII") << QByteArray("C:\\Texts") << QStringLiteral("C:\\Texts");
    QTest::newRow("UTF-8") << music.toUtf8() << music;
    QTest::newRow("Windows-1251") << cp1251(music) << music;
    // Adds letters and signs outside the main alphabet of the code page, which a conversion
    // covering only that alphabet would get wrong.
    QTest::newRow("Windows-1251 with signs") << cp1251(mixed) << mixed;
    // A UTF-8 text cut inside a letter is no longer UTF-8.
    QTest::newRow("UTF-8 cut inside a letter")
        << QByteArray("\xD0\x9A\xD0") << QStringLiteral("РљР");
}

void SettingsRecTest::shortStringReadsOldCodePage()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);

    // The three bytes behind the text lie outside its length. If the getter read them, they would
    // appear as extra letters or make valid UTF-8 invalid and so switch the decoding.
    const TSettingsRec record =
        withBytes(TSettingsRec(), 872, char(stored.size()) + stored + "\xE0\xE0\xE0");
    QCOMPARE(record.MusicDir(), text);
}

void SettingsRecTest::shorterStringKeepsOldTail()
{
    TSettingsRec record = patternRecord();
    record.setTextDir(QStringLiteral("/home/reader/Long folder name"));
    record.setTextDir(QStringLiteral("/tmp"));
    QCOMPARE(record.TextDir(), QStringLiteral("/tmp"));
    // 30 bytes are the length byte and the 29 of the longer path. "/tmp" replaces "/hom" only, so
    // the old text goes on from the "e"; just the length byte hides it.
    QCOMPARE(record.toByteArray().sliced(616, 30), QByteArray("\x04"
                                                              "/tmpe/reader/Long folder name"));
}

void SettingsRecTest::lowSigned16_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("applied");

    QTest::newRow("in range") << qint32(150) << 150;
    QTest::newRow("negative in range") << qint32(-5) << -5;
    QTest::newRow("largest") << qint32(32767) << 32767;
    // One past the largest 16-bit value: 32768 - 65536 = -32768.
    QTest::newRow("wraps to negative") << qint32(32768) << -32768;
    QTest::newRow("all ones low") << qint32(65535) << -1;
    // 70000 - 65536 = 4464: only the low 16 bits count, without clamping to 32767.
    QTest::newRow("high bits dropped") << qint32(70000) << 4464;
    QTest::newRow("below 16 bits") << qint32(-32769) << 32767;
    // The only set bit is the highest of the 32, so the low half is zero.
    QTest::newRow("most negative") << qint32(INT32_MIN) << 0;
}

void SettingsRecTest::lowSigned16()
{
    QFETCH(qint32, stored);
    QFETCH(int, applied);
    QCOMPARE(TSettingsRec::lowSigned16(stored), applied);
}

void SettingsRecTest::defaultSettingsRecord()
{
    // The sample is built from the byte layout alone, apart from this code.
    QFile sample(QStringLiteral(ZL_TEST_DATA_DIR "/defaults.zldata"));
    // A missing sample stops the test here, before its empty content could be mistaken for a
    // difference in the record.
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QCOMPARE(zl::defaultSettingsRecord().toByteArray(), sample.readAll());
}

// No application object is created; these tests need no event loop.
QTEST_APPLESS_MAIN(SettingsRecTest)
#include "tst_settingsrec.moc"

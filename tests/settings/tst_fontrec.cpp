// Tests of TFontRec: field offsets, the name's tail, copying fields, toolkit colours.
#include "RecordTestUtil.h"
#include "settings/TFontRec.h"
#include "settings/ToolkitColor.h"

#include <QTest>

using zl::TFontRec;
using zl::test::int32LittleEndian;
using zl::test::onlyChangedAt;
using zl::test::patternBytes;

namespace {

// Builds a length byte followed by the characters, the form in which the record holds a name.
// "Arial" gives 05 41 72 69 61 6C, six bytes, which is why callers replace six bytes at offset 12.
// The length has to fit one byte, so text may have at most 255 characters.
QByteArray shortString(const QByteArray& text)
{
    return char(text.size()) + text;
}

} // namespace

// Each test starts from a record of known bytes, goes through the setters or assignFields, and
// then compares raw bytes as well as getter results, so a setter and getter that share the same
// wrong offset still fail.
class FontRecTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsZero();
    void fieldOffsets();
    void shorterNameKeepsOldTail();
    void assignFieldsKeepsReservedBytesAndTail();
    void toolkitColors_data();
    void toolkitColors();
};

void FontRecTest::defaultIsZero()
{
    QCOMPARE(TFontRec().bytes().toByteArray(), QByteArray(TFontRec::kSize, '\0'));
}

void FontRecTest::fieldOffsets()
{
    // The pattern has no zero byte (its values run from 1 to 251), so a setter that clears the
    // gaps between fields is noticed.
    const QByteArray before = patternBytes(TFontRec::kSize);
    TFontRec font = TFontRec::fromBytes(before);
    font.setCharset(204);
    font.setColor(0x0000FFFF);
    font.setHeight(-64);
    font.setName(QStringLiteral("Arial"));
    font.setPitch(TFontRec::FixedPitch);
    // Four different bytes make the byte order visible: the record must hold 04 03 02 01 from
    // offset 272.
    font.setSize(0x01020304);
    font.setStyle(TFontRec::Bold | TFontRec::StrikeOut);

    QByteArray expected = before;
    expected[0] = '\xCC';
    expected.replace(4, 4, int32LittleEndian(0x0000FFFF));
    expected.replace(8, 4, int32LittleEndian(-64));
    expected.replace(12, 6, shortString("Arial"));
    expected[268] = '\x02';
    expected.replace(272, 4, int32LittleEndian(0x01020304));
    expected[276] = '\x09';
    // With offset 0 and a full-length expected array, every byte of the record is checked,
    // including the gaps that expected took over from before.
    QVERIFY(onlyChangedAt(before, font.bytes().toByteArray(), 0, expected));

    QCOMPARE(font.Charset(), quint8(204));
    QCOMPARE(font.Color(), 0x0000FFFF);
    QCOMPARE(font.Height(), -64);
    QCOMPARE(font.Name(), QStringLiteral("Arial"));
    QCOMPARE(font.Pitch(), quint8(2));
    QCOMPARE(font.Size(), 0x01020304);
    QCOMPARE(font.Style(), quint8(9));
}

void FontRecTest::shorterNameKeepsOldTail()
{
    TFontRec font;
    font.setName(QStringLiteral("Bookman Old Style"));
    font.setName(QStringLiteral("Arial"));
    QCOMPARE(font.Name(), QStringLiteral("Arial"));
    // The first name has 17 characters. "Arial" overwrites "Bookm" and leaves "an Old Style", so 1
    // + 5 + 12 = 18 bytes are compared. The literal is split after \x05 because the A of "Arial"
    // would otherwise be read as another hex digit.
    QCOMPARE(font.bytes().sliced(12, 18).toByteArray(), QByteArray("\x05"
                                                                   "Arialan Old Style"));
}

void FontRecTest::assignFieldsKeepsReservedBytesAndTail()
{
    // Seeds 1 and 2 give patterns that differ at every position, so a byte wrongly copied from
    // source to target cannot go unnoticed.
    const QByteArray targetBytes = patternBytes(TFontRec::kSize, 1);
    TFontRec target = TFontRec::fromBytes(targetBytes);

    // The source's name is Windows-1251 ("Шрифт") and must arrive byte for byte.
    QByteArray sourceBytes = patternBytes(TFontRec::kSize, 2);
    sourceBytes.replace(12, 6, shortString("\xD8\xF0\xE8\xF4\xF2"));
    TFontRec source = TFontRec::fromBytes(sourceBytes);
    source.setCharset(204);
    source.setColor(0x00C0C0C0);
    source.setHeight(-16);
    source.setPitch(1);
    source.setSize(12);
    source.setStyle(TFontRec::Italic | TFontRec::Underline);

    target.assignFields(source);

    QCOMPARE(target.Charset(), quint8(204));
    QCOMPARE(target.Color(), 0x00C0C0C0);
    QCOMPARE(target.Height(), -16);
    QCOMPARE(target.Name(), QStringLiteral("Шрифт"));
    QCOMPARE(target.Pitch(), quint8(1));
    QCOMPARE(target.Size(), 12);
    QCOMPARE(target.Style(), quint8(6));

    const QByteArray after = target.bytes().toByteArray();
    // Compares the stored length and characters directly, since Name() only shows the decoded
    // text.
    QCOMPARE(after.sliced(12, 6), sourceBytes.sliced(12, 6));
    // Reserved bytes and everything behind the five name bytes are the target's own.
    for (const auto& [from, to] : {std::pair{1, 4}, {18, 268}, {269, 272}, {277, 280}})
        QCOMPARE(after.sliced(from, to - from), targetBytes.sliced(from, to - from));
}

void FontRecTest::toolkitColors_data()
{
    QTest::addColumn<qint32>("toolkit");
    QTest::addColumn<quint32>("qrgb");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("black") << qint32(0) << 0xFF000000u << 0 << 0 << 0;
    QTest::newRow("yellow") << qint32(0x0000FFFF) << 0xFFFFFF00u << 255 << 255 << 0;
    QTest::newRow("silver") << qint32(0x00C0C0C0) << 0xFFC0C0C0u << 192 << 192 << 192;
    QTest::newRow("navy") << qint32(0x00800000) << 0xFF000080u << 0 << 0 << 128;
    // The toolkit value has red in its lowest byte and QRgb has blue there. With three different
    // parts, swapping any two of them fails this row, which black and silver cannot show.
    QTest::newRow("distinct parts") << qint32(0x00563412) << 0xFF123456u << 0x12 << 0x34 << 0x56;
}

void FontRecTest::toolkitColors()
{
    QFETCH(qint32, toolkit);
    QFETCH(quint32, qrgb);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);

    QVERIFY(zl::isRgbToolkitColor(toolkit));
    QCOMPARE(zl::toolkitColorRed(toolkit), red);
    QCOMPARE(zl::toolkitColorGreen(toolkit), green);
    QCOMPARE(zl::toolkitColorBlue(toolkit), blue);
    QCOMPARE(zl::toolkitColorFromRgb(red, green, blue), toolkit);
    QCOMPARE(zl::qrgbFromToolkitColor(toolkit), qrgb);
    QCOMPARE(zl::toolkitColorFromQrgb(qrgb), toolkit);
    // Alpha of the source and system-colour bits are not red, green or blue.
    QCOMPARE(zl::toolkitColorFromQrgb(qrgb & 0x00FFFFFFu), toolkit);
    // Setting the top bit, done unsigned to keep the arithmetic plain, turns even black (0) into
    // 0x80000000, which must no longer count as an RGB colour.
    const auto system = static_cast<qint32>(0x80000000u | static_cast<quint32>(toolkit));
    QVERIFY(!zl::isRgbToolkitColor(system));
}

QTEST_APPLESS_MAIN(FontRecTest)
#include "tst_fontrec.moc"

// Tests of TextDecoder: BOMs, UTF-8, the Cyrillic code page guess, NUL and invalid bytes.
#include "formats/TextDecoder.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using zl::TextDecoder;
using zl::TextEncoding;

// Runs byte strings through TextDecoder and compares the text, encoding, BOM flag and error flag
// with what is expected. Much of the input is made by encoding known Russian text with Qt's own
// encoder, so the expected text is the string it came from. Code pages carry no mark of their own,
// so many rows probe how the decoder guesses among them and when damaged UTF-8 must still count as
// UTF-8. The metatype lets TextEncoding be a column of a test table.
Q_DECLARE_METATYPE(zl::TextEncoding)

namespace {

// QStringEncoder writes no BOM by default, so the rows that want one put it in front themselves.
QByteArray encode(const QString& text, TextEncoding encoding)
{
    QStringEncoder encoder(TextDecoder::encodingName(encoding));
    return encoder.encode(text);
}

// Must also keep to characters that all three code pages have, because decode_data() encodes it in
// each of them.
const QString kPangram =
    QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.");
// Only characters that all three code pages have.
const QString kPassage = QStringLiteral(
    "Быстрое чтение - это навык, который можно развить упражнениями. \"Зорколист\" показывает "
    "текст короткими порциями, и глаз привыкает схватывать слово целиком.\r\nВторой абзац: "
    "скорость растёт, а понимание не страдает.\r\n");

} // namespace

// Qt Test runs the private slots as tests; a slot with the _data suffix fills the table of the
// slot it is named after.
class TextDecoderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void qtKnowsEveryEncoding();
    void decode_data();
    void decode();
    void detectsShortRussianText_data();
    void detectsShortRussianText();
};

void TextDecoderTest::qtKnowsEveryEncoding()
{
    for (const TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE,
          TextEncoding::Windows1251, TextEncoding::Koi8R, TextEncoding::Cp866}) {
        QStringDecoder decoder(TextDecoder::encodingName(e));
        QVERIFY2(decoder.isValid(), TextDecoder::encodingName(e));
    }
    // The three code pages put "Ж" at different bytes.
    QCOMPARE(TextDecoder::decodeAs("\xC6", TextEncoding::Windows1251), QStringLiteral("Ж"));
    // Two swapped names would pass the loop above but fail here: 0xC6 read as KOI8-R is "ф", not
    // "Ж".
    QCOMPARE(TextDecoder::decodeAs("\xF6", TextEncoding::Koi8R), QStringLiteral("Ж"));
    QCOMPARE(TextDecoder::decodeAs("\x86", TextEncoding::Cp866), QStringLiteral("Ж"));
}

void TextDecoderTest::decode_data()
{
    // Names and types must match the QFETCH lines of decode(), and each row streams its values in
    // this order.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("errors");

    const QString hello = QStringLiteral("Привет, мир!");
    QTest::newRow("empty") << QByteArray() << QString() << TextEncoding::Utf8 << false << false;
    QTest::newRow("ascii") << QByteArray("Hello\r\nworld") << QStringLiteral("Hello\r\nworld")
                           << TextEncoding::Utf8 << false << false;
    QTest::newRow("utf-8") << kPassage.toUtf8() << kPassage << TextEncoding::Utf8 << false << false;
    // In Windows-1251 these signs lie outside the alphabet, but some of their bytes are letters
    // elsewhere: „ is 0x84, which is "Д" in CP866. They must not pull the guess away.
    const QString typography = QStringLiteral("«Зорколист» — тренажёр № 1… „Читай“ быстро");
    QTest::newRow("1251 typography") << encode(typography, TextEncoding::Windows1251) << typography
                                     << TextEncoding::Windows1251 << false << false;
    QTest::newRow("utf-8 bom") << "\xEF\xBB\xBF" + hello.toUtf8() << hello << TextEncoding::Utf8
                               << true << false;
    // Only the first BOM is taken off; the second stays as U+FEFF. The literal is in two pieces
    // because "\xBFa" would read the "a" as one more hex digit.
    QTest::newRow("second bom is text")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a")
        << QStringLiteral("\uFEFFa") << TextEncoding::Utf8 << true << false;
    // The text is as empty as in the "empty" row, but the BOM flag must still be set.
    QTest::newRow("utf-8 bom only")
        << QByteArray("\xEF\xBB\xBF") << QString() << TextEncoding::Utf8 << true << false;
    QTest::newRow("utf-16le bom") << "\xFF\xFE" + encode(hello, TextEncoding::Utf16LE) << hello
                                  << TextEncoding::Utf16LE << true << false;
    QTest::newRow("utf-16be bom") << "\xFE\xFF" + encode(hello, TextEncoding::Utf16BE) << hello
                                  << TextEncoding::Utf16BE << true << false;
    // "Да" takes four bytes, so the added 'x' is half a code unit. It must become one U+FFFD and
    // set the error flag.
    QTest::newRow("utf-16le odd length")
        << "\xFF\xFE" + encode(QStringLiteral("Да"), TextEncoding::Utf16LE) + 'x'
        << QStringLiteral("Да\uFFFD") << TextEncoding::Utf16LE << true << true;

    for (const TextEncoding e :
         {TextEncoding::Windows1251, TextEncoding::Koi8R, TextEncoding::Cp866}) {
        const QByteArray name = TextDecoder::encodingName(e);
        QTest::addRow("%s passage", name.constData())
            << encode(kPassage, e) << kPassage << e << false << false;
        QTest::addRow("%s pangram", name.constData())
            << encode(kPangram, e) << kPangram << e << false << false;
        // Letter case alone cannot settle the guess: KOI8-R capitals share bytes with Windows-1251
        // small letters, so "П" (0xF0) would read there as "р".
        QTest::addRow("%s capitals", name.constData())
            << encode(QStringLiteral("ПРИВЕТ, МИР! КАК ДЕЛА?"), e)
            << QStringLiteral("ПРИВЕТ, МИР! КАК ДЕЛА?") << e << false << false;
        QTest::addRow("%s with latin", name.constData())
            << encode(QStringLiteral("Qt 6.4 и CMake: сборка в Debian"), e)
            << QStringLiteral("Qt 6.4 и CMake: сборка в Debian") << e << false << false;
    }

    // Too little to tell: Windows-1251, whatever the text was written in.
    QTest::newRow("short koi8-r read as 1251")
        << encode(QStringLiteral("Да."), TextEncoding::Koi8R) << QStringLiteral("дБ.")
        << TextEncoding::Windows1251 << false << false;

    // NUL bytes are characters like any other; nothing after them is lost.
    QTest::newRow("nul in utf-8") << QByteArray("\xD0\xB0\0\xD0\xB1\0", 6)
                                  << QString::fromUtf16(u"а\0б\0", 4) << TextEncoding::Utf8 << false
                                  << false;
    // The NUL is added as a char because a string literal would end at it.
    QTest::newRow("nul in 1251") << encode(kPangram, TextEncoding::Windows1251) + '\0' + "end"
                                 << kPangram + QChar(u'\0') + QStringLiteral("end")
                                 << TextEncoding::Windows1251 << false << false;
    // The length is given because the data has NULs: two BOM bytes and three code units make 8.
    QTest::newRow("utf-16 with nul")
        << QByteArray("\xFF\xFE"
                      "a\0\0\0b\0",
                      8)
        << QString::fromUtf16(u"a\0b", 3) << TextEncoding::Utf16LE << true << false;

    // Invalid UTF-8: a stray byte in a long UTF-8 text stays UTF-8 and shows as U+FFFD; a cut
    // last character likewise.
    QByteArray stray = kPassage.toUtf8();
    stray.insert(10, '\xFF');
    QString strayText = kPassage;
    // The byte offset is turned into a character index: the first 10 bytes are "Быстр", five
    // letters of two bytes, so U+FFFD goes in at index 5.
    strayText.insert(QString::fromUtf8(kPassage.toUtf8().left(10)).size(), QChar(0xFFFD));
    QTest::newRow("utf-8 stray byte") << stray << strayText << TextEncoding::Utf8 << false << true;
    QTest::newRow("utf-8 cut last char")
        << hello.toUtf8() + "\xD0" << hello + QChar(0xFFFD) << TextEncoding::Utf8 << false << true;
    const QString sentence = QStringLiteral("Привет, мир! Это обычный текст в UTF-8.");
    const QString broken = sentence + QChar(0xFFFD);
    QTest::newRow("short utf-8 with a bad byte")
        << sentence.toUtf8() + '\xFF' << broken << TextEncoding::Utf8 << false << true;
    QTest::newRow("utf-8 sentences each with a bad byte")
        << (sentence.toUtf8() + '\xFF').repeated(3) << broken.repeated(3) << TextEncoding::Utf8
        << false << true;
    // Six good two-byte letters must outweigh one byte that UTF-8 never uses.
    QTest::newRow("one word of utf-8 with a bad byte")
        << QStringLiteral("Привет").toUtf8() + '\xC0' << QStringLiteral("Привет\uFFFD")
        << TextEncoding::Utf8 << false << true;
    QByteArray scattered;
    QString scatteredText;
    for (int i = 0; i < 40; ++i) {
        // Puts a bad byte after passages 0, 3, ... 39, 14 in all. 0x98 can only continue a UTF-8
        // sequence, and here it follows a line feed, so it is an error by itself.
        scattered += kPassage.toUtf8() + (i % 3 == 0 ? "\x98" : "");
        scatteredText += kPassage + (i % 3 == 0 ? QStringLiteral("\uFFFD") : QString());
    }
    QTest::newRow("long utf-8 with scattered bad bytes")
        << scattered << scatteredText << TextEncoding::Utf8 << false << true;
    // Single-byte text whose letters happen to form some well-formed sequences stays itself.
    const QString lookalike = QStringLiteral("раньше сама рано рыба сани");
    // In CP866 "ран" is E0 A0 AD and "сам" is E1 A0 AC, both well-formed three-byte UTF-8. Other
    // bytes break the pattern: the "о" of "рано" is a lone AE.
    QTest::newRow("cp866 with sequences that look like utf-8")
        << encode(lookalike, TextEncoding::Cp866) << lookalike << TextEncoding::Cp866 << false
        << false;
    // C0 AF would be "/" spelled in two bytes, which UTF-8 forbids. In Windows-1251 the same bytes
    // are "А" and "Ї", so no error is reported.
    QTest::newRow("overlong utf-8 is not utf-8")
        << QByteArray("\xC0\xAF\xC0\xAF") << QStringLiteral("АЇАЇ") << TextEncoding::Windows1251
        << false << false;
}

void TextDecoderTest::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, bom);
    QFETCH(bool, errors);

    const zl::DecodedText decoded = TextDecoder::decode(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(int(decoded.encoding), int(encoding));
    QCOMPARE(decoded.hadBom, bom);
    QCOMPARE(decoded.hadErrors, errors);
}

// A line or two is what a pasted note or a short text file holds; the guess must hold there too.
void TextDecoderTest::detectsShortRussianText_data()
{
    QTest::addColumn<QString>("text");
    for (const char* sample :
         {"Привет", "Привет, мир!", "Москва", "Читать быстро", "Глава первая", "Война и мир",
          "Зорколист", "Сегодня хорошая погода.", "Он сказал: \"Нет\".", "ещё раз",
          "Часть 2. Упражнения", "ЧИТАТЬ", "Ёжик в тумане"})
        QTest::newRow(sample) << QString::fromUtf8(sample);
}

void TextDecoderTest::detectsShortRussianText()
{
    QFETCH(QString, text);
    for (const TextEncoding e :
         {TextEncoding::Windows1251, TextEncoding::Koi8R, TextEncoding::Cp866}) {
        const zl::DecodedText decoded = TextDecoder::decode(encode(text, e));
        // Only the text is compared, not the encoding. A failure leaves the slot, so the remaining
        // code pages are not tried for that sample.
        QVERIFY2(
            decoded.text == text,
            qPrintable(QStringLiteral("%1 read as %2")
                           .arg(QString::fromLatin1(TextDecoder::encodingName(e)), decoded.text)));
    }
}

QTEST_GUILESS_MAIN(TextDecoderTest)
#include "tst_textdecoder.moc"

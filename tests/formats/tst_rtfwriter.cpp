// Tests of RtfWriter: the bytes it writes and a write-then-read round trip.
#include "RtfTestUtil.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"

#include <QColor>
#include <QTest>
#include <QTextCursor>

using zl::RtfWriter;
using zl::test::blockTexts;
using zl::test::parseRtf;
using zl::test::runs;

namespace {

// Starts from an empty format, so it holds only the properties the callback sets. The round trip
// compares property maps and relies on that.
QTextCharFormat format(const std::function<void(QTextCharFormat&)>& set)
{
    QTextCharFormat f;
    set(f);
    return f;
}

// Gives one horizontal alignment per block as plain integers, so two documents can be compared as
// lists.
QList<int> alignments(const QTextDocument& doc)
{
    QList<int> result;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        result << int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    return result;
}

} // namespace

// Documents are built with Qt, written by RtfWriter and read back through parseRtf, then compared
// by paragraph, alignment and run. A failure after a round trip can therefore come from either the
// writer or the reader; the escapes rows and the size and count checks look at the written bytes
// alone.
class RtfWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapes_data();
    void escapes();
    void roundTripKeepsTextParagraphsAndFormats();
    void roundTripOfPlainText_data();
    void roundTripOfPlainText();
    void plainRussianTextTakesAByteACharacter();
    void roundTripOfManyFontsAndColours();
};

// The second column is only a fragment that must occur somewhere in the output, not the whole
// file.
void RtfWriterTest::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    // Characters of code page 1251 are written as one raw byte each, without \' escapes: П is cf
    // and Ё is a8.
    QTest::newRow("cyrillic as bytes")
        << QStringLiteral("Привет, Ёж") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xe6");
    QTest::newRow("1251 punctuation")
        << QStringLiteral("«№»—€") << QByteArray("\xab\xb9\xbb\x97\x88");
    QTest::newRow("outside 1251") << QStringLiteral("üλ中")
                                  << QByteArray("\\u252?\\u955?\\u20013?");
    // Each half of the pair is written on its own as a signed 16-bit number: D83D is 55357, and
    // minus 65536 that gives -10179.
    QTest::newRow("surrogate pair") << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("syntax characters") << QStringLiteral("a\\b{c}") << QByteArray("a\\\\b\\{c\\}");
    // \tab and \line need a space to end the word, or the next letter would join it. \~ is a
    // symbol and needs none.
    QTest::newRow("tab, line, nbsp")
        << QStringLiteral("a\tb\u2028c\u00A0d") << QByteArray("a\\tab b\\line c\\~d");
    // The literal is split because the b would otherwise be read as another hex digit of \x01.
    QTest::newRow("control character") << QString::fromUtf16(u"a\x01"
                                                             "b")
                                       << QByteArray("a\\u1?b");
}

void RtfWriterTest::escapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    QTextDocument doc;
    doc.setPlainText(text);
    const QByteArray rtf = RtfWriter::write(doc);
    QVERIFY2(rtf.contains(written), rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    // The cast matters where char is signed: the Cyrillic bytes would be negative and fail the
    // comparison.
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 || c == '\n', "control bytes are escaped");

    const auto back = parseRtf(rtf);
    QVERIFY(back);
    // The raw text keeps U+2028 and the no-break space as they are, while toPlainText would turn
    // them into a newline and a space and hide their loss.
    QCOMPARE(back->toRawText(), doc.toRawText());
}

void RtfWriterTest::roundTripKeepsTextParagraphsAndFormats()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const QTextCharFormat plain;
    const QTextCharFormat bold = format([](auto& f) { f.setFontWeight(QFont::Bold); });
    const QTextCharFormat italicUnder = format([](auto& f) {
        f.setFontItalic(true);
        f.setFontUnderline(true);
    });
    const QTextCharFormat strike = format([](auto& f) { f.setFontStrikeOut(true); });
    const QTextCharFormat face = format([](auto& f) {
        f.setFontFamilies({QStringLiteral("Ариал Кириллица")});
        f.setFontPointSize(10.5);
    });
    // Braces and backslashes in a font name must be escaped in the font table too, or they would
    // upset the group structure.
    const QTextCharFormat odd = format([](auto& f) {
        f.setFontFamilies({QStringLiteral("Odd {Font}\\Name")});
        f.setFontPointSize(36);
    });
    const QTextCharFormat red = format([](auto& f) { f.setForeground(QColor(255, 0, 0)); });
    const QTextCharFormat marked = format([](auto& f) {
        f.setForeground(QColor(0, 0, 128));
        f.setBackground(QColor(255, 255, 0));
        f.setFontWeight(QFont::Bold);
    });

    // Sets the format of the block the cursor is in. It is called after each insertBlock that
    // needs a different alignment, since a new block takes over that of the one before.
    const auto block = [&](Qt::Alignment alignment) {
        QTextBlockFormat f;
        f.setAlignment(alignment);
        cursor.setBlockFormat(f);
    };
    block(Qt::AlignHCenter);
    cursor.insertText(QStringLiteral("Заголовок"), bold);
    cursor.insertBlock();
    block(Qt::AlignLeft);
    cursor.insertText(QStringLiteral("Обычный, "), plain);
    cursor.insertText(QStringLiteral("курсив с подчёркиванием"), italicUnder);
    cursor.insertText(QStringLiteral(", "), plain);
    cursor.insertText(QStringLiteral("зачёркнутый"), strike);
    cursor.insertBlock();
    block(Qt::AlignRight);
    cursor.insertText(QStringLiteral("шрифт"), face);
    cursor.insertText(QStringLiteral("{odd}"), odd);
    cursor.insertBlock();
    block(Qt::AlignLeft);
    // Called twice with no text between, this leaves an empty left-aligned paragraph in the middle
    // of the document.
    cursor.insertBlock();
    block(Qt::AlignJustify);
    cursor.insertText(QStringLiteral("красный"), red);
    cursor.insertText(QStringLiteral(" и отмеченный €ü"), marked);

    const QByteArray rtf = RtfWriter::write(doc);
    const auto back = parseRtf(rtf);
    QVERIFY(back);
    QCOMPARE(blockTexts(*back), blockTexts(doc));
    QCOMPARE(alignments(*back), alignments(doc));

    const auto expected = runs(doc);
    const auto actual = runs(*back);
    // A failed QCOMPARE returns from the test, so the loop below can't index past the end of the
    // shorter list.
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].text, expected[i].text);
        // QTextFormat's == depends on the order the properties were set in; the maps do not.
        // The reader's own bookkeeping properties are no part of the format.
        QMap<int, QVariant> properties = actual[i].format.properties();
        properties.removeIf([](auto it) { return it.key() >= QTextFormat::UserProperty; });
        QCOMPARE(properties, expected[i].format.properties());
    }

    // Writing what was read gives the same bytes again.
    QCOMPARE(RtfWriter::write(*back), rtf);
}

void RtfWriterTest::roundTripOfPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("Привет");
    // The newline makes two blocks, the second one empty. The reader doesn't open a paragraph
    // after a final \par, so the writer has to mark this last block as well.
    QTest::newRow("trailing empty paragraph") << QStringLiteral("а\n");
    QTest::newRow("only empty paragraphs") << QStringLiteral("\n\n");
    // A leading space would be lost if it directly followed a control word and served as its
    // delimiter.
    QTest::newRow("spaces kept") << QStringLiteral("  два  пробела  \n\tтаб");
}

void RtfWriterTest::roundTripOfPlainText()
{
    QFETCH(QString, text);
    QTextDocument doc;
    doc.setPlainText(text);
    const auto back = parseRtf(RtfWriter::write(doc));
    QVERIFY(back);
    QCOMPARE(blockTexts(*back), blockTexts(doc));
    // No filtering here: plain text must come back without any property, not even a default font
    // or size.
    for (const auto& run : runs(*back))
        QVERIFY(run.format.properties().isEmpty());
}

void RtfWriterTest::plainRussianTextTakesAByteACharacter()
{
    // Long and short paragraphs of unformatted Russian text, all left-aligned: the file holds
    // the text's bytes, a \\par a paragraph and the header, nothing per character or per run.
    const QString longParagraph = QStringLiteral("Длинный абзац с ёлками. ").repeated(20);
    QString text;
    // Every third paragraph is the long one of 480 characters. The newline after the last adds an
    // empty block, so there are 2001.
    for (int i = 0; i < 2000; ++i)
        text += (i % 3 == 0 ? longParagraph : QStringLiteral("Короткая строка %1").arg(i)) + u'\n';
    QTextDocument doc;
    doc.setPlainText(text);
    const QByteArray rtf = RtfWriter::write(doc);
    // The text's size already counts one byte for each newline. Five more per block cover the
    // \par, and 200 are left for the header.
    QVERIFY2(rtf.size() <= text.size() + doc.blockCount() * 5 + 200,
             qPrintable(QString::number(rtf.size())));
    // Left is the default alignment, so no paragraph needs a reset.
    QCOMPARE(rtf.count("\\pard"), 0);
    const auto back = parseRtf(rtf);
    QVERIFY(back);
    QCOMPARE(back->toPlainText(), doc.toPlainText());
}

void RtfWriterTest::roundTripOfManyFontsAndColours()
{
    // Every run its own face and colour, faces and colours repeating, one paragraph in ten.
    constexpr int runCount = 6000;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (int i = 0; i < runCount; ++i) {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Шрифт %1").arg(i % 4000)});
        // As 3361 is odd, the 5000 products stay different in their low 24 bits, even where the
        // largest ones pass that range. fromRgb ignores the bits above.
        f.setForeground(QColor::fromRgb(static_cast<QRgb>(i % 5000 * 3361)));
        if (i % 10 == 0 && i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("слово%1 ").arg(i), f);
    }

    const QByteArray rtf = RtfWriter::write(doc);
    const auto back = parseRtf(rtf);
    QVERIFY(back);
    QCOMPARE(blockTexts(*back), blockTexts(doc));
    const auto expected = runs(doc);
    const auto actual = runs(*back);
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].format.fontFamilies().toStringList(),
                 expected[i].format.fontFamilies().toStringList());
        QCOMPARE(actual[i].format.foreground().color(), expected[i].format.foreground().color());
    }
    // Each face and each colour is in its table once.
    QCOMPARE(rtf.count("\\fnil"), 4001);
    QCOMPARE(rtf.count("\\red"), 5000);
    // Identical bytes also mean that the fonts and colours get the same numbers when the document
    // read back is written.
    QCOMPARE(RtfWriter::write(*back), rtf);
}

QTEST_MAIN(RtfWriterTest)
#include "tst_rtfwriter.moc"

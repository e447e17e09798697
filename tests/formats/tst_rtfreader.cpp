// Tests of RtfReader: text and code pages, destinations, formatting, hostile input.
#include "RtfTestUtil.h"
#include "formats/RtfReader.h"

#include <QColor>
#include <QFile>
#include <QTest>

using zl::RtfReader;
using zl::test::blockTexts;
using zl::test::parseRtf;
using zl::test::runs;

namespace {

// Returns the bytes of a file under ZL_TEST_DATA_DIR, or an empty array when it can't be opened.
// The callers check for empty first, so a missing fixture fails there and not as a parsing error.
// The macro must expand to a string literal, since it is joined to "/" at compile time.
QByteArray readFixture(const char* name)
{
    QFile file(QStringLiteral(ZL_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Most cases are table-driven: QTest calls a slot whose name ends in _data first, then runs the
// slot of the same name once for each row. Text, alignment and hostile input work that way. The
// other slots build or load one document and look at its runs, where a run is a stretch of text
// with one format. The slots share no state, so they can run alone or in any order.
class RtfReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void richEditSample();
    void notRtfLeavesDocumentAlone();
    void text_data();
    void text();
    void characterFormats();
    void formatScopeAndResets();
    void alignment_data();
    void alignment();
    void fontAndColourTables();
    void wordLikeDocument();
    void libreOfficeDocument();
    void hostile_data();
    void hostile();
    void nestingUpToTheLimitIsRead();
    void formatsBeyondTheDepthLimit();
};

void RtfReaderTest::richEditSample()
{
    // The six \'hh bytes are Cyrillic letters in code page 1251. The space after \fs24 only ends
    // the control word and doesn't reach the text.
    const auto doc = parseRtf(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans "
        "Serif;}}\\viewkind4\\uc1\\pard\\qc\\f0\\fs24 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}");
    QVERIFY(doc);
    // One block is expected although the text ends in \par: the final \par closes the paragraph
    // and doesn't open an empty one after it.
    QCOMPARE(blockTexts(*doc), QStringList{QStringLiteral("Привет")});
    QCOMPARE(doc->begin().blockFormat().alignment(), Qt::AlignHCenter);
    const auto r = runs(*doc);
    QCOMPARE(r.size(), size_t(1));
    QCOMPARE(r[0].format.fontFamilies().toStringList(),
             QStringList{QStringLiteral("MS Sans Serif")});
    // \fs counts half-points, so 24 gives 12 points.
    QCOMPARE(r[0].format.fontPointSize(), 12.0);
}

void RtfReaderTest::notRtfLeavesDocumentAlone()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("before"));
    // The signature has to be the very first bytes. Text before it, an empty input and even one
    // leading space are all refused.
    QVERIFY(!RtfReader::read("plain text {\\rtf1 x}", doc));
    QVERIFY(!RtfReader::read("", doc));
    QVERIFY(!RtfReader::read(" {\\rtf1 x}", doc));
    // Checked after all three refusals, so a read that changed the document before failing would
    // show up here.
    QCOMPARE(doc.toPlainText(), QStringLiteral("before"));

    // A successful read replaces what the document held: the result is "after", not "beforeafter".
    QVERIFY(RtfReader::read("{\\rtf1 after}", doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("after"));
}

// Each row gives RTF bytes and the expected text of each paragraph, in order. Formats are ignored
// here.
void RtfReaderTest::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("blocks");

    // Wraps a text in a one-entry list, for the many rows that expect a single paragraph.
    const auto one = [](const char16_t* text) {
        return QStringList{QString::fromUtf16(text)};
    };

    // Only the first space after a control word belongs to the word. The two spaces inside the
    // text are both kept.
    QTest::newRow("delimiting space") << QByteArray("{\\rtf1\\b Bold  two}") << one(u"Bold  two");
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 a\\\\b\\{c\\}}") << one(u"a\\b{c}");
    QTest::newRow("source line breaks ignored") << QByteArray("{\\rtf1 a\r\nb\nc}") << one(u"abc");
    // An unknown word goes together with its number, its minus sign and its delimiting space, so
    // only a, b and c remain.
    QTest::newRow("unknown words ignored")
        << QByteArray("{\\rtf1\\foo12 a\\bar-3 b\\baz c}") << one(u"abc");
    // Reading ends with the brace that closes the root group; neither the loose b nor the later
    // group adds text.
    QTest::newRow("text after root group") << QByteArray("{\\rtf1 a}b{c}") << one(u"a");

    // Code pages of \'hh: the document's, or the current font's charset.
    QTest::newRow("default 1252") << QByteArray("{\\rtf1\\ansi caf\\'e9}") << one(u"café");
    QTest::newRow("ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
        << one(u"Привет");
    // The same kind of escape is decoded by the font in force: 1251 under \f1, 1252 under \f0. The
    // space after \'f2 is text, because a hex escape has a fixed length and takes no delimiter.
    QTest::newRow("fcharset204 in a 1252 document")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial "
                      "Cyr;}}\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f0 caf\\'e9}")
        << one(u"Привет café");
    // \deff1 comes before the font table, so the default font's charset can only be looked up once
    // the table is read. Byte e0 is then the Cyrillic а of 1251, not the à of 1252.
    QTest::newRow("deff picks the charset")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\'e0}")
        << one(u"а");
    QTest::newRow("cp866") << QByteArray("{\\rtf1\\ansi\\ansicpg866 \\'8f\\'e0}") << one(u"Пр");
    // \cpg takes precedence over \fcharset: in KOI8-R the bytes f0 d2 are Пр, while charset 204
    // would turn them into рТ.
    QTest::newRow("koi8-r by cpg")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg20866\\fcharset204 K;}}\\f0\\'f0\\'d2}")
        << one(u"Пр");
    QTest::newRow("8-bit literal bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}") << one(u"Пр");
    // The second character is the byte 83 from a hex escape followed by a literal A, byte 41. Both
    // kinds of byte must go into one buffer before decoding, or the pair would be split.
    QTest::newRow("shift_jis pairs")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83A.}") << one(u"あア.");
    // Hex escapes, raw bytes, a source line break and a control byte alternate inside one word.
    // The line break and the byte 01 add nothing, and \b starts a new format before the
    // exclamation mark.
    QTest::newRow("literal and hex bytes in one run")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\xf0\\'e8\r\n\x01\\'e2\xe5\\'f2\\b \\'21}")
        << one(u"Привет!");
    // An escape with a single hex digit is dropped without taking the character after it. The
    // backslash of \'e8 still starts an escape, and the last brace still closes the group.
    QTest::newRow("half hex escape ends a run")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\\'f0\\'e\\'e8\\'f}") << one(u"При");
    // \'4 is dropped and the g stays as text; \' before zz has no hex digit at all, so both
    // letters stay.
    QTest::newRow("half hex escape dropped")
        << QByteArray("{\\rtf1 a\\'4gb\\'zz}") << one(u"agbzz");

    // \uN with \ucN skipping.
    QTest::newRow("unicode uc1") << QByteArray("{\\rtf1\\u1055?\\u1088?}") << one(u"Пр");
    QTest::newRow("unicode uc2 skips hex")
        << QByteArray("{\\rtf1\\uc2\\u1055\\'cf\\'cf x}") << one(u"П x");
    // With nothing to skip, the space after the number is still its delimiter, and the a is text.
    QTest::newRow("unicode uc0") << QByteArray("{\\rtf1\\uc0\\u1055 a}") << one(u"Пa");
    // The skipped item is the whole word \par with its space, so no new paragraph starts.
    QTest::newRow("skip counts a control word")
        << QByteArray("{\\rtf1\\uc1\\u1055\\par a}") << one(u"Пa");
    // One of the three characters to skip is found before the brace. The remaining count is
    // dropped with the group, so b isn't lost.
    QTest::newRow("skip ends at a group end")
        << QByteArray("{\\rtf1\\uc3{\\u1055?}b}") << one(u"Пb");
    QTest::newRow("uc scoped to its group")
        << QByteArray("{\\rtf1{\\uc0\\u1055}\\u1056?}") << one(u"ПР");
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << one(u"😀");

    // Paragraphs and breaks.
    QTest::newRow("par line tab") << QByteArray("{\\rtf1 a\\par b\\line c\\tab d}")
                                  << QStringList{QStringLiteral("a"),
                                                 QStringLiteral("b\u2028c\td")};
    QTest::newRow("last par ends the last paragraph") << QByteArray("{\\rtf1 a\\par}") << one(u"a");
    QTest::newRow("empty paragraphs kept")
        << QByteArray("{\\rtf1 a\\par\\par b\\par}")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    // A backslash right before a line break acts as \par, unlike the bare line breaks ignored
    // above.
    QTest::newRow("backslash newline")
        << QByteArray("{\\rtf1 a\\\nb}") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // \cell becomes a tab and \row ends the paragraph, so a row with two cells leaves a trailing
    // tab.
    QTest::newRow("cells and rows") << QByteArray("{\\rtf1\\trowd a\\cell b\\cell\\row c}")
                                    << QStringList{QStringLiteral("a\tb\t"), QStringLiteral("c")};
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\~}")
        << one(u"—–‘’“”•\u00A0");

    // Destinations without text.
    QTest::newRow("font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}a}") << one(u"a");
    // Here the entries aren't in groups of their own, and only the semicolon separates them.
    QTest::newRow("font table without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1 Times;}a}") << one(u"a");
    QTest::newRow("colour table") << QByteArray("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}a}")
                                  << one(u"a");
    QTest::newRow("stylesheet and info")
        << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author "
                      "A}}a}")
        << one(u"a");
    // \* marks a destination that may be ignored, so the unknown one goes with the group nested in
    // it.
    QTest::newRow("starred destinations")
        << QByteArray("{\\rtf1{\\*\\generator Gen;}{\\*\\unknown x{y}}a}") << one(u"a");
    QTest::newRow("picture hex") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}")
                                 << one(u"ab");
    // The whole object is left out, its \result included, whereas a field further down keeps its
    // \fldrslt.
    QTest::newRow("object") << QByteArray("{\\rtf1 a{\\object{\\*\\objdata 0102}{\\result b}}c}")
                            << one(u"ac");
    // After the delimiting space, exactly five bytes are data: three closing and two opening
    // braces. The next brace closes the picture, so counting braces inside the data would end the
    // document too early.
    QTest::newRow("bin data with braces")
        << QByteArray("{\\rtf1 a{\\pict\\bin5 }}}{{}b}") << one(u"ab");
    QTest::newRow("bin in text") << QByteArray("{\\rtf1 a\\bin3 xyzb}") << one(u"ab");
    QTest::newRow("field result kept")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
        << one(u"link");
    QTest::newRow("header and footnote")
        << QByteArray("{\\rtf1{\\header h}a{\\footnote f}b}") << one(u"ab");
}

void RtfReaderTest::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, blocks);
    const auto doc = parseRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(blockTexts(*doc), blocks);
}

// Each group changes one thing, and its end puts the format back. The loop can therefore check
// every property on every run and expect it only on the run named for it.
void RtfReaderTest::characterFormats()
{
    const auto doc = parseRtf(
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\f0\\fs20 plain {\\b bold}{\\i italic}{\\ul under}{\\strike strike}"
        "{\\f1\\fs31 times}{\\cf1 red}{\\highlight2 onblue}{\\cb1 onred}\\par}");
    QVERIFY(doc);
    const auto r = runs(*doc);
    // "plain " with its trailing space is the first run, followed by the eight groups. The indexes
    // 6 to 8 used below rely on this order.
    QCOMPARE(r.size(), size_t(9));

    for (const auto& run : r) {
        const auto& f = run.format;
        const bool times = run.text == QStringLiteral("times");
        QCOMPARE(f.fontFamilies().toStringList(),
                 QStringList{times ? QStringLiteral("Times New Roman") : QStringLiteral("Arial")});
        // An odd \fs must keep its half point: 31 gives 15.5.
        QCOMPARE(f.fontPointSize(), times ? 15.5 : 10.0);
        QCOMPARE(f.fontWeight() == QFont::Bold, run.text == QStringLiteral("bold"));
        QCOMPARE(f.fontItalic(), run.text == QStringLiteral("italic"));
        QCOMPARE(f.fontUnderline(), run.text == QStringLiteral("under"));
        QCOMPARE(f.fontStrikeOut(), run.text == QStringLiteral("strike"));
        QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush), run.text == QStringLiteral("red"));
        // \highlight and \cb both end up as the background brush.
        QCOMPARE(f.hasProperty(QTextFormat::BackgroundBrush),
                 run.text == QStringLiteral("onblue") || run.text == QStringLiteral("onred"));
    }
    // Colour numbers count from the empty entry before the first semicolon, which is 0. So 1 is
    // red and 2 is blue.
    QCOMPARE(r[6].format.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(r[7].format.background().color(), QColor(0, 0, 255));
    QCOMPARE(r[8].format.background().color(), QColor(255, 0, 0));
}

void RtfReaderTest::formatScopeAndResets()
{
    // A group restores the format; \b0, \ulnone and \plain switch off; equal formats form one run.
    const auto doc =
        parseRtf("{\\rtf1 a{\\b b{\\i c}d}e\\b f\\b0 g\\ul h\\ulnone i\\ul0\\i\\b\\strike"
                 " j\\plain k{\\b0 l}}");
    QVERIFY(doc);
    QStringList texts;
    QStringList attributes;
    // Each run is reduced to letters in the fixed order b, i, u, s, so the expected strings must
    // use that order, as in "bis".
    for (const auto& run : runs(*doc)) {
        texts << run.text;
        QString a;
        if (run.format.fontWeight() == QFont::Bold)
            a += u'b';
        if (run.format.fontItalic())
            a += u'i';
        if (run.format.fontUnderline())
            a += u'u';
        if (run.format.fontStrikeOut())
            a += u's';
        attributes << a;
    }
    // The last entry is "kl": \b0 where bold is already off must leave a format equal to the one
    // around it, or l would become a run of its own.
    QCOMPARE(texts, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                 QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"),
                                 QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i"),
                                 QStringLiteral("j"), QStringLiteral("kl")}));
    QCOMPARE(attributes, (QStringList{{},
                                      QStringLiteral("b"),
                                      QStringLiteral("bi"),
                                      QStringLiteral("b"),
                                      {},
                                      QStringLiteral("b"),
                                      {},
                                      QStringLiteral("u"),
                                      {},
                                      QStringLiteral("bis"),
                                      {}}));
}

void RtfReaderTest::alignment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QList<int>>("alignments");

    const int left = Qt::AlignLeft;
    const int centre = Qt::AlignHCenter;
    const int right = Qt::AlignRight;
    const int justify = Qt::AlignJustify;
    QTest::newRow("each kind") << QByteArray("{\\rtf1\\ql a\\par\\qc b\\par\\qr c\\par\\qj d\\par}")
                               << QList<int>{left, centre, right, justify};
    // Alignment carries over from one \par to the next until \pard resets it to left.
    QTest::newRow("kept until pard") << QByteArray("{\\rtf1\\qc a\\par b\\par\\pard c\\par}")
                                     << QList<int>{centre, centre, left};
    // The alignment that counts is the one in force when the paragraph ends: \qr after the a still
    // moves that paragraph, and b inherits it.
    QTest::newRow("set at the end of the paragraph")
        << QByteArray("{\\rtf1 a\\qr\\par b\\par\\pard c}") << QList<int>{right, right, left};
    QTest::newRow("last paragraph without par")
        << QByteArray("{\\rtf1 a\\par\\qc b}") << QList<int>{left, centre};
    // The group closes before the paragraph does, yet the paragraph stays centred.
    QTest::newRow("inside a group") << QByteArray("{\\rtf1{\\qc a}}") << QList<int>{centre};
    QTest::newRow("empty centred paragraph")
        << QByteArray("{\\rtf1\\qc\\par\\pard a\\par}") << QList<int>{centre, left};
}

void RtfReaderTest::alignment()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QList<int>, alignments);
    const auto doc = parseRtf(rtf);
    QVERIFY(doc);
    QList<int> actual;
    // Visits every block, empty ones included, and keeps only the horizontal bits. A block without
    // a set alignment reports left.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        actual << int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    QCOMPARE(actual, alignments);
}

void RtfReaderTest::fontAndColourTables()
{
    // Cyrillic font names in their charset, an inner \*\panose group, colour 0 and unknown
    // indexes as "auto", a font table after the text that uses it.
    const auto doc = parseRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset204{\\*\\panose 0203}"
                              "\\'c0\\'f0\\'e8\\'e0\\'eb;}{\\f7\\fnil Courier New;}}"
                              "{\\colortbl;\\red0\\green128\\blue0;}"
                              "a{\\f7 b}{\\f9 c}{\\cf0 d}{\\cf1 e}{\\cf5 f}}");
    QVERIFY(doc);
    const auto r = runs(*doc);
    QStringList families;
    QStringList colours;
    for (const auto& run : r) {
        // Lists one entry per character, so the expected lists don't depend on where the runs are
        // split. The unlisted \f9 has no family, which value(0) turns into an empty string.
        for (int i = 0; i < run.text.size(); ++i) {
            families << run.format.fontFamilies().toStringList().value(0);
            colours << (run.format.hasProperty(QTextFormat::ForegroundBrush)
                            ? run.format.foreground().color().name()
                            : QString());
        }
    }
    const QString arial = QStringLiteral("Ариал");
    QCOMPARE(families,
             (QStringList{arial, QStringLiteral("Courier New"), QString(), arial, arial, arial}));
    QCOMPARE(colours, (QStringList{{}, {}, {}, {}, QStringLiteral("#008000"), {}}));
}

void RtfReaderTest::wordLikeDocument()
{
    const QByteArray rtf = readFixture("word-like.rtf");
    QVERIFY(!rtf.isEmpty());
    const auto doc = parseRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(blockTexts(*doc),
             (QStringList{QStringLiteral("Глава первая"),
                          QStringLiteral("Быстрое чтение — навык, который развивают упражнениями."),
                          QStringLiteral("•\tСсылка: сайт"), QStringLiteral("Конец.")}));
    QCOMPARE(doc->begin().blockFormat().alignment(), Qt::AlignHCenter);
    const auto r = runs(*doc);
    QCOMPARE(r.front().format.fontWeight(), int(QFont::Bold));
    QCOMPARE(r.front().format.fontPointSize(), 16.0);
    QCOMPARE(r.front().format.fontFamilies().toStringList(),
             QStringList{QStringLiteral("Times New Roman")});
}

void RtfReaderTest::libreOfficeDocument()
{
    // sample.odt saved as RTF by LibreOffice: \uN with \'3f fallbacks, fonts with \*\falt.
    const QByteArray rtf = readFixture("libreoffice.rtf");
    QVERIFY(!rtf.isEmpty());
    const auto doc = parseRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(
        blockTexts(*doc),
        (QStringList{QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю."),
                     QStringLiteral("Второй абзац: «Зорколист» — проверка.")}));
    // The text sits in the "Preformatted Text" style: \f5 at 10 points.
    QCOMPARE(runs(*doc).front().format.fontPointSize(), 10.0);
    QCOMPARE(runs(*doc).front().format.fontFamilies().toStringList(),
             QStringList{QStringLiteral("Liberation Mono")});
}

// These rows hold broken, cut or oversized input. Every one begins with a valid header, so the
// reader has to accept it and keep whatever text can still be made out.
void RtfReaderTest::hostile_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Far more groups than a reader could follow by recursion without risking the stack; the text
    // at the bottom must still come out.
    const QByteArray deep = "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}');
    QTest::newRow("deep nesting") << deep << QStringLiteral("ab");
    QTest::newRow("text after deep nesting")
        << "{\\rtf1\\ansicpg1251 " + QByteArray(1000, '{') + "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2" +
               QByteArray(1000, '}') + "After}"
        << QStringLiteral("ПриветAfter");
    // Past the limit, destinations are still skipped as a whole: c and d vanish along with their
    // nested group, and the escaped brace doesn't close anything. The e and f outside them are
    // kept.
    QTest::newRow("destinations beyond the depth limit")
        << "{\\rtf1 a" + QByteArray(1200, '{') + "b{\\*\\x {c}\\}d}e{\\fonttbl{\\f0 F;}}f" +
               QByteArray(1200, '}') + "g}"
        << QStringLiteral("abefg");
    QTest::newRow("deep nesting in a skipped group")
        << "{\\rtf1 a{\\*\\x" + QByteArray(5000, '{') << QStringLiteral("a");
    QTest::newRow("unbalanced closing braces")
        << QByteArray("{\\rtf1 a}}}}b") << QStringLiteral("a");
    QTest::newRow("unclosed groups")
        << QByteArray("{\\rtf1 a{\\b b{\\i c") << QStringLiteral("abc");
    // A length larger than the remaining input uses up all of it, so xyz isn't text.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin2147483647 xyz}") << QStringLiteral("a");
    // A number with too many digits has to stay large. If it wrapped to a small or negative value,
    // xyz would appear.
    QTest::newRow("bin with many digits")
        << QByteArray("{\\rtf1 a\\bin99999999999999999999 xyz}") << QStringLiteral("a");
    // A negative length skips nothing, and the b after the delimiter is text.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    // Words of 32 and 33 letters, on both sides of a length limit, must vanish alike, together
    // with their space.
    QTest::newRow("control word of 32 letters")
        << "{\\rtf1 a\\" + QByteArray(32, 'x') + " b}" << QStringLiteral("ab");
    QTest::newRow("control word of 33 letters")
        << "{\\rtf1 a\\" + QByteArray(33, 'x') + " b}" << QStringLiteral("ab");
    // The parameter and delimiter of an over-long word are consumed with it, and the \par that
    // follows works as usual.
    QTest::newRow("over-long control word with a parameter")
        << "{\\rtf1 a\\" + QByteArray(5000, 'x') + "-12 b\\par c}" << QStringLiteral("ab\nc");
    QTest::newRow("over-long control word counts as one skipped token")
        << "{\\rtf1\\uc1 \\u1071\\" + QByteArray(40, 'x') + " b}" << QStringLiteral("Яb");
    QTest::newRow("very long control word")
        << "{\\rtf1 a\\" + QByteArray(1 << 20, 'x') << QStringLiteral("a");
    QTest::newRow("cut after backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("cut in hex") << QByteArray("{\\rtf1 a\\'c") << QStringLiteral("a");
    QTest::newRow("cut in a parameter") << QByteArray("{\\rtf1 a\\fs-1") << QStringLiteral("a");
    // An unclosed group with nothing but the signature is accepted and gives an empty document.
    QTest::newRow("only the header") << QByteArray("{\\rtf") << QString();
    // The explicit length of 16 is needed because the constructor would otherwise stop at the
    // first NUL. Both the raw NUL and the one written as \'00 are left out of the text.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 16) << QStringLiteral("abc");
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\uc2147483647\\fs2147483647\\f-2147483648\\cf99999999999 "
                      "\\u99999999999?a}")
        << QString(QChar(0xFFFF));
    QTest::newRow("huge font and colour indexes")
        << QByteArray("{\\rtf1{\\fonttbl{\\f2147483647 X;}}{\\colortbl;;;}"
                      "\\f2147483647\\cf2147483647\\highlight-1 a}")
        << QStringLiteral("a");
    QTest::newRow("unknown code page")
        << QByteArray("{\\rtf1\\ansicpg99999 \\'41}") << QStringLiteral("A");
    QTest::newRow("many colour entries")
        << "{\\rtf1{\\colortbl" + QByteArray(200000, ';') + "}a}" << QStringLiteral("a");
}

// Compares the plain text, in which paragraphs are separated by a newline, so a row with \par
// expects \n.
void RtfReaderTest::hostile()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto doc = parseRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(doc->toPlainText(), text);
}

void RtfReaderTest::formatsBeyondTheDepthLimit()
{
    // Formatting inside the over-deep groups applies to their text and ends with them.
    const int extra = 5;
    // The root group counts as one level, so this many more braces reach the limit exactly. The \i
    // group is the deepest within it, and the extra five lie beyond.
    const QByteArray open(RtfReader::kMaxGroupDepth - 1, '{');
    const QByteArray close(RtfReader::kMaxGroupDepth - 1, '}');
    // Bold is set inside the extra groups, so it covers c, d and e and ends with them. Italic was
    // set one level further out and lasts through f; g is back at the root with neither.
    const auto doc = parseRtf("{\\rtf1 a" + open + "\\i b" + QByteArray(extra, '{') +
                              "\\b c{\\ul d}e" + QByteArray(extra, '}') + "f" + close + "g}");
    QVERIFY(doc);
    QCOMPARE(doc->toPlainText(), QStringLiteral("abcdefg"));
    QString bold;
    QString italic;
    for (const zl::test::Run& run : runs(*doc)) {
        if (run.format.fontWeight() == QFont::Bold)
            bold += run.text;
        if (run.format.fontItalic())
            italic += run.text;
    }
    QCOMPARE(bold, QStringLiteral("cde"));
    QCOMPARE(italic, QStringLiteral("bcdef"));
}

// Together with the root, depth - 1 braces make exactly kMaxGroupDepth levels; the text before,
// inside and after them must all be there.
void RtfReaderTest::nestingUpToTheLimitIsRead()
{
    const int depth = RtfReader::kMaxGroupDepth;
    const QByteArray rtf =
        "{\\rtf1 a" + QByteArray(depth - 1, '{') + "b" + QByteArray(depth - 1, '}') + "c}";
    const auto doc = parseRtf(rtf);
    QVERIFY(doc);
    QCOMPARE(doc->toPlainText(), QStringLiteral("abc"));
}

// Supplies main(), which runs the slots. The .moc file has to be included below because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"

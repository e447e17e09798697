// Tests of EpubReader: content documents to paragraphs, the spine, notes, DRM and broken books.
#include "formats/EpubReader.h"
#include "support/BookFixtures.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTest>

using zl::BookControl;
using zl::EpubReader;
using zl::test::entityBombProlog;
using zl::test::epubBook;
using zl::test::makeZip;
using zl::test::oneLetterParagraphsEpub;
using zl::test::xhtml;

namespace {

// Checks EpubReader at two levels: readDocument turns the bytes of one content document into
// paragraphs, and read takes a whole zipped book through its container, package and spine. The
// books are built in memory, either by the epubBook fixture or entry by entry with makeZip when
// the package itself is under test. For entry-by-entry books kContainer names OPS/book.opf, so the
// output of package() has to be stored under that path and its hrefs count from OPS/. Whole-book
// cases mostly go through readError, which folds paragraphs and failure reason into one string to
// compare.
const QByteArray kContainer =
    "<?xml version=\"1.0\"?><container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
    "<rootfile full-path=\"OPS/book.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// A package in OPS/ with the manifest items (id, href) and the spine markup given.
QByteArray package(const QList<std::pair<QString, QString>>& items, const QString& spine)
{
    // Ids and hrefs go into the markup unescaped, so callers must pass text that is already valid
    // inside an XML attribute. An empty list gives an empty manifest, which the "empty spine" row
    // relies on.
    QString manifest;
    for (const auto& [id, href] : items)
        manifest += QStringLiteral("<item id=\"%1\" href=\"%2\" "
                                   "media-type=\"application/xhtml+xml\"/>")
                        .arg(id, href);
    // Both values go through one arg() call, which fills the markers in a single pass. With
    // chained calls a %2 inside an href would be taken for a marker of the template.
    return QStringLiteral("<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
                          "version=\"2.0\"><manifest>%1</manifest><spine>%2</spine></package>")
        .arg(manifest, spine)
        .toUtf8();
}

// The reading of `book`, or why it failed. The time limit is left well above the program's, so
// that a loaded machine or a sanitizer build meets the limit under test, not the clock.
QString readError(const QByteArray& book)
{
    QString error;
    BookControl control;
    // 55 seconds stays below the 60 seconds failures() allows, so a reading that runs into this
    // limit comes back with the reader's own reason, and the row fails on its text before the
    // clock is looked at.
    control.timeLimitMs = 55'000;
    const std::optional<QStringList> paragraphs = EpubReader::read(book, control, &error);
    // The prefix keeps a success from passing for a failure reason, and lets a row of
    // failures_data() demand that a book is read. Paragraphs "a" and "b" come back as "READ: a|b".
    return paragraphs ? QStringLiteral("READ: ") + paragraphs->join(u'|') : error;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table of rows over which the slot without the suffix is repeated.
class EpubReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void document_data();
    void document();
    void book();
    void spineOrderAndNonLinear();
    void failures_data();
    void failures();
    void fontObfuscationIsNoDrm();
    void packageFoundWithoutContainer();
};

void EpubReaderTest::document_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    // Text is hidden here by a display style, by a visibility style and by the hidden attribute,
    // and none of it may leak. The span sits inside a paragraph: the space before it must survive,
    // so "Абзац " and "два." join to "Абзац два.".
    QTest::newRow("blocks, head, scripts and hidden content")
        << xhtml(QStringLiteral("<h1>Глава <em>первая</em></h1><div><p>Абзац один.</p>"
                                "<p>Абзац <span style=\"display: none\">скрыто</span>два.</p>"
                                "</div><script>var x = 1;</script><div hidden=\"hidden\">нет"
                                "</div><p style=\"visibility:hidden\">нет</p>"
                                "<svg><title>рисунок</title></svg>"),
                 QStringLiteral("<style>p { color: red }</style><script>alert(1)</script>"))
        << QStringList{QStringLiteral("Глава первая"), QStringLiteral("Абзац один."),
                       QStringLiteral("Абзац два.")};
    // The first mark is known by its epub:type, the second is a bracketed number in a sup pointing
    // at a fragment. The link reading "3" leads to a whole chapter and stays, so a number alone is
    // not enough to drop a link. The aside stands before "Дальше." in the source but comes after
    // it in the result, and the two notes keep their order.
    QTest::newRow("note references go, footnotes follow the text")
        << xhtml(QStringLiteral(
               "<p>Слово<a epub:type=\"noteref\" href=\"#n1\">1</a>, ещё<sup><a "
               "href=\"notes.xhtml#n2\">[2]</a></sup> и <a href=\"ch2.xhtml\">ссылка</a> на "
               "главу <a href=\"ch3.xhtml\">3</a>.</p>"
               "<aside epub:type=\"footnote\" id=\"n1\"><p>Первая сноска.</p></aside>"
               "<p>Дальше.</p><div role=\"doc-endnote\">Вторая сноска.</div>"))
        << QStringList{QStringLiteral("Слово, ещё и ссылка на главу 3."), QStringLiteral("Дальше."),
                       QStringLiteral("Первая сноска."), QStringLiteral("Вторая сноска.")};
    // A br ends a paragraph just as a block does, and each list item and table cell becomes a
    // paragraph of its own rather than being glued to its neighbour.
    QTest::newRow("line breaks, lists and tables")
        << xhtml(QStringLiteral("<p>Строка один<br/>строка два</p><ul><li>пункт</li><li>ещё"
                                "</li></ul><table><tr><td>ячейка</td><td>вторая</td></tr>"
                                "</table>"))
        << QStringList{QStringLiteral("Строка один"), QStringLiteral("строка два"),
                       QStringLiteral("пункт"),       QStringLiteral("ещё"),
                       QStringLiteral("ячейка"),      QStringLiteral("вторая")};
    // An entity unknown to the table makes the document no XML: the HTML scan keeps it as text.
    QTest::newRow("undeclared HTML entities")
        << xhtml(QStringLiteral("<p>&laquo;Да&raquo;&nbsp;&mdash; сказал&hellip; &#x416;&#1046;"
                                "&amp;&unknown;</p>"))
        << QStringList{QStringLiteral("«Да»\u00A0— сказал… ЖЖ&&unknown;")};
    // Every oddity here breaks XML or could mislead a scan: a p opened inside an open p ends the
    // first one, the "</p>" inside the script string must not count as a tag, and </i> does not
    // close <b>. In "1 < 2" the sign stays text, as does the unknown &bogus;. The hidden div and
    // the comment add nothing and do not split the text around them, so the CDATA content joins
    // the last paragraph.
    QTest::newRow("HTML that is no XML")
        << QByteArray("<html><head><title>т</title><style>p{}</style></head><body>"
                      "<p>Первый<p class=x>Второй<br>третий &mdash; конец"
                      "<script>if (a<b) x = '</p>';</script><!-- комментарий -->"
                      "<P>Стоп <b>жирный</i> дальше</P>1 < 2 &amp; 3 &bogus; &#1046;"
                      "<div hidden>скрыто</div> <![CDATA[данные]]>")
        << QStringList{QStringLiteral("Первый"), QStringLiteral("Второй"),
                       QStringLiteral("третий — конец"), QStringLiteral("Стоп жирный дальше"),
                       QStringLiteral("1 < 2 & 3 &bogus; Ж данные")};
    QStringEncoder cp1251("windows-1251");
    // The Cyrillic letters are single bytes here and do not form valid UTF-8, so the expected text
    // appears only if the encoding in the XML declaration is obeyed. QByteArray() forces the
    // encoder's lazy result into the type of the column.
    QTest::newRow("declared windows-1251")
        << QByteArray(
               cp1251.encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                            "<html><body><p>Привет, мир</p></body></html>")))
        << QStringList{QStringLiteral("Привет, мир")};
    // The unclosed meta, br and p rule out XML, so the encoding has to be taken from the meta
    // element instead of a declaration.
    QTest::newRow("windows-1251 as HTML")
        << QByteArray(cp1251.encode(QStringLiteral(
               "<html><head><meta charset=\"windows-1251\"></head><body><p>Привет<br>мир"
               "</body></html>")))
        << QStringList{QStringLiteral("Привет"), QStringLiteral("мир")};
}

// Calls readDocument directly, so no archive, package or spine can influence these rows.
void EpubReaderTest::document()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(EpubReader::readDocument(bytes), expected);
}

void EpubReaderTest::book()
{
    // The footnote belongs to the third document, yet it is expected after the text of the fourth:
    // notes are held back to the end of the book, not of their chapter. The name with Cyrillic
    // letters and a space checks that such an entry is still found through the manifest.
    const QByteArray bytes =
        epubBook({{QStringLiteral("title.xhtml"), xhtml(QStringLiteral("<h1>Книга</h1>"))},
                  {QStringLiteral("глава 1.xhtml"), xhtml(QStringLiteral("<p>Первая глава.</p>"))},
                  {QStringLiteral("ch2.xhtml"),
                   xhtml(QStringLiteral("<p>Вторая<a epub:type=\"noteref\" href=\"#f\">1</a>.</p>"
                                        "<aside epub:type=\"footnote\" id=\"f\">Сноска.</aside>"))},
                  {QStringLiteral("ch3.xhtml"), xhtml(QStringLiteral("<p>Третья.</p>"))}});
    QString error;
    const std::optional<QStringList> paragraphs = EpubReader::read(bytes, BookControl(), &error);
    // On failure the macro leaves the function, so the dereference on the next line is reached
    // only with a value.
    QVERIFY2(paragraphs, qPrintable(error));
    QCOMPARE(*paragraphs, (QStringList{QStringLiteral("Книга"), QStringLiteral("Первая глава."),
                                       QStringLiteral("Вторая."), QStringLiteral("Третья."),
                                       QStringLiteral("Сноска.")}));
}

void EpubReaderTest::spineOrderAndNonLinear()
{
    // Each item tests one step from spine to entry. "text/a.xhtml" must find OPS/Text/A.xhtml
    // despite the case, "text/../b.xhtml" folds to OPS/b.xhtml, and "#top" is cut off.
    // "../../evil.xhtml" counted from OPS/ gives "../evil.xhtml", which does exist in the archive
    // but lies above its root and must be left out. A missing file and an idref without an item
    // are skipped without failing the book.
    const QByteArray bytes = makeZip(
        {{QStringLiteral("mimetype"), "application/epub+zip"},
         {QStringLiteral("META-INF/container.xml"), kContainer},
         {QStringLiteral("OPS/book.opf"),
          package({{QStringLiteral("a"), QStringLiteral("text/a.xhtml")},
                   {QStringLiteral("b"), QStringLiteral("text/../b.xhtml")},
                   {QStringLiteral("n"), QStringLiteral("notes.xhtml#top")},
                   {QStringLiteral("evil"), QStringLiteral("../../evil.xhtml")},
                   {QStringLiteral("gone"), QStringLiteral("missing.xhtml")}},
                  QStringLiteral("<itemref idref=\"n\" linear=\"no\"/><itemref idref=\"b\"/>"
                                 "<itemref idref=\"evil\"/><itemref idref=\"gone\"/>"
                                 "<itemref idref=\"nobody\"/><itemref idref=\"a\"/>"))},
         {QStringLiteral("OPS/Text/A.xhtml"), xhtml(QStringLiteral("<p>Глава А.</p>"))},
         {QStringLiteral("OPS/b.xhtml"), xhtml(QStringLiteral("<p>Глава Б.</p>"))},
         {QStringLiteral("OPS/notes.xhtml"), xhtml(QStringLiteral("<p>Примечание.</p>"))},
         {QStringLiteral("../evil.xhtml"), xhtml(QStringLiteral("<p>Чужое.</p>"))}});
    // The spine lists n, b, a among its usable entries; n is marked linear="no" and therefore
    // moves behind the linear ones.
    QCOMPARE(readError(bytes), QStringLiteral("READ: Глава Б.|Глава А.|Примечание."));
}

// The second column is a fragment that the result of readError must contain, not the whole
// message. Some rows name text of the book instead, since the right outcome for them is a
// successful reading.
void EpubReaderTest::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray chapter = xhtml(QStringLiteral("<p>Текст.</p>"));
    const QByteArray good = epubBook({{QStringLiteral("c.xhtml"), chapter}});
    // A zip ends with its end record, 22 bytes when there is no archive comment, and the directory
    // stands before it. Losing 40 bytes removes that record, without which the entries cannot be
    // located.
    QTest::newRow("truncated") << good.first(good.size() - 40) << QStringLiteral("повреждён");
    // The chapter is 500 bytes of noise, as an encrypted one would look. The reason must come from
    // encryption.xml, which names a content cipher for the chapter, and not from the unreadable
    // chapter.
    QTest::newRow("DRM") << epubBook(
                                {{QStringLiteral("c.xhtml"), QByteArray(500, '\x9c')}}, {},
                                {{QStringLiteral("META-INF/encryption.xml"),
                                  "<encryption xmlns=\"urn:oasis:names:tc:opendocument:"
                                  "xmlns:container\" xmlns:enc=\"http://www.w3.org/2001/04/"
                                  "xmlenc#\"><enc:EncryptedData><enc:EncryptionMethod "
                                  "Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"
                                  "<enc:CipherData><enc:CipherReference URI=\"OEBPS/c.xhtml\"/>"
                                  "</enc:CipherData></enc:EncryptedData></encryption>"}})
                         << QStringLiteral("защищена от копирования (DRM)");
    // Neither a container nor any package file is present. The lack of a container alone would not
    // be enough to fail, as packageFoundWithoutContainer() shows.
    QTest::newRow("no package") << makeZip({{QStringLiteral("mimetype"), "application/epub+zip"},
                                            {QStringLiteral("c.xhtml"), chapter}})
                                << QStringLiteral("нет описания содержимого");
    QTest::newRow("empty spine") << makeZip(
                                        {{QStringLiteral("META-INF/container.xml"), kContainer},
                                         {QStringLiteral("OPS/book.opf"), package({}, QString())}})
                                 << QStringLiteral("нет списка глав");
    QTest::newRow("broken package")
        << makeZip({{QStringLiteral("META-INF/container.xml"), kContainer},
                    {QStringLiteral("OPS/book.opf"), "<package><manifest>"}})
        << QStringLiteral("описание содержимого книги EPUB повреждено");
    // Eight MiB of one repeated byte deflate about a thousandfold, so this single entry is refused
    // by its ratio. The reason must be that and not the absence of text.
    QTest::newRow("chapter is a zip bomb")
        << epubBook({{QStringLiteral("c.xhtml"), QByteArray(8 * 1024 * 1024, ' ')}})
        << QStringLiteral("zip-бомбу");
    // The book is sound in every other respect: a reading without paragraphs counts as a failure,
    // never as an empty success.
    QTest::newRow("no text") << epubBook({{QStringLiteral("c.xhtml"), xhtml(QString())}})
                             << QStringLiteral("нет текста");
    // The divs are never closed, so the chapter is no XML either. Unlike the FB2 reader, which
    // refuses deep nesting, this one is expected to get through it and still deliver the
    // paragraph.
    QByteArray deep = "<html><body>";
    for (int i = 0; i < 200000; ++i)
        deep += "<div>";
    QTest::newRow("deep nesting") << epubBook(
                                         {{QStringLiteral("c.xhtml"), deep + "<p>глубоко</p>"}})
                                  << QStringLiteral("READ: глубоко");
    // A chapter with an entity bomb is not lost: the paragraph after it must still come out. No
    // failure reason contains that word, so the row passes only on a real reading.
    const QByteArray laughs =
        entityBombProlog("html") + "<html><body><p>&l10;</p><p>после</p></body></html>";
    QTest::newRow("billion laughs")
        << epubBook({{QStringLiteral("c.xhtml"), laughs}}) << QStringLiteral("после");
    // In the package the same bomb is fatal, and the reason has to name the entity substitutions.
    const QByteArray packageLaughs =
        entityBombProlog("package") + "<package><metadata>&l10;</metadata></package>";
    QTest::newRow("billion laughs in the package")
        << makeZip({{QStringLiteral("mimetype"), "application/epub+zip"},
                    {QStringLiteral("META-INF/container.xml"), kContainer},
                    {QStringLiteral("OPS/book.opf"), packageLaughs}})
        << QStringLiteral("подстановок");

    // Chapters just under the size where one entry's packing is checked: each passes alone,
    // together they unpack hundreds of times what the book packs.
    constexpr qsizetype chapterBytes = 4 * 1024 * 1024 - 1024;
    // Eight chapters of 4,193,280 bytes make 33,546,240 bytes unpacked, so only a check over the
    // whole book can catch them.
    QTest::newRow("chapters that unpack far more than the book")
        << oneLetterParagraphsEpub(8, chapterBytes) << QStringLiteral("zip-бомбу");
    // With three chapters, 12,579,840 bytes in all, the limit expected to stop the reading is the
    // number of paragraphs, not the packing ratio.
    QTest::newRow("a million one-letter paragraphs")
        << oneLetterParagraphsEpub(3, chapterBytes, true) << QStringLiteral("слишком много абзацев");
    // The same limit must hold on the HTML scan, which is a separate way to the paragraphs.
    QTest::newRow("a million one-letter paragraphs in HTML that is no XML")
        << oneLetterParagraphsEpub(3, chapterBytes, true, false)
        << QStringLiteral("слишком много абзацев");
}

void EpubReaderTest::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QElapsedTimer clock;
    clock.start();
    const QString error = readError(bytes);
    // When a book is read against expectation, the string holds its whole text, which may run to
    // megabytes, so the report is cut to 300 characters.
    QVERIFY2(error.contains(reason), qPrintable(error.left(300)));
    // Only a hang or a runaway expansion fails here; speed is the benchmarks' business, and a
    // loaded machine or a sanitizer build may take several times the usual.
    QVERIFY2(clock.elapsed() < 60'000, qPrintable(QString::number(clock.elapsed())));
}

void EpubReaderTest::fontObfuscationIsNoDrm()
{
    // Has the same structure as the DRM row of failures_data(), but the algorithm is the one for
    // embedded fonts and the reference points at a font. An encryption.xml by itself must
    // therefore not condemn a book.
    const QByteArray bytes =
        epubBook({{QStringLiteral("c.xhtml"), xhtml(QStringLiteral("<p>Текст.</p>"))}}, {},
                 {{QStringLiteral("META-INF/encryption.xml"),
                   "<encryption xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                   "<enc:EncryptionMethod Algorithm=\"http://www.idpf.org/2008/embedding\"/>"
                   "<enc:CipherData><enc:CipherReference URI=\"OEBPS/font.otf\"/></enc:CipherData>"
                   "</enc:EncryptedData></encryption>"}});
    QCOMPARE(readError(bytes), QStringLiteral("READ: Текст."));
}

void EpubReaderTest::packageFoundWithoutContainer()
{
    // No META-INF/container.xml is stored, so the reader has to find the package among the
    // entries. The href "a.xhtml" must still resolve against the folder of the package, to
    // OPS/a.xhtml.
    const QByteArray bytes =
        makeZip({{QStringLiteral("mimetype"), "application/epub+zip"},
                 {QStringLiteral("OPS/book.opf"),
                  package({{QStringLiteral("a"), QStringLiteral("a.xhtml")}},
                          QStringLiteral("<itemref idref=\"a\"/>"))},
                 {QStringLiteral("OPS/a.xhtml"), xhtml(QStringLiteral("<p>Найдено.</p>"))}});
    QCOMPARE(readError(bytes), QStringLiteral("READ: Найдено."));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(EpubReaderTest)
#include "tst_epubreader.moc"

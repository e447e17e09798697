// Tests of PdfReader: lines to paragraphs by geometry, and real PDFs written by QPdfWriter,
// an encrypted one, one without text, broken ones.
#include "formats/PdfReader.h"
#include "support/BookFixtures.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using zl::BookControl;
using zl::PdfReader;

namespace {

// A line of 12-point text with its baseline box; `right` tells how far it runs.
PdfReader::Line line(const QString& text, double left, double top, double right = 500)
{
    // Tops grow down the page and a line is 12 high. Rows set 15 apart therefore leave a gap of 3,
    // and the default right edge of 500 stands for a full line.
    return {text, left, top, right, top + 12};
}

// A PDF file from its objects (numbered from 1), with a cross-reference table.
QByteArray rawPdf(const QList<QByteArray>& objects, const QByteArray& trailer)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte position where "N 0 obj" starts,
        // as the cross-reference table requires.
        offsets << pdf.size();
        // Numbers follow the list order from 1, so "2 0 R" inside an object means the second item
        // of the list.
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list and not one of the objects, hence the size plus one
    // here and in the trailer. Each entry must be exactly 20 bytes long, counting the space before
    // the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The root is fixed as object 1, so callers must put the catalog first.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " +
           trailer + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Folds both outcomes into one string. A success gets the prefix READ, so a file that was read
// against expectation shows its text in the failure message and cannot pass for a reason.
QString readError(const QByteArray& pdf)
{
    QString error;
    const std::optional<QStringList> paragraphs = PdfReader::read(pdf, BookControl(), &error);
    return paragraphs ? QStringLiteral("READ: ") + paragraphs->join(u'|') : error;
}

} // namespace

// Tests the reader at two levels. paragraphs() gets lines with made-up coordinates and checks only
// how they are joined, so a broken rule shows without a PDF around it. The other slots pass whole
// files through read(): books made by the shared fixtures, and small files that rawPdf() builds by
// hand for structures a normal writer would not produce. The _data slots fill the tables for the
// slots named after them.
class PdfReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paragraphs_data();
    void paragraphs();
    void bookRoundTrip();
    void hyphensFollowTheOption();
    void failures_data();
    void failures();
    void cancel();
};

void PdfReaderTest::paragraphs_data()
{
    using Pages = std::vector<PdfReader::Page>;
    QTest::addColumn<Pages>("pages");
    QTest::addColumn<bool>("removeHyphens");
    QTest::addColumn<QStringList>("expected");

    // Two signs start a paragraph here. A first line at 80 against 60 is indented, as in the first
    // and last lines. A line that ends at 150 while its neighbours reach 500 closes its paragraph,
    // so the fourth line starts a new one although it has no indent.
    QTest::newRow("indent and short last line")
        << Pages{{line(QStringLiteral("Первый абзац идёт"), 80, 100),
                  line(QStringLiteral("и продолжается"), 60, 115),
                  line(QStringLiteral("до конца."), 60, 130, 150),
                  line(QStringLiteral("Второй без отступа"), 60, 145),
                  line(QStringLiteral("после короткой строки."), 60, 160, 300),
                  line(QStringLiteral("Третий с отступом"), 80, 175)}}
        << false
        << QStringList{QStringLiteral("Первый абзац идёт и продолжается до конца."),
                       QStringLiteral("Второй без отступа после короткой строки."),
                       QStringLiteral("Третий с отступом")};
    // Right edges from 430 to 500 are ordinary raggedness and must not end a paragraph. The step
    // from 145 to 175 is twice the usual 15 and does.
    QTest::newRow("ragged lines stay together, a gap parts")
        << Pages{{line(QStringLiteral("строка один"), 60, 100, 470),
                  line(QStringLiteral("строка два"), 60, 115, 500),
                  line(QStringLiteral("строка три,"), 60, 130, 430),
                  line(QStringLiteral("конец."), 60, 145, 480),
                  line(QStringLiteral("После промежутка"), 60, 175, 500)}}
        << false
        << QStringList{QStringLiteral("строка один строка два строка три, конец."),
                       QStringLiteral("После промежутка")};
    // The lines with only a number, at the top or bottom, vanish from the result. The heading is
    // centred on 300 and stays by itself. The last text line of the first page is full and the
    // next page starts without an indent, so the paragraph goes on across the break.
    QTest::newRow("centred heading, page numbers, paragraph across pages")
        << Pages{{line(QStringLiteral("12"), 290, 40, 302),
                  line(QStringLiteral("Глава 1"), 260, 100, 340),
                  line(QStringLiteral("Абзац начинается"), 80, 130),
                  line(QStringLiteral("и доходит до края"), 60, 145),
                  line(QStringLiteral("– 12 –"), 280, 800, 320)},
                 {line(QStringLiteral("страницы и идёт дальше."), 60, 100, 250),
                  line(QStringLiteral("Новый абзац."), 80, 115, 200),
                  line(QStringLiteral("13"), 290, 800, 302)}}
        << false
        << QStringList{QStringLiteral("Глава 1"),
                       QStringLiteral("Абзац начинается и доходит до края страницы и идёт "
                                      "дальше."),
                       QStringLiteral("Новый абзац.")};
    // One set of lines for two rows, with four kinds of line end: a hyphen before a small letter,
    // a hyphen before a capital, a soft hyphen, and a dash after a space.
    const Pages hyphenated{{line(QStringLiteral("Слово пере-"), 80, 100),
                            line(QStringLiteral("носится, Москва-"), 60, 115),
                            line(QStringLiteral("Река, мяг\u00AD"), 60, 130),
                            line(QStringLiteral("кий знак и тире -"), 60, 145),
                            line(QStringLiteral("вот."), 60, 160, 100)}};
    // Only the first hyphen goes, giving one word. The capital in the next line keeps its hyphen,
    // since a double name may be split there, and the dash stays too.
    QTest::newRow("hyphens removed")
        << hyphenated << true
        << QStringList{
               QStringLiteral("Слово переносится, Москва- Река, мягкий знак и тире - вот.")};
    // The option covers visible hyphens. The soft hyphen disappears and its word is joined in this
    // case as well.
    QTest::newRow("hyphens kept")
        << hyphenated << false
        << QStringList{
               QStringLiteral("Слово пере- носится, Москва- Река, мягкий знак и тире - вот.")};
    // A line of spaces and a page without lines must not leave empty paragraphs behind.
    QTest::newRow("ligatures are not touched here, blank lines are")
        << Pages{{line(QStringLiteral("  "), 60, 100), line(QStringLiteral("Текст"), 60, 115)}, {}}
        << false << QStringList{QStringLiteral("Текст")};
}

void PdfReaderTest::paragraphs()
{
    QFETCH(std::vector<PdfReader::Page>, pages);
    QFETCH(bool, removeHyphens);
    QFETCH(QStringList, expected);
    QCOMPARE(PdfReader::paragraphs(pages, removeHyphens), expected);
}

void PdfReaderTest::bookRoundTrip()
{
    QStringList book{QStringLiteral("Глава первая")};
    book += zl::test::russianParagraphs(12000);
    const QByteArray pdf = zl::test::pdfBook(zl::test::bookPages(book));
    QVERIFY(PdfReader::looksLikePdf(pdf));
    QString error;
    const std::optional<QStringList> paragraphs = PdfReader::read(pdf, BookControl(), &error);
    QVERIFY2(paragraphs, qPrintable(error));
    // The whole list must come back equal: the heading stays apart and no paragraph is split,
    // merged or lost on the way through the PDF.
    QCOMPARE(*paragraphs, book);
}

void PdfReaderTest::hyphensFollowTheOption()
{
    // The second line holds the single character U+FB01. Reading a file turns it into the two
    // letters "fi", whatever the option says.
    const QByteArray pdf = zl::test::pdfBook(
        {{{QStringLiteral("Длинная первая строка этого абзаца, где слово пере-"), QPointF(80, 100)},
          {QStringLiteral("носится дальше, а эф\uFB01 лигатура."), QPointF(60, 115)}}});
    for (const bool remove : {true, false}) {
        // A fresh control for each pass, so that nothing but the option differs between them.
        BookControl control;
        control.removeHyphens = remove;
        QString error;
        const std::optional<QStringList> paragraphs = PdfReader::read(pdf, control, &error);
        QVERIFY2(paragraphs, qPrintable(error));
        const QString start = QStringLiteral("Длинная первая строка этого абзаца, где слово ");
        QCOMPARE(
            *paragraphs,
            QStringList{start + (remove ? QStringLiteral("переносится дальше, а эфfi лигатура.")
                                        : QStringLiteral("пере- носится дальше, а эфfi "
                                                         "лигатура."))});
    }
}

void PdfReaderTest::failures_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QString>("reason");

    // The page has no content stream, so it is valid but holds no text. In the lists below the
    // catalog is object 1, the page tree 2 and the page 3.
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const QByteArray pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    const QByteArray catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    // 64 hex digits make the 32 bytes that /O and /U have in revision 2 of the standard
    // encryption.
    const QByteArray key32 = "<" + QByteArray(64, 'A') + ">";
    // The encryption dictionary is object 4, and the extra trailer entries point to it.
    QTest::newRow("password") << rawPdf({catalog, pages, page,
                                         "<< /Filter /Standard /V 1 /R 2 /O " + key32 + " /U " +
                                             key32 + " /P -4 >>"},
                                        "/Encrypt 4 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
                                        "<0123456789ABCDEF0123456789ABCDEF>]")
                              << QStringLiteral("защищён паролем");
    QTest::newRow("no text layer")
        << rawPdf({catalog, pages, page}, {}) << QStringLiteral("нет текстового слоя");
    // Node 2 lists itself among its children, so a reader that followed the links blindly would
    // never finish.
    QTest::newRow("page tree loop")
        << rawPdf({catalog, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>", page}, {})
        << QStringLiteral("PDF-файл");
    QTest::newRow("garbage after the header")
        << QByteArray("%PDF-1.4\n\x01\x02 garbage") << QStringLiteral("повреждён");
    const QByteArray real = zl::test::pdfBook({{{QStringLiteral("Текст"), QPointF(60, 100)}}});
    // Half of the file is cut off, and with it the cross-reference data, which stands at the end
    // of a PDF.
    QTest::newRow("truncated") << real.first(real.size() / 2) << QStringLiteral("");
    QTest::newRow("not a PDF") << QByteArray("plain text") << QStringLiteral("это не PDF-файл");
}

void PdfReaderTest::failures()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QString, reason);
    QElapsedTimer clock;
    clock.start();
    const QString error = readError(pdf);
    // A truncated file may still give its first pages; anything else must fail with a reason.
    if (!reason.isEmpty())
        QVERIFY2(!error.startsWith(QStringLiteral("READ")) && error.contains(reason),
                 qPrintable(error));
    // Only a hang or a runaway expansion fails here; speed is the benchmarks' business, and a
    // loaded machine or a sanitizer build may take several times the usual.
    QVERIFY2(clock.elapsed() < 60'000, qPrintable(QString::number(clock.elapsed())));
}

void PdfReaderTest::cancel()
{
    const QByteArray pdf =
        zl::test::pdfBook(zl::test::bookPages(zl::test::russianParagraphs(8000)));
    // The control keeps only the address, so the flag must live until read() returns.
    std::atomic_bool cancel = false;
    BookControl control;
    control.cancel = &cancel;
    QList<int> reported;
    // Cancels from inside the first report, which makes the moment of the cancel the same on every
    // run.
    control.progress = [&](int percent) {
        reported << percent;
        cancel = true;
    };
    QString error;
    QVERIFY(!PdfReader::read(pdf, control, &error));
    QCOMPARE(error, QStringLiteral("загрузка отменена"));
    // The first report is 0, and none may follow once the flag is set.
    QCOMPARE(reported, QList<int>{0});
}

// Drawing text into a PDF needs fonts, and so a GUI application object.
QTEST_MAIN(PdfReaderTest)
#include "tst_pdfreader.moc"

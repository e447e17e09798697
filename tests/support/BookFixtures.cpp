// BookFixtures: libzip for the archives, QPdfWriter for the PDFs.
#include "support/BookFixtures.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdint>
#include <zip.h>

namespace zl::test {

// Builds books in memory for tests: each archive or PDF is written to a file in a temporary
// folder, read back as bytes, and the folder goes away with the function. The EPUB builders first
// collect a list of entries and then pass it to the zip step, while the FB2 and XHTML builders
// only fill text templates. Page layout is separate from PDF drawing, so laid-out pages can be
// checked or changed before they are drawn. Failures are not reported by exceptions or messages:
// an empty byte array means the file could not be made or read.
QByteArray makeZip(const ZipEntries& entries, bool store)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.zip"));
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the bytes with the caller, and libzip reads them only in
        // zip_close, so `entries` must stay alive and unchanged until then.
        zip_source_t* source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // A successful add hands the source to the archive; after a failed one it is still ours to
        // free. Without an overwrite flag a repeated name fails here, so the first entry of that
        // name stays and the later one is skipped.
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        if (store)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The archive is written out here, not while entries are added. A failed close leaves the
    // handle open, so it has to be discarded to free it.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    // libzip writes no file for an archive without entries, so an empty list ends in a failed open
    // and an empty result.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fb2Book(const QString& body, const QString& extra)
{
    // Passing both texts to one arg() call fills the markers in a single pass, so a percent sign
    // with a digit inside `body` is not taken for a marker.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
                          "xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
                          "<description><title-info><genre>prose</genre><author><first-name>Имя"
                          "</first-name></author><book-title>Описание</book-title><lang>ru</lang>"
                          "</title-info></description>\n"
                          "<body>%1</body>%2\n"
                          "<binary id=\"cover.jpg\" "
                          "content-type=\"image/jpeg\">/9j/4AAQSkZJRgABAQ==</binary>\n"
                          "</FictionBook>\n")
        .arg(body, extra)
        .toUtf8();
}

QByteArray xhtml(const QString& body, const QString& head)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                          "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
                          "<head><title>Заголовок окна</title>%1</head>\n"
                          "<body>%2</body></html>\n")
        .arg(head, body)
        .toUtf8();
}

namespace {

// The entries of an EPUB as epubBook lays them out, before they are zipped.
ZipEntries epubEntries(const ZipEntries& chapters, const QString& spineExtra,
                       const ZipEntries& moreEntries)
{
    QString manifest;
    QString spine;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // Only the link in the manifest is escaped; the archive entry keeps its space. A chapter
        // "a b.xhtml" is listed as "a%20b.xhtml" and stored as "OEBPS/a b.xhtml".
        QString href = chapters[i].first;
        href.replace(u' ', QStringLiteral("%20"));
        // The number goes in before the name: the "%20" of an escaped name would look like a
        // marker to a later arg() call.
        manifest += QStringLiteral("<item id=\"c%1\" href=\"%2\" "
                                   "media-type=\"application/xhtml+xml\"/>\n")
                        .arg(i)
                        .arg(href);
        // The id built from the index ties the spine to the manifest item above, so reading order
        // is the order of `chapters`.
        spine += QStringLiteral("<itemref idref=\"c%1\"/>\n").arg(i);
    }
    const QString opf =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">\n"
                       "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                       "<dc:title>Книга</dc:title></metadata>\n"
                       "<manifest>%1<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
                       "</manifest>\n<spine>%2%3</spine>\n</package>\n")
            .arg(manifest, spine, spineExtra);
    const QByteArray container =
        "<?xml version=\"1.0\"?>\n"
        "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
        "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
        "media-type=\"application/oebps-package+xml\"/></rootfiles></container>\n";
    // The EPUB container format wants "mimetype" as the first entry, and makeZip keeps the list's
    // order, so nothing may be put before it.
    ZipEntries entries = {
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"), container},
        {QStringLiteral("OEBPS/content.opf"), opf.toUtf8()},
        {QStringLiteral("OEBPS/style.css"), "p { text-indent: 1em }"},
    };
    for (const auto& [name, bytes] : chapters)
        entries.append({QStringLiteral("OEBPS/") + name, bytes});
    entries += moreEntries;
    return entries;
}

} // namespace

QByteArray epubBook(const ZipEntries& chapters, const QString& spineExtra,
                    const ZipEntries& moreEntries)
{
    return makeZip(epubEntries(chapters, spineExtra, moreEntries));
}

QByteArray oneLetterParagraphsEpub(int chapters, qsizetype chapterBytes, bool store,
                                   bool wellFormed)
{
    const QByteArray paragraph = wellFormed ? QByteArray("<p>а</p>") : QByteArray("<p>а");
    QByteArray body;
    body.reserve(chapterBytes);
    // Stops before the paragraph that would pass the limit; the wrapper markup is not counted. A
    // closed paragraph takes 9 bytes, as the Cyrillic letter takes two, so a limit of 100 gives 11
    // paragraphs and 99 bytes.
    while (body.size() + paragraph.size() <= chapterBytes)
        body += paragraph;
    const QByteArray document = wellFormed ? xhtml(QString::fromUtf8(body))
                                           : "<html><body>" + body + "</body></html>";
    ZipEntries entries;
    for (int i = 0; i < chapters; ++i)
        entries.append({QStringLiteral("c%1.xhtml").arg(i), document}); // shared, not copied
    return makeZip(epubEntries(entries, {}, {}), store);
}

QByteArray pdfBook(const QList<PdfPage>& pages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration,
        // which completes the PDF before it is read below.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point, and with no margins the origin is the
        // page corner, so PdfLine positions can be used unchanged.
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(12);
        painter.setFont(font);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The writer begins with a page of its own, so a new one is needed only between pages.
            // An empty list therefore gives one blank page.
            if (i > 0)
                writer.newPage();
            for (const PdfLine& line : pages[i])
                painter.drawText(line.at, line.text);
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<PdfPage> bookPages(const QStringList& paragraphs, int lineChars)
{
    constexpr double kLeft = 60;
    constexpr double kTop = 70;
    constexpr double kLineStep = 15;
    constexpr int kLinesPerPage = 48;
    // Starting with one page lets put() use back() at once; with no paragraphs the result is a
    // single page holding just its number.
    QList<PdfPage> pages(1);
    int lineOnPage = 0;
    const auto put = [&](const QString& text, double indent) {
        // The page is changed only when another line arrives, so a full last page leaves no empty
        // one behind. The 48th line lies at 70 + 15 * 47 = 775, above the page number at 800.
        if (lineOnPage == kLinesPerPage) {
            pages.append(PdfPage());
            lineOnPage = 0;
        }
        pages.back().append({text, QPointF(kLeft + indent, kTop + kLineStep * lineOnPage)});
        ++lineOnPage;
    };
    const auto numberPages = [&] {
        for (qsizetype i = 0; i < pages.size(); ++i)
            pages[i].append({QString::number(i + 1), QPointF(290, 800)});
    };
    for (const QString& paragraph : paragraphs) {
        QString line;
        bool first = true;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // The 1 stands for the joining space: with `lineChars` 7, "abc" and "def" share a
            // line, but "abc" and "defg" do not. A word longer than the limit is not split and
            // gets a line to itself.
            if (!line.isEmpty() && line.size() + 1 + word.size() > lineChars) {
                put(line, first ? 20 : 0);
                first = false;
                line.clear();
            }
            line += line.isEmpty() ? word : u' ' + word;
        }
        // Puts the last, unfinished line; a paragraph of nothing but spaces has none and takes no
        // room.
        if (!line.isEmpty())
            put(line, first ? 20 : 0);
    }
    // Numbers are added after the layout, so they don't count towards the lines of a page and come
    // last in each page's list.
    numberPages();
    return pages;
}

QByteArray entityBombProlog(const QByteArray& root)
{
    QByteArray prolog = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY l0 \"ха\">";
    // Each entity names the one before it ten times, so l1 stands for 10 copies of l0 and l2 for
    // 100. The text itself grows by just one short declaration per level.
    for (int i = 1; i <= 10; ++i)
        prolog += QStringLiteral("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;"
                                 "&l%2;\">")
                      .arg(i)
                      .arg(i - 1)
                      .toLatin1();
    return prolog + "]>";
}

QStringList russianParagraphs(qsizetype chars)
{
    static const QStringList words =
        QStringLiteral("глаз схватывает слово целиком и строка за строкой текст становится "
                       "понятнее чтение ускоряется когда внимание не отвлекается на "
                       "проговаривание ёмкие фразы запоминаются лучше длинных книга журнал "
                       "статья письмо всё читается быстрее после недели упражнений")
            .split(u' ');
    QStringList paragraphs;
    QString paragraph;
    // The fixed seed makes the text the same on every run, so results can be compared.
    std::uint32_t seed = 2024;
    qsizetype size = 0;
    int inSentence = 0;
    int inParagraph = 0;
    while (size < chars) {
        // Unsigned arithmetic wraps at 32 bits by definition. The word is picked from the higher
        // bits because the low bits of such a generator repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        QString word = words.at(qsizetype((seed >> 8) % std::uint32_t(words.size())));
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        if (++inSentence == 11) {
            word += u'.';
            inSentence = 0;
        }
        paragraph += paragraph.isEmpty() ? word : u' ' + word;
        size += word.size() + 1;
        // Sixty words are five sentences of 11 and five words more, so the paragraph breaks off
        // inside a sentence. The full stop is added here and the sentence count restarts, so that
        // the next paragraph opens with a capital.
        if (++inParagraph == 60) {
            if (!paragraph.endsWith(u'.'))
                paragraph += u'.';
            paragraphs << paragraph;
            paragraph.clear();
            inParagraph = 0;
            inSentence = 0;
        }
    }
    if (!paragraph.isEmpty())
        paragraphs << paragraph + u'.';
    return paragraphs;
}

} // namespace zl::test

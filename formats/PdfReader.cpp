// PdfReader: Poppler's words per page grouped into lines, lines into paragraphs by geometry.
#include "formats/PdfReader.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <poppler-qt6.h>

namespace zl {

namespace {

// Turns the bytes of a PDF into plain paragraphs. read() has Poppler list the words of the pages,
// glues them into lines with bounding boxes, and hands the pages to paragraphs(), which measures
// each page's line height and margins and decides from them where a paragraph starts. The helpers
// clean up the text: ligatures, page numbers, words cut at a line end. The guard is asked before
// each page and from inside Poppler's extraction, and a stop discards what was gathered. This
// constant caps the gathered text, counted in UTF-16 units.
constexpr qsizetype kMaxBookChars = 128LL * 1024 * 1024;

// Poppler hands the closure back untouched; it holds the address of the BookGuard on read()'s
// stack, which outlives the textList() call that uses it.
bool shouldAbort(const QVariant& closure)
{
    return reinterpret_cast<BookGuard*>(closure.value<quintptr>())->stop();
}

// The error handler is shared by the whole process, so it is set once even when several threads
// read files.
void quietPoppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    });
}

QString plainLigatures(QString text)
{
    static const std::pair<char16_t, const char16_t*> ligatures[] = {
        {0xFB00, u"ff"},  {0xFB01, u"fi"}, {0xFB02, u"fl"}, {0xFB03, u"ffi"},
        {0xFB04, u"ffl"}, {0xFB05, u"st"}, {0xFB06, u"st"},
    };
    // The scan spares ordinary text the seven replacements. The first hit replaces every kind at
    // once, and the break is needed because replace() changes the string being walked.
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) {
            for (const auto& [from, to] : ligatures)
                text.replace(QChar(from), QString::fromUtf16(to));
            break;
        }
    }
    return text;
}

// Accepts one to five digits, bare or between dashes: "– 12 –" loses its dashes and spaces and
// leaves "12". A line of dashes alone ends up empty and is no number.
bool isPageNumber(QStringView text)
{
    text = text.trimmed();
    while (!text.isEmpty() &&
           (text.front() == u'-' || text.front() == u'–' || text.front() == u' '))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u'-' || text.back() == u'–' || text.back() == u' '))
        text.chop(1);
    if (text.isEmpty() || text.size() > 5)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Takes its own copy because nth_element reorders it. For an even count the upper middle wins: 10,
// 12, 14, 16 gives 14.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Appends `line` to the paragraph, mending a word cut at the line end.
void joinLine(QString& paragraph, const QString& line, bool removeHyphens)
{
    if (paragraph.isEmpty()) {
        paragraph = line;
        return;
    }
    const QChar last = paragraph.back();
    const bool wordGoesOn = !line.isEmpty() && line.front().isLetter() && !line.front().isUpper();
    const bool letterBefore = paragraph.size() > 1 && paragraph.at(paragraph.size() - 2).isLetter();
    // A soft hyphen marks nothing but a possible break, so it goes whatever `removeHyphens` says.
    if (last == QChar(0x00AD)) {
        paragraph.chop(1);
        paragraph += line;
        return;
    }
    // A hyphen is dropped just between a letter and a following letter that is not upper case:
    // "exam-" and "ple" give "example", while "Jean-" and "Paul" become "Jean- Paul".
    if ((last == u'-' || last == QChar(0x2010)) && letterBefore && wordGoesOn && removeHyphens) {
        paragraph.chop(1);
        paragraph += line;
        return;
    }
    paragraph += u' ';
    paragraph += line;
}

struct PageShape {
    double lineHeight = 0;
    double left = 0;
    double right = 0;
};

PageShape shapeOf(const PdfReader::Page& page)
{
    PageShape shape;
    std::vector<double> heights;
    std::vector<double> lefts;
    for (const PdfReader::Line& line : page) {
        heights.push_back(line.bottom - line.top);
        lefts.push_back(std::round(line.left));
        shape.right = std::max(shape.right, line.right);
    }
    // At least 1, so that the thresholds scaled from it do not shrink to zero on flat boxes.
    shape.lineHeight = std::max(median(heights), 1.0);
    // The body text's margin: the most common left edge.
    std::sort(lefts.begin(), lefts.end());
    int best = 0;
    // Sorted edges within 1.5 points of a group's first one count together: 50, 50, 51, 70 gives a
    // group of three and a left margin of 50. On a tie the leftmost group stays.
    for (size_t i = 0; i < lefts.size();) {
        size_t j = i;
        while (j < lefts.size() && lefts[j] - lefts[i] <= 1.5)
            ++j;
        if (int(j - i) > best) {
            best = int(j - i);
            shape.left = lefts[i];
        }
        i = j;
    }
    return shape;
}

} // namespace

QStringList PdfReader::paragraphs(const std::vector<Page>& pages, bool removeHyphens)
{
    QStringList out;
    QString paragraph;
    // Kept across pages, so a sentence cut by a page break goes on in the same paragraph.
    bool lastLineShort = true;
    for (const Page& rawPage : pages) {
        Page page;
        for (qsizetype i = 0; i < qsizetype(rawPage.size()); ++i) {
            const Line& line = rawPage[size_t(i)];
            // Measured on the page as read, blank lines included; a number inside the page is kept
            // as text.
            const bool edge = i == 0 || i == qsizetype(rawPage.size()) - 1;
            if (!line.text.trimmed().isEmpty() && !(edge && isPageNumber(line.text)))
                page.push_back(line);
        }
        if (page.empty())
            continue;
        const PageShape shape = shapeOf(page);
        const double indent = 0.8 * shape.lineHeight;
        // A line ends a paragraph when it stops well before the margin: by a quarter of the
        // column; on a page without first-line indents also by a few characters after a
        // sentence's end (there a ragged line is the only sign).
        const double width = std::max(shape.right - shape.left, 1.0);
        // An indented line counts as evidence just when it also runs close to the right edge, so a
        // centred heading does not make the page look indented.
        const bool usesIndents = std::any_of(page.begin(), page.end(), [&](const Line& line) {
            return line.left > shape.left + indent && line.right > shape.right - 0.25 * width;
        });
        const auto isShort = [&](const Line& line) {
            const double missing = shape.right - line.right;
            if (missing > 0.25 * width)
                return true;
            const QString text = line.text.trimmed();
            const bool sentenceEnd =
                !text.isEmpty() && QStringView(u".!?…:»\"").contains(text.back());
            return !usesIndents && sentenceEnd && missing > 2.5 * shape.lineHeight;
        };
        for (size_t i = 0; i < page.size(); ++i) {
            const Line& line = page[i];
            const bool indented = line.left > shape.left + indent;
            bool starts = indented || lastLineShort;
            if (i > 0) {
                const Line& previous = page[i - 1];
                const double gap = line.top - previous.bottom;
                // A strongly negative gap means the text jumped back up the page, as at the top of
                // a next column.
                starts = starts || gap > 0.7 * shape.lineHeight || gap < -2 * shape.lineHeight;
            }
            if (starts && !paragraph.isEmpty()) {
                out << paragraph;
                paragraph.clear();
            }
            // Trimmed, because a trailing space would hide the hyphen joinLine() looks for.
            joinLine(paragraph, line.text.trimmed(), removeHyphens);
            lastLineShort = isShort(line);
        }
    }
    if (!paragraph.isEmpty())
        out << paragraph;
    return out;
}

std::optional<QStringList> PdfReader::read(const QByteArray& bytes, const BookControl& control,
                                           QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<QStringList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    quietPoppler();
    BookGuard guard(control);
    if (!looksLikePdf(bytes))
        return fail(QCoreApplication::translate("Formats", "это не PDF-файл"));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return fail(QCoreApplication::translate("Formats", "PDF-файл повреждён"));
    // A document that needs a password still loads, so the lock has its own check after the null
    // check.
    if (document->isLocked())
        return fail(QCoreApplication::translate("Formats", "PDF-файл защищён паролем"));
    const int count = document->numPages();
    if (count <= 0)
        return fail(
            QCoreApplication::translate("Formats", "PDF-файл повреждён: в нём нет страниц"));
    std::vector<Page> pages;
    pages.reserve(size_t(std::max(count, 0)));
    qsizetype chars = 0;
    for (int index = 0; index < count; ++index) {
        if (guard.stop(index, count))
            return fail(guard.error());
        const std::unique_ptr<Poppler::Page> page(document->page(index));
        if (!page)
            continue;
        const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList(
            Poppler::Page::Rotate0, shouldAbort, QVariant::fromValue(quintptr(&guard)));
        // An aborted extraction may return part of the words, so the guard is asked again before
        // they are used.
        if (guard.stopped())
            return fail(guard.error());
        Page lines;
        Line line;
        bool open = false;
        for (const std::unique_ptr<Poppler::TextBox>& word : words) {
            const QRectF box = word->boundingBox();
            // The first word sets the box; starting from zeros would pull the left and top edges
            // to the page corner.
            if (!open) {
                line = Line{QString(), box.left(), box.top(), box.right(), box.bottom()};
                open = true;
            }
            line.text += word->text();
            if (word->hasSpaceAfter())
                line.text += u' ';
            line.left = std::min(line.left, box.left());
            line.top = std::min(line.top, box.top());
            line.right = std::max(line.right, box.right());
            line.bottom = std::max(line.bottom, box.bottom());
            // A word without a successor closes the line.
            if (!word->nextWord()) {
                chars += line.text.size();
                line.text = plainLigatures(std::move(line.text));
                lines.push_back(std::move(line));
                open = false;
            }
        }
        if (open)
            lines.push_back(std::move(line));
        pages.push_back(std::move(lines));
        if (chars > kMaxBookChars)
            return fail(QCoreApplication::translate("Formats", "текст книги слишком велик"));
    }
    QStringList out = paragraphs(pages, control.removeHyphens);
    if (out.isEmpty())
        return fail(QCoreApplication::translate("Formats",
                                                "в PDF-файле нет текстового слоя (похоже, это "
                                                "отсканированные страницы)"));
    return out;
}

} // namespace zl

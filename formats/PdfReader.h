// PdfReader: the text layer of a PDF as plain paragraphs, through Poppler.
#pragma once

#include "formats/BookControl.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

namespace zl {

class PdfReader {
public:
    // One line of a page as Poppler gives it, in reading order, with its box in points.
    struct Line {
        QString text;
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };
    using Page = std::vector<Line>;

    // The pages' text in reading order, lines joined into paragraphs (see `paragraphs`).
    // Nothing on a failure (not a PDF, broken, locked by a password, no text layer at all),
    // with a Russian reason in `error`.
    static std::optional<QStringList> read(const QByteArray& bytes, const BookControl& control,
                                           QString* error);

    static bool looksLikePdf(QByteArrayView head)
    {
        return head.first(qMin<qsizetype>(head.size(), 1024)).indexOf("%PDF-") >= 0;
    }

    // Lines to paragraphs. A new paragraph starts after a vertical gap, at an indented line or
    // after a line that ends well short of the right margin (by a quarter of the column, or by a
    // few characters after a sentence's end); a paragraph goes on across a page
    // break unless the page's last line was short or the next page's first line is indented.
    // A line that holds only a page number at the top or bottom of a page is dropped. A word
    // cut by a soft hyphen is joined; one cut by a hyphen is joined without it when
    // `removeHyphens`, else the halves stay two words.
    static QStringList paragraphs(const std::vector<Page>& pages, bool removeHyphens);
};

} // namespace zl

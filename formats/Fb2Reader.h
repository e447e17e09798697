// Fb2Reader: the text of a FictionBook (FB2) book as plain paragraphs.
#pragma once

#include "formats/BookControl.h"

#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace zl {

class Fb2Reader {
public:
    // The paragraphs of the book's bodies in document order: titles, subtitles, epigraphs,
    // verses, citations and table cells each as paragraphs of their own, inline markup dropped,
    // note marks inside sentences dropped, the notes bodies after the main text; the
    // description and the binary sections (images) are skipped unread. The encoding is the
    // one the XML declares. Nothing on a failure, with a Russian reason in `error`.
    static std::optional<QStringList> read(QByteArrayView bytes, const BookControl& control,
                                           QString* error);

    // The bytes start like a FictionBook document (its root element within the first bytes).
    static bool looksLikeFb2(QByteArrayView head);
};

} // namespace zl

// BookReader: tells books (FB2, zipped FB2, EPUB, PDF) by their content and reads their text.
#pragma once

#include "formats/BookControl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zl {

enum class BookFormat { None, Fb2, ZippedFb2, Epub, Pdf };

class BookReader {
public:
    // The format by content: PDF and FictionBook by their first bytes, a zip archive by what it
    // holds (an EPUB's marks, or an FB2 file). A zip without a book (a .docx, an .odt) and any
    // other file are None. When the content says nothing, the extension of `path` (".fb2",
    // ".fbz", ".epub", ".pdf", ".zip") still names a format, so such a file gets that reader's
    // reason why it cannot be read.
    static BookFormat detect(const QByteArray& bytes, const QString& path = QString());

    // The paragraphs of a book of `format`; nothing on a failure, with the whole Russian
    // message for the user in `error`.
    static std::optional<QStringList> read(const QByteArray& bytes, BookFormat format,
                                           const BookControl& control, QString* error);

    // The first bytes that `detect` needs to rule out a book without the rest of the file.
    static constexpr qsizetype kHeadBytes = 4096;
    // The head of a file can start a book (PDF, zip or FictionBook marks).
    static bool mayBeBook(QByteArrayView head);
};

} // namespace zl

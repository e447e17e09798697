// EpubReader: the text of an EPUB 2 or 3 book as plain paragraphs.
#pragma once

#include "formats/BookControl.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace zl {

class ZipArchive;

class EpubReader {
public:
    // META-INF/container.xml leads to the package document, whose spine gives the order of the
    // content documents; each becomes paragraphs (block elements break them; scripts, styles,
    // the head and hidden elements are dropped, note references inside sentences too). Footnote
    // asides and the documents the spine marks non-linear follow the main text. A content
    // document that is no well-formed XML is read by a lenient HTML scan instead. Nothing on a
    // failure (broken archive, no package, DRM), with a Russian reason in `error`.
    static std::optional<QStringList> read(ZipArchive& archive, const BookControl& control,
                                           QString* error);
    static std::optional<QStringList> read(const QByteArray& bytes, const BookControl& control,
                                           QString* error);

    // The archive has the marks of an EPUB: the "mimetype" entry or META-INF/container.xml.
    static bool looksLikeEpub(ZipArchive& archive);

    // The paragraphs of one (X)HTML content document, notes appended; for tests and fuzzing.
    static QStringList readDocument(const QByteArray& bytes);
};

} // namespace zl

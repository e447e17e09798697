// BookEngine: the book readers that need the PDF and zip libraries, behind a table of functions,
// so that the program can load them from a module when a book first needs them.
#pragma once

#include "formats/BookControl.h"
#include "formats/BookReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zl {

struct BookEngine {
    // What a zip archive holds: Epub, ZippedFb2, or None for an archive without a book; nothing
    // when the bytes do not open as an archive.
    std::optional<BookFormat> (*archiveFormat)(const QByteArray& bytes);
    // The paragraphs of a PDF, EPUB or zipped book; nothing with the reason in `reason`. A zipped
    // book found to be an EPUB turns `format` into Epub.
    std::optional<QStringList> (*read)(const QByteArray& bytes, BookFormat* format,
                                       const BookControl& control, QString* reason);
};

// The readers linked in.
const BookEngine& directBookEngine();

// The readers this program uses: linked in, or loaded from the books module on the first call;
// null when the module cannot be loaded.
const BookEngine* bookEngine();

// Where the books module may lie; the first folder that has it is taken.
void setBookModuleFolders(const QStringList& folders);

} // namespace zl

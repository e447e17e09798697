// TextFileLoader: loads a text file of any supported kind into a QTextDocument.
#pragma once

#include "formats/BookControl.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

class QTextDocument;

namespace zl {

class DocumentConverter;

class TextFileLoader {
public:
    // Books by their content, whatever their name: FB2 (also zipped), EPUB and PDF through
    // BookReader, one paragraph per block, steered by `control`. Other files by the extension
    // (from the last dot of the file name, ASCII case-insensitive): ".txt" is read directly (as
    // RTF when it starts with "{\rtf"), ".rtf" with RtfReader, ".htm" and ".html" as HTML,
    // anything else through `converter`. A file that cannot be opened fails before any reader.
    // A plain text goes into `out` a slice at a time, for memory. On failure `out` is left as it
    // was (empty when a plain text failed or was cancelled half-way) and `error` (may be null)
    // gets the reason;
    // `viaConverter` (may be null) tells whether the converter was asked. `control.cancel` stops
    // any kind of load, the converter's included.
    static bool load(const QString& path, DocumentConverter& converter, QTextDocument& out,
                     QString* error, const BookControl& control = {}, bool* viaConverter = nullptr);

    // A plain text file (".txt" by name, neither a book nor RTF by its head) loaded as load()
    // loads it; nothing, with `out` untouched, when load() would take another way.
    static std::optional<bool> loadPlain(const QString& path, QTextDocument& out, QString* error,
                                         const BookControl& control = {});

    // Each tab of `doc` becomes one space in place, so the text keeps its formatting.
    static void replaceTabs(QTextDocument& doc);

    // RTF when the bytes are RTF, decoded plain text otherwise. Nothing can fail, so it always
    // returns true.
    static bool loadRichOrPlain(QByteArrayView bytes, QTextDocument& out);
    // The file at `path` as loadRichOrPlain() reads its bytes. An RTF file is mapped, and the
    // pages the reader is past are let go as it goes, so that the bytes are not held beside the
    // text they become. False, with `out` untouched, when the file cannot be opened.
    static bool loadRichOrPlainFile(const QString& path, QTextDocument& out);

    // Plain text as the editor takes it: CR LF and CR become LF, one final line break is dropped
    // (it ends the last line, it does not start a new one) and NUL becomes U+FFFD.
    static QString editorText(QString text);

    // The extension from the last dot of the last path component, upper-cased ASCII, with the dot;
    // empty when the name has no dot.
    static QString extension(const QString& path);
};

// Shorthands for the two entry points.
inline bool loadTextFile(const QString& path, DocumentConverter& converter, QTextDocument& out,
                         QString* error)
{
    return TextFileLoader::load(path, converter, out, error);
}

inline bool loadRichOrPlain(QByteArrayView bytes, QTextDocument& out)
{
    return TextFileLoader::loadRichOrPlain(bytes, out);
}

} // namespace zl

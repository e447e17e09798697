// TextSources: the rules of the editor's text sources: where the text dialogs open, the question
// before a very large file, what a load asks for, the editor's lines as a save writes them, and
// what the clipboard offers.
#pragma once

#include "ui/panels/FileLoadJob.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextDocument;

namespace zl {

class DocumentConverter;

class TextSources {
public:
    // Texts larger than this, in bytes, are loaded only after the user confirms.
    static constexpr qint64 LargeTextSize = 50LL * 1024 * 1024;

    // Where the text dialogs open: the last text folder, else the fallback folder, if either
    // exists; empty otherwise.
    static QString dialogFolder(const QString& textDir, const QString& fallbackDir);
    // The question to ask before loading `path`, for a file larger than LargeTextSize; none for
    // any other.
    static std::optional<QString> largeFileQuestion(const QString& path);
    static FileLoadJob::Request loadRequest(const QString& path, DocumentConverter* converter,
                                            bool removeHyphens);

    // The lines of `document`: paragraphs, split at forced line breaks; `wrapped` (the editor is
    // shown) splits them further into their screen lines.
    static QStringList linesAsShown(const QTextDocument& document, bool wrapped);
    // Writes the lines, each ended by CR LF, in UTF-8; all or nothing: a failed save leaves an
    // existing file as it was.
    static bool saveLines(const QString& path, const QStringList& lines);

    // The clipboard's text is worth loading: it holds more than blanks and control characters.
    static bool clipboardOffersText(const QString& clipboardText);
};

} // namespace zl

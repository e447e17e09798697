// RtfWriter: writes a QTextDocument as RTF that RtfReader reads back unchanged.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace zl {

class RtfWriter {
public:
    // Text, paragraphs and their alignment, font face and size, bold, italic, underline,
    // strike-out, text and background colours. Characters of Windows-1251 are written as their
    // bytes under \ansicpg1251 (one byte each, as Windows-1251 readers take them), all others as
    // \uN.
    static QByteArray write(const QTextDocument& document);
};

} // namespace zl

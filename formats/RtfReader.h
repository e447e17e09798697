// RtfReader: reads rich text format into a QTextDocument; hostile input ends the text early.
#pragma once

#include <QByteArrayView>

class QTextDocument;

namespace zl {

class RtfReader {
public:
    // Groups nested deeper than this end the text.
    static constexpr int kMaxGroupDepth = 1000;
    // A control word with more letters than this ends the text.
    static constexpr int kMaxControlWordLength = 32;

    // True when the bytes start with "{\rtf".
    static bool isRtf(QByteArrayView bytes);

    // Replaces the document's content with the text of `rtf`. Returns false and leaves the
    // document untouched when the bytes are not RTF. Malformed input (unbalanced braces, a cut
    // file, nesting too deep, an over-long control word) keeps what was read before the fault.
    static bool read(QByteArrayView rtf, QTextDocument& document);
};

} // namespace zl

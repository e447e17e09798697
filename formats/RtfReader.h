// RtfReader: reads rich text format into a QTextDocument; hostile input is read as far as it goes.
#pragma once

#include <QByteArrayView>

#include <functional>

class QTextDocument;

namespace zl {

class RtfReader {
public:
    // Groups nested deeper than this get no state of their own; their text belongs to the
    // innermost group within the limit.
    static constexpr int kMaxGroupDepth = 1000;
    // A control word with more letters than this is skipped as an unknown one.
    static constexpr int kMaxControlWordLength = 32;

    // True when the bytes start with "{\rtf".
    static bool isRtf(QByteArrayView bytes);

    // Replaces the document's content with the text of `rtf`. Returns false and leaves the
    // document untouched when the bytes are not RTF. Malformed input (unbalanced braces, a cut
    // file) keeps what was read before the fault; nesting too deep and over-long control words
    // do not stop the reading.
    static bool read(QByteArrayView rtf, QTextDocument& document);
    // As read(), telling `readPast` now and then how many leading bytes of `rtf` it will not
    // look at again, so that the caller can let their memory go.
    static bool read(QByteArrayView rtf, QTextDocument& document,
                     const std::function<void(qsizetype)>& readPast);
};

} // namespace zl

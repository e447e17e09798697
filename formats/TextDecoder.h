// TextDecoder: turns the bytes of a text file into a QString (BOM, UTF-8 or a Cyrillic code page).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace zl {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1251, Koi8R, Cp866 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hadBom = false;
    // Some bytes were not valid in the chosen encoding and became U+FFFD.
    bool hadErrors = false;
};

class TextDecoder {
public:
    // BOM first, then UTF-8 (valid, or with a few bad bytes among many multi-byte characters),
    // otherwise the best of Windows-1251, KOI8-R and CP866.
    // NUL bytes are kept as U+0000; nothing is ever dropped.
    static DecodedText decode(QByteArrayView bytes);

    // Picks among Windows-1251, KOI8-R and CP866; Windows-1251 when the input is short or unclear.
    static TextEncoding detectCyrillic(QByteArrayView bytes);

    // Decodes with a known encoding; a BOM in the bytes is kept as a character.
    static QString decodeAs(QByteArrayView bytes, TextEncoding encoding, bool* hadErrors = nullptr);

    // The encoding a byte-order mark at the start of `bytes` names, with the mark's length in
    // `length`; nothing (and 0) without one.
    static std::optional<TextEncoding> byteOrderMark(QByteArrayView bytes, qsizetype* length);

    // The name Qt's QStringDecoder knows the encoding by.
    static const char* encodingName(TextEncoding encoding);

    // How many of `bytes` end on a whole character, so that a text decoded slice by slice with
    // decodeAs() comes out as it does whole.
    static qsizetype wholeCharacters(QByteArrayView bytes, TextEncoding encoding);
};

struct Utf8Scan;

// Chooses the encoding of a text that arrives in slices as decode() chooses it for the whole,
// holding only the head of the text.
class TextSniffer {
public:
    TextSniffer();
    ~TextSniffer();
    TextSniffer(const TextSniffer&) = delete;
    TextSniffer& operator=(const TextSniffer&) = delete;

    void feed(QByteArrayView slice);
    // After the last slice: the encoding, and in `bomBytes` the length of its byte-order mark
    // (0 without one), which decode() leaves out of the text.
    TextEncoding finish(qsizetype* bomBytes);

private:
    QByteArray head_;
    QByteArray carry_; // a sequence cut by the end of the last slice
    std::unique_ptr<Utf8Scan> scan_;
};

} // namespace zl

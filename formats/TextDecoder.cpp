// TextDecoder: BOM and UTF-8 checks, Cyrillic code page detection, decoding through Qt.
#include "formats/TextDecoder.h"

#include <QStringDecoder>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <uchardet/uchardet.h>

namespace zl {

struct Utf8Scan {
    qsizetype multibyte = 0; // well-formed sequences of two to four bytes
    qsizetype invalid = 0;   // bytes that start no well-formed sequence
    bool truncatedTail = false;
};

namespace {

constexpr std::array kCyrillic{TextEncoding::Windows1251, TextEncoding::Koi8R, TextEncoding::Cp866};

// Bytes that are not UTF-8 still leave a text UTF-8 when well-formed multi-byte sequences outnumber
// them this many times. Russian text in a single-byte code page has far more bytes that start no
// sequence than bytes that happen to form one (even CP866, whose letters often look like
// three-byte sequences, stays below one in two).
constexpr qsizetype kUtf8Dominance = 4;
// Detection looks at the head of large inputs only.
constexpr qsizetype kScoreWindow = 256 * 1024;
constexpr qsizetype kCharsetWindow = 64 * 1024;
// Fewer bytes above 0x7F than this and the text is too short to tell.
constexpr int kMinHighBytes = 4;
// Another code page must beat Windows-1251 by this many nats.
constexpr double kMinMargin = 3.0;
constexpr double kCharsetBonus = 3.0;
constexpr double kCaseFlipPenalty = -5.0;
constexpr double kCapitalRunPenalty = -0.5;
constexpr double kPunctuationScore = -4.5;
constexpr double kOtherScore = -8.0;

// Adds `bytes` to `scan`; returns how many were taken. Unless `final`, a sequence cut by the end
// of `bytes` is left for the next part, so that parts scan as their whole does.
qsizetype scanUtf8Part(Utf8Scan& scan, QByteArrayView bytes, bool final)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        }
        if (len == 0) {
            ++scan.invalid;
            ++i;
            continue;
        }
        int good = 1;
        while (good < len && i + good < n) {
            const unsigned char t = p[i + good];
            const bool ok = good == 1 ? (t >= lo && t <= hi) : (t >= 0x80 && t <= 0xBF);
            if (!ok)
                break;
            ++good;
        }
        if (good == len) {
            ++scan.multibyte;
            i += len;
        } else if (i + good == n) {
            if (!final)
                return i;
            scan.truncatedTail = true;
            i = n;
        } else {
            ++scan.invalid;
            ++i;
        }
    }
    return i;
}

// Valid UTF-8, or UTF-8 with a cut last character, or UTF-8 with a few bad bytes.
bool takenAsUtf8(const Utf8Scan& scan)
{
    const bool valid = scan.invalid == 0 && (!scan.truncatedTail || scan.multibyte > 0);
    const bool mostlyValid = scan.invalid > 0 && scan.multibyte >= kUtf8Dominance * scan.invalid;
    return valid || mostlyValid;
}

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    scanUtf8Part(scan, bytes, true);
    return scan;
}

struct Bom {
    const char* bytes;
    TextEncoding encoding;
};
constexpr Bom kBoms[] = {{"\xEF\xBB\xBF", TextEncoding::Utf8},
                         {"\xFF\xFE", TextEncoding::Utf16LE},
                         {"\xFE\xFF", TextEncoding::Utf16BE}};

// Relative frequencies of Russian letters а..я (ё after я), per thousand.
constexpr std::array<double, 33> kLetterFrequency{
    80.1, 15.9, 45.4, 17.0,  29.8, 84.5, 9.4,  16.5, 73.5, 12.1, 34.9,
    44.0, 32.1, 67.0, 109.7, 28.1, 47.3, 54.7, 62.6, 26.2, 2.6,  9.7,
    4.8,  14.4, 7.3,  3.6,   0.4,  19.0, 17.4, 3.2,  6.4,  20.1, 0.4};

enum class CharKind : unsigned char { Lower, Upper, Punctuation, Other };

struct ByteClass {
    CharKind kind = CharKind::Other;
    double score = kOtherScore;
};

using ScoreTable = std::array<ByteClass, 128>;

double letterScore(char16_t lower)
{
    const int index = lower == u'ё' ? 32 : lower - u'а';
    return std::log(kLetterFrequency[static_cast<size_t>(index)] / 1000.0);
}

ByteClass classify(char16_t ch)
{
    if (ch >= u'а' && ch <= u'я')
        return {CharKind::Lower, letterScore(ch)};
    if (ch == u'ё')
        return {CharKind::Lower, letterScore(ch)};
    if (ch >= u'А' && ch <= u'Я')
        return {CharKind::Upper, letterScore(static_cast<char16_t>(ch + (u'а' - u'А')))};
    if (ch == u'Ё')
        return {CharKind::Upper, letterScore(u'ё')};
    static constexpr char16_t punctuation[] = u"«»—–…№“”„’‘\u00A0";
    for (const char16_t p : punctuation) {
        if (p != 0 && p == ch)
            return {CharKind::Punctuation, kPunctuationScore};
    }
    return {};
}

const ScoreTable& scoreTable(TextEncoding encoding)
{
    static const std::array<ScoreTable, kCyrillic.size()> tables = [] {
        std::array<ScoreTable, kCyrillic.size()> result{};
        for (size_t e = 0; e < kCyrillic.size(); ++e) {
            QByteArray high(128, '\0');
            for (int b = 0; b < 128; ++b)
                high[b] = static_cast<char>(0x80 + b);
            QStringDecoder decoder(TextDecoder::encodingName(kCyrillic[e]));
            const QString chars = decoder.decode(high);
            for (int b = 0; b < 128 && b < chars.size(); ++b)
                result[e][static_cast<size_t>(b)] = classify(chars.at(b).unicode());
        }
        return result;
    }();
    for (size_t e = 0; e < kCyrillic.size(); ++e) {
        if (kCyrillic[e] == encoding)
            return tables[e];
    }
    return tables[0];
}

// Log-likelihood of the bytes read as Russian text in `encoding`; a capital letter right after a
// small one (what a wrong code page makes of most words) costs extra.
double scoreAs(QByteArrayView bytes, TextEncoding encoding)
{
    const ScoreTable& table = scoreTable(encoding);
    double score = 0;
    bool previousLower = false;
    bool previousUpper = false;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            previousLower = c >= 'a' && c <= 'z';
            previousUpper = c >= 'A' && c <= 'Z';
            continue;
        }
        const ByteClass& cls = table[c - 0x80];
        score += cls.score;
        if (cls.kind == CharKind::Upper && previousLower)
            score += kCaseFlipPenalty;
        else if (cls.kind == CharKind::Upper && previousUpper)
            score += kCapitalRunPenalty;
        previousLower = cls.kind == CharKind::Lower;
        previousUpper = cls.kind == CharKind::Upper;
    }
    return score;
}

std::optional<TextEncoding> uchardetGuess(QByteArrayView bytes)
{
    uchardet_t detector = uchardet_new();
    if (!detector)
        return std::nullopt;
    std::optional<TextEncoding> result;
    if (uchardet_handle_data(detector, bytes.data(), static_cast<size_t>(bytes.size())) == 0) {
        uchardet_data_end(detector);
        const QByteArray name = QByteArray(uchardet_get_charset(detector)).toUpper();
        if (name == "WINDOWS-1251" || name == "CP1251")
            result = TextEncoding::Windows1251;
        else if (name == "KOI8-R")
            result = TextEncoding::Koi8R;
        else if (name == "IBM866" || name == "CP866")
            result = TextEncoding::Cp866;
    }
    uchardet_delete(detector);
    return result;
}

} // namespace

const char* TextDecoder::encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    case TextEncoding::Windows1251:
        return "windows-1251";
    case TextEncoding::Koi8R:
        return "KOI8-R";
    case TextEncoding::Cp866:
        return "IBM866";
    }
    return "UTF-8";
}

QString TextDecoder::decodeAs(QByteArrayView bytes, TextEncoding encoding, bool* hadErrors)
{
    // Qt drops a leading BOM unless told to keep it; a BOM after the one already taken is text.
    const auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder;
    switch (encoding) {
    case TextEncoding::Utf8:
        decoder = QStringDecoder(QStringConverter::Utf8, flags);
        break;
    case TextEncoding::Utf16LE:
        decoder = QStringDecoder(QStringConverter::Utf16LE, flags);
        break;
    case TextEncoding::Utf16BE:
        decoder = QStringDecoder(QStringConverter::Utf16BE, flags);
        break;
    default:
        decoder = QStringDecoder(encodingName(encoding), flags);
        break;
    }
    if (!decoder.isValid()) {
        // Without ICU only Latin-1 is left; better than losing the text.
        if (hadErrors)
            *hadErrors = true;
        return QString::fromLatin1(bytes);
    }
    QString text = decoder.decode(bytes);
    if (hadErrors) {
        // Qt replaces a lone last byte of UTF-16 without reporting it.
        const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
        *hadErrors = decoder.hasError() || (utf16 && bytes.size() % 2 != 0);
    }
    return text;
}

TextEncoding TextDecoder::detectCyrillic(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(qMin(bytes.size(), kScoreWindow));
    int highBytes = 0;
    for (const char ch : head) {
        if (static_cast<unsigned char>(ch) >= 0x80 && ++highBytes >= kMinHighBytes)
            break;
    }
    if (highBytes < kMinHighBytes)
        return TextEncoding::Windows1251;

    const std::optional<TextEncoding> guess =
        uchardetGuess(head.first(qMin(head.size(), kCharsetWindow)));
    std::array<double, kCyrillic.size()> scores{};
    for (size_t e = 0; e < kCyrillic.size(); ++e) {
        scores[e] = scoreAs(head, kCyrillic[e]);
        if (guess == kCyrillic[e])
            scores[e] += kCharsetBonus;
    }
    size_t best = 0;
    for (size_t e = 1; e < kCyrillic.size(); ++e) {
        if (scores[e] > scores[best])
            best = e;
    }
    if (best != 0 && scores[best] - scores[0] < kMinMargin)
        return TextEncoding::Windows1251;
    return kCyrillic[best];
}

DecodedText TextDecoder::decode(QByteArrayView bytes)
{
    DecodedText result;
    const auto startsWith = [&](const char* prefix) {
        const auto len = static_cast<qsizetype>(std::strlen(prefix));
        return bytes.size() >= len && std::memcmp(bytes.data(), prefix, size_t(len)) == 0;
    };
    for (const Bom& bom : kBoms) {
        if (startsWith(bom.bytes)) {
            result.encoding = bom.encoding;
            result.hadBom = true;
            result.text = decodeAs(bytes.sliced(static_cast<qsizetype>(std::strlen(bom.bytes))),
                                   bom.encoding, &result.hadErrors);
            return result;
        }
    }

    const bool utf8 = takenAsUtf8(scanUtf8(bytes));
    result.encoding = utf8 ? TextEncoding::Utf8 : detectCyrillic(bytes);
    result.text = decodeAs(bytes, result.encoding, &result.hadErrors);
    return result;
}

void TextSniffer::feed(QByteArrayView slice)
{
    if (head_.size() < kScoreWindow)
        head_ += slice.first(qMin(slice.size(), kScoreWindow - head_.size()));
    if (!carry_.isEmpty()) {
        // The cut sequence is completed from the slice's first bytes; the rest is scanned in place.
        const QByteArray joined =
            carry_ + slice.first(qMin(slice.size(), qsizetype(4))).toByteArray();
        const qsizetype taken = scanUtf8Part(*scan_, joined, false);
        if (taken < carry_.size()) {
            carry_ = joined.sliced(taken);
            return;
        }
        slice = slice.sliced(taken - carry_.size());
    }
    carry_ = slice.sliced(scanUtf8Part(*scan_, slice, false)).toByteArray();
}

TextEncoding TextSniffer::finish(qsizetype* bomBytes)
{
    scanUtf8Part(*scan_, carry_, true);
    carry_.clear();
    if (const std::optional<TextEncoding> marked = TextDecoder::byteOrderMark(head_, bomBytes))
        return *marked;
    return takenAsUtf8(*scan_) ? TextEncoding::Utf8 : TextDecoder::detectCyrillic(head_);
}

std::optional<TextEncoding> TextDecoder::byteOrderMark(QByteArrayView bytes, qsizetype* length)
{
    for (const Bom& bom : kBoms) {
        if (bytes.startsWith(bom.bytes)) {
            *length = qsizetype(std::strlen(bom.bytes));
            return bom.encoding;
        }
    }
    *length = 0;
    return std::nullopt;
}

TextSniffer::TextSniffer() : scan_(std::make_unique<Utf8Scan>()) {}

TextSniffer::~TextSniffer() = default;

qsizetype TextDecoder::wholeCharacters(QByteArrayView bytes, TextEncoding encoding)
{
    const qsizetype n = bytes.size();
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return n & ~qsizetype(1);
    case TextEncoding::Utf8:
        // Back over continuation bytes to the start of the last sequence, if it is cut.
        for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
            const auto c = static_cast<unsigned char>(bytes[n - back]);
            if ((c & 0xC0) == 0x80)
                continue;
            const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return len > back ? n - back : n;
        }
        return n;
    default:
        return n;
    }
}

} // namespace zl

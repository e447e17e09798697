// RtfReader: a single-pass RTF tokenizer that builds text runs of equal format with QTextCursor.
#include "formats/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zl {

namespace {

// Reads RTF in one pass and writes it into a QTextDocument. Parser::parse() splits the bytes into
// groups, control words and text; a group works on a copy of its parent's state, so closing it
// restores the old formatting. Control words are looked up in keywords() and change the state
// through apply(), while text is converted by a CodePage and gathered in a run that reaches the
// document when the format changes or the paragraph ends. Format and code page are worked out
// lazily, so code that changes the state must mark both as stale.
constexpr int kDefaultCodePage = 1252;
// Ten digits fit a long long with room to spare, so the sum cannot overflow before it is clamped
// to int.
constexpr int kMaxParameterDigits = 10;
constexpr int kMaxUnicodeSkip = 1000;
// In half points, so the largest size is 1638 points.
constexpr int kMaxHalfPoints = 3276;
constexpr int kFamilyKeyProperty = QTextFormat::UserProperty + 1;

// Says where a group's characters go: into the document, into a font name, into the colour list or
// nowhere. Nested groups inherit it with the copied state.
enum class Destination : unsigned char { Text, FontTable, ColorTable, Skip };

// What a control word does, not how it is spelled: several words share one value, as the underline
// styles do.
enum class Keyword : unsigned char {
    // destinations
    FontTable,
    ColorTable,
    SkipGroup,
    // Handled in controlWord() before the other words, because its raw bytes must be jumped over
    // even where text is skipped.
    Bin,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    DefaultFont,
    // font and colour tables
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // text
    Par,
    Line,
    Tab,
    Cell,
    Unicode,
    UnicodeSkip,
    Char,
    // paragraph
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    // character
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Font,
    FontSize,
    Foreground,
    Background,
};

struct KeywordInfo {
    Keyword keyword;
    char16_t ch = 0; // for Keyword::Char
};

// Built on first use. The keys are views of string literals, which live as long as the program.
// Lookup is case-sensitive, and an empty name finds nothing, which controlWord() relies on for
// over-long words.
const std::unordered_map<std::string_view, KeywordInfo>& keywords()
{
    static const std::unordered_map<std::string_view, KeywordInfo> table = [] {
        std::unordered_map<std::string_view, KeywordInfo> t;
        t.emplace("fonttbl", KeywordInfo{Keyword::FontTable});
        t.emplace("colortbl", KeywordInfo{Keyword::ColorTable});
        // Destinations whose content is not part of the text.
        for (const char* name : {"annotation",   "atnauthor",
                                 "atnid",        "atrfend",
                                 "atrfstart",    "author",
                                 "bkmkend",      "bkmkstart",
                                 "comment",      "company",
                                 "datafield",    "doccomm",
                                 "filetbl",      "fldinst",
                                 "footer",       "footerf",
                                 "footerl",      "footerr",
                                 "footnote",     "generator",
                                 "header",       "headerf",
                                 "headerl",      "headerr",
                                 "info",         "keywords",
                                 "listtable",    "listoverridetable",
                                 "nonshppict",   "object",
                                 "operator",     "pict",
                                 "pntxta",       "pntxtb",
                                 "private",      "revtbl",
                                 "rsidtbl",      "rxe",
                                 "shpinst",      "sn",
                                 "sp",           "stylesheet",
                                 "subject",      "sv",
                                 "tc",           "template",
                                 "themedata",    "title",
                                 "txe",          "userprops",
                                 "xe",           "xmlnstbl",
                                 "latentstyles", "colorschememapping",
                                 "pgdsctbl",     "datastore",
                                 "mmathPr",      "objdata",
                                 "result"})
            t.emplace(name, KeywordInfo{Keyword::SkipGroup});
        t.emplace("bin", KeywordInfo{Keyword::Bin});
        t.emplace("ansi", KeywordInfo{Keyword::Ansi});
        t.emplace("mac", KeywordInfo{Keyword::Mac});
        t.emplace("pc", KeywordInfo{Keyword::Pc});
        t.emplace("pca", KeywordInfo{Keyword::Pca});
        t.emplace("ansicpg", KeywordInfo{Keyword::AnsiCpg});
        t.emplace("deff", KeywordInfo{Keyword::DefaultFont});
        t.emplace("fcharset", KeywordInfo{Keyword::FontCharset});
        t.emplace("cpg", KeywordInfo{Keyword::FontCodePage});
        t.emplace("red", KeywordInfo{Keyword::Red});
        t.emplace("green", KeywordInfo{Keyword::Green});
        t.emplace("blue", KeywordInfo{Keyword::Blue});
        // Section, page and table row ends have no counterpart here and simply end the paragraph.
        for (const char* name : {"par", "sect", "page", "row"})
            t.emplace(name, KeywordInfo{Keyword::Par});
        t.emplace("line", KeywordInfo{Keyword::Line});
        t.emplace("tab", KeywordInfo{Keyword::Tab});
        // Cells become tab-separated text; the row's end then closes the paragraph.
        t.emplace("cell", KeywordInfo{Keyword::Cell});
        t.emplace("nestcell", KeywordInfo{Keyword::Cell});
        t.emplace("u", KeywordInfo{Keyword::Unicode});
        t.emplace("uc", KeywordInfo{Keyword::UnicodeSkip});
        t.emplace("emdash", KeywordInfo{Keyword::Char, u'\u2014'});
        t.emplace("endash", KeywordInfo{Keyword::Char, u'\u2013'});
        t.emplace("lquote", KeywordInfo{Keyword::Char, u'\u2018'});
        t.emplace("rquote", KeywordInfo{Keyword::Char, u'\u2019'});
        t.emplace("ldblquote", KeywordInfo{Keyword::Char, u'\u201C'});
        t.emplace("rdblquote", KeywordInfo{Keyword::Char, u'\u201D'});
        t.emplace("bullet", KeywordInfo{Keyword::Char, u'\u2022'});
        t.emplace("emspace", KeywordInfo{Keyword::Char, u'\u2003'});
        t.emplace("enspace", KeywordInfo{Keyword::Char, u'\u2002'});
        t.emplace("qmspace", KeywordInfo{Keyword::Char, u'\u2005'});
        t.emplace("zwj", KeywordInfo{Keyword::Char, u'\u200D'});
        t.emplace("zwnj", KeywordInfo{Keyword::Char, u'\u200C'});
        t.emplace("pard", KeywordInfo{Keyword::Pard});
        t.emplace("ql", KeywordInfo{Keyword::AlignLeft});
        t.emplace("qr", KeywordInfo{Keyword::AlignRight});
        t.emplace("qc", KeywordInfo{Keyword::AlignCenter});
        t.emplace("qj", KeywordInfo{Keyword::AlignJustify});
        t.emplace("qd", KeywordInfo{Keyword::AlignJustify});
        t.emplace("plain", KeywordInfo{Keyword::Plain});
        t.emplace("b", KeywordInfo{Keyword::Bold});
        t.emplace("i", KeywordInfo{Keyword::Italic});
        for (const char* name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                 "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                 "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(name, KeywordInfo{Keyword::Underline});
        t.emplace("ulnone", KeywordInfo{Keyword::UnderlineNone});
        t.emplace("strike", KeywordInfo{Keyword::Strike});
        t.emplace("striked", KeywordInfo{Keyword::Strike});
        t.emplace("f", KeywordInfo{Keyword::Font});
        t.emplace("fs", KeywordInfo{Keyword::FontSize});
        t.emplace("cf", KeywordInfo{Keyword::Foreground});
        t.emplace("cb", KeywordInfo{Keyword::Background});
        t.emplace("highlight", KeywordInfo{Keyword::Background});
        return t;
    }();
    return table;
}

// Bytes of one code page to UTF-16: a table for single-byte pages, a decoder for the others.
class CodePage {
public:
    // A single-byte page is decoded once into a table, so mapping a byte later is one array
    // access. A multi-byte page keeps just its converter name.
    explicit CodePage(int number)
    {
        const QByteArray name = qtName(number);
        QStringDecoder probe(name.constData());
        // A page whose converter this Qt build lacks is read as windows-1252.
        if (!probe.isValid())
            probe = QStringDecoder("windows-1252");
        multiByte_ = isMultiByte(number);
        if (multiByte_) {
            name_ = name;
            return;
        }
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString chars = probe.decode(all);
        // The table is sound if each byte gave exactly one UTF-16 unit; with another count the
        // positions would shift, so bytes then stand for themselves.
        for (int b = 0; b < 256; ++b)
            table_[static_cast<size_t>(b)] =
                chars.size() == 256 ? chars.at(b).unicode() : static_cast<char16_t>(b);
    }

    bool multiByte() const { return multiByte_; }
    // For single-byte pages; the table stays zero in a multi-byte one, so callers ask multiByte()
    // first.
    char16_t map(unsigned char b) const { return table_[b]; }
    // Each call starts a new decoder that remembers nothing, so the bytes of one character must
    // come in the same call.
    QString decode(const QByteArray& bytes) const
    {
        QStringDecoder decoder(name_.constData(), QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            return QString::fromLatin1(bytes);
        return decoder.decode(bytes);
    }

private:
    static bool isMultiByte(int number)
    {
        return number == 932 || number == 936 || number == 949 || number == 950 || number == 1361 ||
               number == 65001;
    }

    // Gives the converter name for a code page number; numbers without a rule of their own get
    // windows-1252.
    static QByteArray qtName(int number)
    {
        switch (number) {
        case 437:
        case 850:
        case 852:
        case 855:
        case 857:
        case 862:
        case 866:
            return "IBM" + QByteArray::number(number);
        case 932:
            return "Shift_JIS";
        case 936:
            return "GBK";
        case 949:
            return "windows-949";
        case 950:
            return "Big5";
        case 10000:
            return "macintosh";
        case 10007:
            return "x-mac-cyrillic";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 65001:
            return "UTF-8";
        default:
            break;
        }
        // The ISO pages are numbered in step with their parts: 28595 gives ISO-8859-5.
        if (number >= 28591 && number <= 28605)
            return "ISO-8859-" + QByteArray::number(number - 28590);
        if (number == 874 || (number >= 1250 && number <= 1258))
            return "windows-" + QByteArray::number(number);
        return "windows-" + QByteArray::number(kDefaultCodePage);
    }

    std::array<char16_t, 256> table_{};
    bool multiByte_ = false;
    QByteArray name_;
};

// Maps the number of \fcharset to a code page, such as 204 to 1251. Zero means the font has no
// page of its own and the document's applies.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // the document's code page
    }
}

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

// Holds the numbers as the document wrote them. Fonts and colours are looked up in charFormat(),
// when text needs them. A size of 0 sets no size, and colour 0 sets no colour.
struct CharState {
    int font = -1; // -1: the default font
    int halfPoints = 0;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

// What a group inherits and gives back: copied at an opening brace, dropped at the closing one.
struct GroupState {
    CharState chr;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;
    Destination destination = Destination::Text;
};

// Serves for one pass over one input. It keeps pointers into the input and a reference to the
// callback, so both must outlive it.
class Parser {
public:
    Parser(QByteArrayView input, QTextDocument& document,
           const std::function<void(qsizetype)>& readPast)
        : begin_(input.data()), p_(input.data()), end_(input.data() + input.size()),
          told_(input.data()), readPast_(readPast), cursor_(&document)
    {
        stack_.reserve(64);
    }

    void run()
    {
        cursor_.beginEditBlock();
        parse();
        // Bytes before run: decoding the waiting bytes adds characters to the run that is flushed
        // next.
        flushBytes();
        flushRun();
        // Text after the last \par has had no alignment applied yet. The group stack may be gone
        // by now, hence the separately kept value. After a closing \par there is no open
        // paragraph, and no empty block is added.
        if (!pendingBreak_)
            setAlignment(tailAlignment_);
        cursor_.endEditBlock();
    }

private:
    GroupState& state() { return stack_.back(); }

    void parse()
    {
        while (p_ < end_) {
            // Between tokens nothing before p_ is looked at again.
            if (readPast_ && p_ - told_ >= kReadPastStep) {
                told_ = p_;
                readPast_(p_ - begin_);
            }
            const char c = *p_++;
            switch (c) {
            case '{':
                // Waiting bytes belong to the outer group's font, so they are decoded before the
                // state changes.
                flushBytes();
                if (stack_.size() >= static_cast<size_t>(RtfReader::kMaxGroupDepth)) {
                    beginDeepGroup();
                    continue;
                }
                page_ = nullptr;
                // The outermost brace starts from defaults; the others copy their parent.
                if (stack_.empty())
                    stack_.push_back(GroupState{});
                else
                    stack_.push_back(stack_.back());
                skipTokens_ = 0;
                groupStart_ = true;
                // Leaves by `continue` to keep groupStart_ set for the next token; the line after
                // the switch clears it for the others.
                continue;
            case '}':
                flushBytes();
                if (deepGroups_ > 0) {
                    endDeepGroup();
                    break;
                }
                endGroup();
                // The root group has closed; whatever follows is not part of the document.
                if (stack_.empty())
                    return;
                skipTokens_ = 0;
                break;
            case '\\':
                if (!controlSequence())
                    return;
                break;
            case '\r':
            case '\n':
                // Line breaks in the source are layout, not text, and do not count as a token
                // after a brace.
                continue;
            default:
                if (stack_.empty())
                    return; // text outside the root group
                if (skippingDeep())
                    break;
                if (skipTokens_ > 0) {
                    --skipTokens_;
                    break;
                }
                if (state().destination == Destination::Text && !currentCodePage().multiByte()) {
                    // textRun() reads from p_, so the byte already taken is given back.
                    --p_;
                    textRun();
                    break;
                }
                textByte(static_cast<unsigned char>(c));
                break;
            }
            groupStart_ = false;
        }
    }

    // Reads what follows a backslash. False when the text must end here.
    bool controlSequence()
    {
        // A lone backslash at the end, or one before the first brace, ends the parse.
        if (p_ >= end_ || stack_.empty())
            return false;
        const char c = *p_;
        if (isLetter(c))
            return controlWord();
        ++p_;
        // A character of a multi-byte page may come as several \'hh, as in \'82\'a0. Flushing
        // between them would tear it apart, so \' alone leaves the bytes waiting.
        if (c != '\'')
            flushBytes();
        if (c == '\'') {
            // Both hex digits are checked here, so textRun() is sure to move forward and the two
            // paths cannot hand the same bytes back and forth.
            if (p_ + 1 < end_ && hexValue(p_[0]) >= 0 && hexValue(p_[1]) >= 0 && !skippingDeep() &&
                skipTokens_ == 0 && state().destination == Destination::Text &&
                !currentCodePage().multiByte()) {
                // Back to the backslash, since textRun() expects the whole \'hh.
                p_ -= 2;
                textRun();
                return true;
            }
            int value = 0;
            int digits = 0;
            while (digits < 2 && p_ < end_ && hexValue(*p_) >= 0) {
                value = value * 16 + hexValue(*p_++);
                ++digits;
            }
            // Tested after the digits are read, otherwise they would turn up as text of their own.
            if (skippingDeep())
                return true;
            if (skipTokens_ > 0) {
                --skipTokens_;
                return true;
            }
            // An escape with fewer than two digits yields no character.
            if (digits == 2)
                textByte(static_cast<unsigned char>(value));
            return true;
        }
        if (c == '*') {
            // \* marks a destination that readers may ignore. It counts directly after the brace,
            // and the whole group is then skipped, even if the word that follows is known.
            if (groupStart_ && deepGroups_ > 0)
                skipDeepGroup();
            else if (groupStart_)
                state().destination = Destination::Skip;
            return true;
        }
        if (skippingDeep())
            return true;
        if (skipTokens_ > 0) {
            --skipTokens_;
            return true;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            textByte(static_cast<unsigned char>(c));
            break;
        case '~':
            character(u'\u00A0');
            break;
        case '-':
            character(u'\u00AD');
            break;
        case '_':
            character(u'\u2011');
            break;
        case '\r':
        // A backslash before a line break means the same as \par.
        case '\n':
            paragraph();
            break;
        default:
            break;
        }
        return true;
    }

    bool controlWord()
    {
        const char* start = p_;
        while (p_ < end_ && isLetter(*p_))
            ++p_;
        // An over-long word is no keyword; it is skipped like any unknown one.
        const bool tooLong = p_ - start > RtfReader::kMaxControlWordLength;
        // The empty name stands for an over-long word; its parameter is still read below, so no
        // digits leak into the text.
        const std::string_view name =
            tooLong ? std::string_view() : std::string_view(start, static_cast<size_t>(p_ - start));
        bool hasParameter = false;
        bool negative = false;
        long long value = 0;
        // The minus belongs to the word just when a digit follows: in "\b-x" it is text.
        if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && isDigit(p_[1])) {
            negative = true;
            ++p_;
        }
        int digits = 0;
        while (p_ < end_ && isDigit(*p_)) {
            // Digits beyond the limit are read past but not added.
            if (digits++ < kMaxParameterDigits)
                value = value * 10 + (*p_ - '0');
            hasParameter = true;
            ++p_;
        }
        // One space ends the word and is swallowed; a second one is text.
        if (p_ < end_ && *p_ == ' ')
            ++p_;
        value = std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                           static_cast<long long>(INT_MAX));
        const int parameter = static_cast<int>(value);

        const auto it = keywords().find(name);
        if (it != keywords().end() && it->second.keyword == Keyword::Bin) {
            // Raw bytes follow; they never count as text.
            const auto available = static_cast<long long>(end_ - p_);
            // A negative length skips nothing, and one past the end stops at the end. The jump
            // matters because the raw bytes may contain braces.
            p_ += static_cast<std::ptrdiff_t>(std::clamp(value, 0LL, available));
            if (skipTokens_ > 0)
                --skipTokens_;
            return true;
        }
        if (skippingDeep())
            return true;
        // A whole control word counts as one fallback token, parameter included.
        if (skipTokens_ > 0) {
            --skipTokens_;
            return true;
        }
        if (it == keywords().end())
            return true;
        // A group beyond the depth limit has no state in which to store a destination, so it is
        // skipped as a whole.
        if (deepGroups_ > 0 && isDestination(it->second.keyword)) {
            skipDeepGroup();
            return true;
        }
        // The word may change the font, so waiting bytes are decoded with the old code page and
        // the cached page is dropped.
        flushBytes();
        page_ = nullptr;
        apply(it->second, hasParameter, parameter);
        return true;
    }

    // Acts on the current group's state in stages: document-wide words and destinations first,
    // then the words of a font or colour table, then text formatting. A skipped group ignores them
    // all.
    void apply(const KeywordInfo& info, bool hasParameter, int parameter)
    {
        GroupState& s = state();
        // A toggle without a parameter switches on, and with 0 off: \b and \b0.
        const bool on = !hasParameter || parameter != 0;
        if (s.destination == Destination::Skip)
            return;
        switch (info.keyword) {
        case Keyword::FontTable:
            s.destination = Destination::FontTable;
            return;
        case Keyword::ColorTable:
            s.destination = Destination::ColorTable;
            // A new table replaces the old one, so indices count from its first entry.
            colors_.clear();
            resetColor();
            return;
        case Keyword::SkipGroup:
            s.destination = Destination::Skip;
            return;
        case Keyword::Ansi:
            documentCodePage_ = kDefaultCodePage;
            return;
        case Keyword::Mac:
            documentCodePage_ = 10000;
            return;
        case Keyword::Pc:
            documentCodePage_ = 437;
            return;
        case Keyword::Pca:
            documentCodePage_ = 850;
            return;
        case Keyword::AnsiCpg:
            if (parameter > 0)
                documentCodePage_ = parameter;
            return;
        case Keyword::DefaultFont:
            defaultFont_ = parameter;
            return;
        default:
            break;
        }

        if (s.destination == Destination::FontTable) {
            switch (info.keyword) {
            case Keyword::Font:
                // An entry whose name had no closing semicolon is stored before the next one
                // begins.
                commitFont();
                fontNumber_ = parameter;
                // Remembers the depth so that endGroup() can tell the brace that closes this entry
                // from inner ones.
                fontDepth_ = stack_.size();
                fontEntry_ = FontEntry{};
                fontOpen_ = true;
                break;
            case Keyword::FontCharset:
                // A code page given by \cpg outranks the charset, whichever comes first.
                if (!fontCodePageExplicit_)
                    fontEntry_.codePage = codePageForCharset(parameter);
                break;
            case Keyword::FontCodePage:
                fontEntry_.codePage = parameter > 0 ? parameter : 0;
                fontCodePageExplicit_ = parameter > 0;
                break;
            case Keyword::Unicode:
                unicode(parameter);
                break;
            case Keyword::UnicodeSkip:
                s.unicodeSkip = std::clamp(parameter, 0, kMaxUnicodeSkip);
                break;
            default:
                break;
            }
            return;
        }
        if (s.destination == Destination::ColorTable) {
            const int component = std::clamp(parameter, 0, 255);
            switch (info.keyword) {
            case Keyword::Red:
                red_ = component;
                // Tells black, written as three zeros, from an entry without components, which
                // becomes an invalid colour and sets nothing.
                colorSet_ = true;
                break;
            case Keyword::Green:
                green_ = component;
                colorSet_ = true;
                break;
            case Keyword::Blue:
                blue_ = component;
                colorSet_ = true;
                break;
            default:
                break;
            }
            return;
        }

        CharState& chr = s.chr;
        switch (info.keyword) {
        case Keyword::Par:
            paragraph();
            return;
        case Keyword::Line:
            character(u'\u2028');
            return;
        case Keyword::Tab:
        case Keyword::Cell:
            character(u'\t');
            return;
        case Keyword::Char:
            character(info.ch);
            return;
        case Keyword::Unicode:
            unicode(parameter);
            return;
        case Keyword::UnicodeSkip:
            s.unicodeSkip = std::clamp(parameter, 0, kMaxUnicodeSkip);
            return;
        case Keyword::Pard:
        case Keyword::AlignLeft:
            // The tail value follows at once, so an alignment word after the last character still
            // reaches run().
            s.alignment = tailAlignment_ = Qt::AlignLeft;
            return;
        case Keyword::AlignRight:
            s.alignment = tailAlignment_ = Qt::AlignRight;
            return;
        case Keyword::AlignCenter:
            s.alignment = tailAlignment_ = Qt::AlignHCenter;
            return;
        case Keyword::AlignJustify:
            s.alignment = tailAlignment_ = Qt::AlignJustify;
            return;
        case Keyword::Plain:
            // Font -1 makes charFormat() fall back to the document's default font.
            chr = CharState{};
            break;
        case Keyword::Bold:
            chr.bold = on;
            break;
        case Keyword::Italic:
            chr.italic = on;
            break;
        case Keyword::Underline:
            chr.underline = on;
            break;
        case Keyword::UnderlineNone:
            chr.underline = false;
            break;
        case Keyword::Strike:
            chr.strike = on;
            break;
        case Keyword::Font:
            chr.font = parameter;
            break;
        case Keyword::FontSize:
            // \fs counts half points: 24 is 12 points.
            chr.halfPoints = std::clamp(parameter, 0, kMaxHalfPoints);
            break;
        case Keyword::Foreground:
            chr.foreground = std::max(parameter, 0);
            break;
        case Keyword::Background:
            chr.background = std::max(parameter, 0);
            break;
        default:
            return;
        }
        // The format is not built yet; a string of words such as \b\i\fs28 costs one rebuild at
        // the next character.
        charDirty_ = true;
    }

    // Groups beyond the depth limit get no state of their own: their text and formatting belong
    // to the innermost allowed group, whose state is restored when the outermost of them ends.
    // An over-deep group that is a destination is skipped whole.
    void beginDeepGroup()
    {
        // Saved once, at the outermost over-deep brace; deeper ones share the same state.
        if (deepGroups_ == 0)
            deepSaved_ = state();
        ++deepGroups_;
        skipTokens_ = 0;
        groupStart_ = true;
    }

    void endDeepGroup()
    {
        --deepGroups_;
        // The skipped group itself has closed: with a skip begun at level 3, the brace that brings
        // the count to 2 ends it.
        if (deepSkipFrom_ > deepGroups_)
            deepSkipFrom_ = 0;
        if (deepGroups_ == 0) {
            state() = deepSaved_;
            charDirty_ = true;
            page_ = nullptr;
        }
        skipTokens_ = 0;
    }

    void skipDeepGroup()
    {
        // Keeps the outermost skip, so a destination nested in it cannot end the skipping early.
        if (deepSkipFrom_ == 0)
            deepSkipFrom_ = deepGroups_;
    }

    bool skippingDeep() const { return deepSkipFrom_ > 0; }

    static bool isDestination(Keyword keyword)
    {
        return keyword == Keyword::FontTable || keyword == Keyword::ColorTable ||
               keyword == Keyword::SkipGroup;
    }

    void endGroup()
    {
        if (stack_.empty())
            return;
        // Covers an entry closed by its brace without a semicolon, as in {\f0 Arial}. Tested
        // before the pop, while the depth still matches.
        if (fontOpen_ && stack_.size() == fontDepth_)
            commitFont();
        stack_.pop_back();
        // The parent's font and format are in force again, so both the format and the code page
        // are looked up anew.
        charDirty_ = true;
        page_ = nullptr;
    }

    // The token path for a byte: a colour table looks for semicolons, a font table builds a name,
    // and text is mapped at once or kept until its character is whole.
    void textByte(unsigned char b)
    {
        const Destination destination = state().destination;
        if (destination == Destination::Skip)
            return;
        if (destination == Destination::ColorTable) {
            // A semicolon closes an entry even without components, which keeps later indices in
            // step.
            if (b == ';') {
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                resetColor();
            }
            return;
        }
        if (destination == Destination::FontTable && b == ';') {
            flushBytes();
            commitFont();
            return;
        }
        if (b < 0x20 && b != '\t')
            return;
        const CodePage& page = currentCodePage();
        if (page.multiByte()) {
            // Kept until flushBytes(), since the character may need bytes of later tokens.
            pendingBytes_.append(static_cast<char>(b));
            return;
        }
        character(page.map(b));
    }

    // Text bytes of a single-byte code page, raw or as \'hh, up to the next group or control
    // word: mapped straight into the run. Stops before a malformed \'h for the token path.
    void textRun()
    {
        // Finds the end first: a brace, or a backslash that does not begin \'. The font cannot
        // change before it, so one code page serves the whole stretch.
        const char* stop = p_;
        while (stop < end_ && *stop != '{' && *stop != '}' &&
               !(*stop == '\\' && !(stop + 1 < end_ && stop[1] == '\''))) {
            stop += *stop == '\\' ? 2 : 1;
        }
        stop = std::min(stop, end_);
        const CodePage& page = currentCodePage();
        const qsizetype before = run_.size();
        // Every character takes at least one byte, so the run cannot outgrow this.
        run_.resize(before + (stop - p_));
        QChar* out = run_.data() + before;
        QChar* const first = out;
        while (p_ < stop) {
            unsigned char b = static_cast<unsigned char>(*p_);
            if (b == '\\') {
                const int high = p_ + 2 < end_ ? hexValue(p_[2]) : -1;
                const int low = p_ + 3 < end_ ? hexValue(p_[3]) : -1;
                // Leaves p_ at the backslash, where controlSequence() takes over.
                if (high < 0 || low < 0)
                    break;
                b = static_cast<unsigned char>(high * 16 + low);
                p_ += 4;
            } else {
                ++p_;
            }
            // Line breaks and other control bytes inside the stretch are dropped here; tabs stay.
            if (b >= 0x20 || b == '\t')
                *out++ = QChar(page.map(b));
        }
        const qsizetype added = out - first;
        run_.resize(before + added);
        // Without a character kept, a pending break must stay pending, or an empty block would
        // appear.
        if (added == 0)
            return;
        // updateFormat() may flush the run, which must then hold just the older characters.
        if (charDirty_) {
            // The new characters wait while the run before them is written in its format.
            const QString text = run_.sliced(before);
            run_.truncate(before);
            updateFormat();
            run_ += text;
        }
        // paragraph() emptied the run, so what it holds now belongs after the break.
        if (pendingBreak_) {
            cursor_.insertBlock(QTextBlockFormat(), runFormat_);
            pendingBreak_ = false;
        }
        tailAlignment_ = state().alignment;
    }

    void unicode(int parameter)
    {
        flushBytes();
        if (const auto ch = static_cast<char16_t>(parameter & 0xFFFF); ch != 0)
            character(ch);
        // Set last, so the tokens after this word are the ones dropped.
        skipTokens_ = state().unicodeSkip;
    }

    // Sends one UTF-16 unit to where the group's destination wants it; text units first bring the
    // format and a waiting paragraph break up to date.
    void character(char16_t ch)
    {
        GroupState& s = state();
        if (s.destination == Destination::FontTable) {
            if (fontOpen_)
                fontEntry_.name.append(QChar(ch));
            return;
        }
        if (s.destination != Destination::Text)
            return;
        // Before the break, since the new block takes runFormat_.
        if (charDirty_)
            updateFormat();
        if (pendingBreak_) {
            cursor_.insertBlock(QTextBlockFormat(), runFormat_);
            pendingBreak_ = false;
        }
        run_.append(QChar(ch));
        tailAlignment_ = s.alignment;
    }

    // Closes the current paragraph but delays the next block until something needs it. In
    // "a\par\par b" the second \par makes the empty block and "b" opens the third.
    void paragraph()
    {
        if (state().destination != Destination::Text)
            return;
        if (charDirty_)
            updateFormat();
        flushRun();
        if (pendingBreak_)
            cursor_.insertBlock(QTextBlockFormat(), runFormat_);
        // The alignment in force at \par applies to the whole paragraph, so it is set at its end.
        setAlignment(state().alignment);
        pendingBreak_ = true;
    }

    // Decodes the waiting multi-byte text. It must run before a change of group or font, because
    // the code page is taken from the current state.
    void flushBytes()
    {
        if (pendingBytes_.isEmpty())
            return;
        const QString text = currentCodePage().decode(pendingBytes_);
        pendingBytes_.clear();
        for (const QChar ch : text)
            character(ch.unicode());
    }

    void flushRun()
    {
        if (run_.isEmpty())
            return;
        cursor_.insertText(run_, runFormat_);
        run_.clear();
    }

    void updateFormat()
    {
        charDirty_ = false;
        QTextCharFormat format = charFormat(state().chr);
        // An equal format keeps the run going, so braces that change nothing do not split the
        // text.
        if (format != runFormat_) {
            flushRun();
            runFormat_ = std::move(format);
        }
    }

    QTextCharFormat charFormat(const CharState& chr) const
    {
        QTextCharFormat format;
        // A font number missing from the table, or one without a name, leaves the family unset.
        const auto font = fonts_.constFind(chr.font >= 0 ? chr.font : defaultFont_);
        if (font != fonts_.cend() && !font->name.isEmpty()) {
            format.setFontFamilies(QStringList{font->name});
            // QTextDocument finds a format by a hash that gives every family list the same
            // value; the name as a plain string keeps thousands of fonts from one long chain.
            format.setProperty(kFamilyKeyProperty, font->name);
        }
        if (chr.halfPoints > 0)
            format.setFontPointSize(chr.halfPoints / 2.0);
        if (chr.bold)
            format.setFontWeight(QFont::Bold);
        if (chr.italic)
            format.setFontItalic(true);
        if (chr.underline)
            format.setFontUnderline(true);
        if (chr.strike)
            format.setFontStrikeOut(true);
        if (const QColor c = color(chr.foreground); c.isValid())
            format.setForeground(c);
        if (const QColor c = color(chr.background); c.isValid())
            format.setBackground(c);
        return format;
    }

    QColor color(int index) const
    {
        // Index 0 means no colour of its own, and an index past the table is treated the same way.
        if (index <= 0 || static_cast<size_t>(index) >= colors_.size())
            return {};
        return colors_[static_cast<size_t>(index)];
    }

    // Every block starts with the default format, which is left-aligned.
    void setAlignment(Qt::Alignment alignment)
    {
        if (alignment == Qt::AlignLeft)
            return;
        QTextBlockFormat format;
        format.setAlignment(alignment);
        cursor_.setBlockFormat(format);
    }

    // The code page of text bytes: the current font's, else the document's. Cached until the
    // group, the font or the tables change.
    const CodePage& currentCodePage()
    {
        if (page_)
            return *page_;
        int number = documentCodePage_;
        // Inside the font table a name is read in the page of the entry being built, which is not
        // in fonts_ yet.
        if (state().destination == Destination::FontTable) {
            if (fontEntry_.codePage > 0)
                number = fontEntry_.codePage;
        } else {
            const int fontNumber = state().chr.font >= 0 ? state().chr.font : defaultFont_;
            const auto font = fonts_.constFind(fontNumber);
            // The font outranks the document: text in a font of charset 204 is read as 1251 even
            // under \ansicpg1252.
            if (font != fonts_.cend() && font->codePage > 0)
                number = font->codePage;
        }
        // The pages are held by pointer, so page_ stays valid when the map grows.
        auto& slot = codePages_[number];
        if (!slot)
            slot = std::make_unique<CodePage>(number);
        page_ = slot.get();
        return *slot;
    }

    void commitFont()
    {
        if (!fontOpen_)
            return;
        fontOpen_ = false;
        fontCodePageExplicit_ = false;
        fontEntry_.name = fontEntry_.name.trimmed();
        // A repeated font number replaces the earlier entry.
        fonts_.insert(fontNumber_, fontEntry_);
        // The entry may be the font now in use, so format and code page are looked up again.
        charDirty_ = true;
        page_ = nullptr;
    }

    void resetColor()
    {
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The bytes read past are told in steps of this many.
    static constexpr qsizetype kReadPastStep = 256 * 1024;
    const char* begin_;
    const char* p_;
    const char* end_;
    const char* told_; // the bytes before it are told as read past
    const std::function<void(qsizetype)>& readPast_;
    QTextCursor cursor_;
    std::vector<GroupState> stack_;
    bool groupStart_ = false;
    int skipTokens_ = 0;
    // groups opened beyond the depth limit, and the one of them that started a skipped destination
    long long deepGroups_ = 0;
    long long deepSkipFrom_ = 0;
    GroupState deepSaved_;

    int documentCodePage_ = kDefaultCodePage;
    int defaultFont_ = -1; // set by \deff
    QHash<int, FontEntry> fonts_;
    std::unordered_map<int, std::unique_ptr<CodePage>> codePages_;
    // Null means it must be worked out again.
    const CodePage* page_ = nullptr;
    QByteArray pendingBytes_;

    // font table entry being read
    FontEntry fontEntry_;
    int fontNumber_ = 0;
    size_t fontDepth_ = 0;
    bool fontOpen_ = false;
    bool fontCodePageExplicit_ = false;

    // colour table entry being read
    std::vector<QColor> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorSet_ = false;

    // Characters not yet in the document; they share runFormat_.
    QString run_;
    QTextCharFormat runFormat_;
    // Starts true so that the first character builds a format.
    bool charDirty_ = true;
    // A \par was seen, but its next block does not exist yet.
    bool pendingBreak_ = false;
    Qt::Alignment tailAlignment_ = Qt::AlignLeft;
};

} // namespace

// The signature must stand at the very first byte; leading spaces or a byte order mark make the
// answer false.
bool RtfReader::isRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument& document)
{
    return read(rtf, document, {});
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument& document,
                     const std::function<void(qsizetype)>& readPast)
{
    if (!isRtf(rtf))
        return false;
    // Undo is off while the document is cleared and filled, so the import is not recorded, and
    // then returns to the caller's setting.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Parser(rtf, document, readPast).run();
    document.setUndoRedoEnabled(undo);
    // True says that the signature matched; input cut short still leaves the text read up to
    // there.
    return true;
}

} // namespace zl

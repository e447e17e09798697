// Fb2Reader: walks the FB2 markup with QXmlStreamReader; blocks become paragraphs.
#include "formats/Fb2Reader.h"

#include "formats/MarkupLimits.h"
#include "formats/ParagraphCollector.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace zl {

namespace {

// Tokens read between two calls of guard.stop. The count starts at 0, so the first call comes
// before the first token and the next ones at 512, 1024 and so on.
constexpr int kCheckEveryTokens = 512;

// These elements break the paragraph at their start and at their end tag. Nested ones, such as a p
// inside a title, break several times in a row, which is harmless because a break without
// collected text adds no paragraph.
bool isBlock(QStringView name)
{
    static const QStringView blocks[] = {
        u"p",    u"v",      u"subtitle",   u"text-author", u"title", u"epigraph",
        u"poem", u"stanza", u"cite",       u"section",     u"td",    u"th",
        u"tr",   u"table",  u"annotation", u"empty-line",  u"date",
    };
    for (const QStringView block : blocks) {
        if (name == block)
            return true;
    }
    return false;
}

// Elements whose content is never text of the book.
bool isSkipped(QStringView name)
{
    return name == u"description" || name == u"binary" || name == u"stylesheet" || name == u"image";
}

// Compares the local name, so "l:href" and "xlink:href" both match whatever prefix the book
// declares. Without such an attribute the result is empty, and the caller then treats the link as
// ordinary text.
QString linkTarget(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name() == u"href")
            return attribute.value().toString();
    }
    return {};
}

} // namespace

bool Fb2Reader::looksLikeFb2(QByteArrayView head)
{
    // Owns the converted bytes that `head` views after the UTF-16 branch, so it has to live as
    // long as `head` does.
    QByteArray ascii;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
        ascii = QString(decoder.decode(head.sliced(2))).toUtf8();
        head = ascii;
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        head = head.sliced(3);
    }
    head = head.trimmed();
    if (!head.startsWith('<'))
        return false;
    // Searched for, not expected at the very start, because an XML declaration or comments may
    // come before the root.
    for (const char* root : {"<FictionBook", "<fb:FictionBook", "<fb2:FictionBook"}) {
        if (head.indexOf(root) >= 0)
            return true;
    }
    return false;
}

// One pass over the tokens: `depth` follows the nesting, `out` picks the collector, and skipFrom
// and linkFrom remember where a dropped or a buffered element began. Any failure, even late in the
// book, discards the paragraphs collected so far.
std::optional<QStringList> Fb2Reader::read(QByteArrayView bytes, const BookControl& control,
                                           QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<QStringList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    BookGuard guard(control);
    // Wraps the caller's bytes without copying them, so they must stay valid until this method
    // returns.
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), bytes.size()));
    ParagraphCollector mainText;
    ParagraphCollector notes;
    // Null outside a body, which drops text that stands there.
    ParagraphCollector* out = nullptr;
    // The root is at 1 and a body at 2. The end tag is compared before the decrement, so it sees
    // the same depth as its start tag.
    int depth = 0;
    int skipFrom = 0; // depth of the element being skipped, 0 when none
    int linkFrom = 0; // depth of the internal link being read, 0 when none
    QString linkText;
    EntityExpansion entities;
    int bodyCount = 0;
    bool rootSeen = false;
    // Counts text before whitespace folding, including link text that is dropped later.
    qsizetype chars = 0;
    for (int tokens = 0; !xml.atEnd(); ++tokens) {
        if (tokens % kCheckEveryTokens == 0 && guard.stop(xml.characterOffset(), bytes.size()))
            return fail(guard.error());
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            entities.measure(xml);
            break;
        case QXmlStreamReader::StartElement: {
            // Counted inside skipped elements as well; otherwise their end tags would no longer
            // match skipFrom.
            if (++depth > kMaxMarkupDepth)
                return fail(
                    QCoreApplication::translate("Formats", "разметка вложена слишком глубоко"));
            if (skipFrom)
                break;
            const QStringView name = xml.name();
            if (depth == 1) {
                if (name != u"FictionBook")
                    return fail(QCoreApplication::translate("Formats", "это не книга FB2"));
                rootSeen = true;
                break;
            }
            if (isSkipped(name)) {
                skipFrom = depth;
                break;
            }
            if (depth == 2 && name == u"body") {
                // The first body is the book; named ones ("notes", "comments") follow it.
                const bool isNotes =
                    bodyCount++ > 0 || !xml.attributes().value(QLatin1String("name")).isEmpty();
                // Any body after the first goes to the notes, and so does a first body that has a
                // name.
                out = isNotes ? &notes : &mainText;
                break;
            }
            // Inside a buffered link nested elements are ignored: they neither break the paragraph
            // nor replace linkFrom, while their text still reaches linkText.
            if (!out || linkFrom)
                break;
            // A link of type "note" is dropped whole. Another internal link is held back until its
            // end tag, since only its full text shows whether it is a mark: "[1]" is dropped,
            // "Chapter 2" is kept. The text of external links passes straight through.
            if (name == u"a") {
                if (xml.attributes().value(QLatin1String("type")) == u"note") {
                    skipFrom = depth;
                } else if (linkTarget(xml.attributes()).startsWith(u'#')) {
                    linkFrom = depth;
                    linkText.clear();
                }
                break;
            }
            if (isBlock(name))
                out->breakParagraph();
            break;
        }
        case QXmlStreamReader::EndElement:
            // Only the end tag at the depth where skipping began stops it; deeper end tags just
            // lower `depth`.
            if (skipFrom == depth) {
                skipFrom = 0;
            } else if (!skipFrom && linkFrom == depth) {
                linkFrom = 0;
                if (!isNoteMark(linkText))
                    out->addText(linkText);
            } else if (!skipFrom && !linkFrom && out) {
                if (isBlock(xml.name()))
                    out->breakParagraph();
                if (depth == 2 && xml.name() == u"body")
                    out = nullptr;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (skipFrom || !out)
                break;
            chars += xml.text().size();
            if (linkFrom)
                linkText += xml.text();
            else
                out->addText(xml.text());
            break;
        default:
            break;
        }
        // Reached after each token, because the breaks above leave only the switch.
        if (const QString tooLarge = bookSizeError(mainText.size() + notes.size(), chars);
            !tooLarge.isEmpty())
            return fail(tooLarge);
    }
    // The loop also ends on an error. Input that ends before any root element, such as an empty
    // file, is reported as no FB2 book and not as a truncated one.
    if (xml.hasError()) {
        if (!rootSeen && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(QCoreApplication::translate("Formats", "это не книга FB2"));
        return fail(xmlErrorText(xml, entities));
    }
    if (!rootSeen)
        return fail(QCoreApplication::translate("Formats", "это не книга FB2"));
    QStringList paragraphs = mainText.take();
    paragraphs += notes.take();
    if (paragraphs.isEmpty())
        return fail(QCoreApplication::translate("Formats", "в книге нет текста"));
    return paragraphs;
}

} // namespace zl

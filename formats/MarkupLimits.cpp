// MarkupLimits: note marks, the measure of declared entities and XML error reasons for the book
// readers.
#include "formats/MarkupLimits.h"

#include <QCoreApplication>

namespace zl {

namespace {

// Entities that refer to entities further than this are taken as past any limit.
constexpr int kMaxEntityNesting = 64;

} // namespace

// Both limits are inclusive: exactly kMaxBookParagraphs paragraphs still pass. When both are
// exceeded, the text size is the reason given.
QString bookSizeError(qsizetype paragraphs, qsizetype chars)
{
    if (chars > kMaxBookChars)
        return QCoreApplication::translate("Formats", "текст книги слишком велик");
    if (paragraphs > kMaxBookParagraphs)
        return QCoreApplication::translate("Formats", "в книге слишком много абзацев");
    return {};
}

// At most 8 characters after trimming, brackets included, and one matching pair is removed. "[12]"
// becomes "12" and is a mark; "[]" becomes empty and is not; "((1))" becomes "(1)" and is not.
bool isNoteMark(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 8)
        return false;
    if (text.size() >= 2 && ((text.front() == u'[' && text.back() == u']') ||
                             (text.front() == u'(' && text.back() == u')') ||
                             (text.front() == u'{' && text.back() == u'}')))
        text = text.sliced(1, text.size() - 2).trimmed();
    if (text.isEmpty())
        return false;
    // The two flags are kept apart, so a mixture such as "1*" clears both and counts as ordinary
    // text.
    bool digits = true;
    bool stars = true;
    for (const QChar c : text) {
        digits = digits && c.isDigit();
        stars = stars && c == u'*';
    }
    return digits || stars;
}

void EntityExpansion::measure(const QXmlStreamReader& reader)
{
    limit_ = reader.entityExpansionLimit();
    // All values are gathered before any is measured, since an entity may refer to one declared
    // after it.
    for (const QXmlStreamEntityDeclaration& declaration : reader.entityDeclarations()) {
        // External entities are never fetched; only internal ones expand.
        if (declaration.systemId().isEmpty() && declaration.publicId().isEmpty())
            values_.insert(declaration.name().toString(), declaration.value().toString());
    }
    for (auto it = values_.cbegin(); it != values_.cend() && !overLimit_; ++it) {
        if (expandedSize(it.key(), 0) > limit_)
            overLimit_ = true;
    }
}

// Adds up lengths without building the text, and keeps each finished result in sizes_. With a =
// "xx" and b = "&a;&a;", a measures 2 and b 4, however often either is used.
qint64 EntityExpansion::expandedSize(const QString& name, int depth)
{
    const auto known = sizes_.constFind(name);
    if (known != sizes_.cend())
        return *known < 0 ? limit_ + 1 : *known; // a reference to itself never ends
    const auto value = values_.constFind(name);
    if (value == values_.cend())
        return name.size() + 2; // predefined or undeclared: left as it is, or one character
    // Bounds the recursion itself, which a long chain of tiny entities would deepen without
    // growing the size.
    if (depth > kMaxEntityNesting)
        return limit_ + 1;
    // Marks the entity as open before its references are followed; meeting -1 again further down
    // means a cycle.
    sizes_.insert(name, -1);
    const QString& text = *value;
    qint64 size = 0;
    for (qsizetype i = 0; i < text.size() && size <= limit_;) {
        // An ampersand with no semicolon after it counts as one plain character.
        const qsizetype semicolon = text.at(i) == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (semicolon < 0) {
            ++size;
            ++i;
            continue;
        }
        const QString reference = text.sliced(i + 1, semicolon - i - 1);
        // A character reference such as "&#8212;" stands for one character.
        size += reference.startsWith(u'#') ? 1 : expandedSize(reference, depth + 1);
        i = semicolon + 1;
    }
    sizes_.insert(name, size);
    return size;
}

// The entity reason needs both signs, so a truncated document with oversized entities is still
// reported as truncated.
QString xmlErrorText(const QXmlStreamReader& reader, const EntityExpansion& entities)
{
    if (entities.overLimit() && reader.error() == QXmlStreamReader::NotWellFormedError)
        return QCoreApplication::translate("Formats",
                                           "в разметке слишком много подстановок (сущностей)");
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QCoreApplication::translate("Formats", "файл обрезан");
    return QCoreApplication::translate("Formats", "разметка повреждена (строка %1)")
        .arg(reader.lineNumber());
}

} // namespace zl

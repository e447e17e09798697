// MarkupLimits: shared bounds and helpers of the XML-based book readers.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

namespace zl {

// Deeper element nesting than this is taken as hostile input.
constexpr int kMaxMarkupDepth = 512;
// Characters of text one book may hold.
constexpr qsizetype kMaxBookChars = 128LL * 1024 * 1024;
// Paragraphs one book may make: each costs memory of its own, however short it is.
constexpr qsizetype kMaxBookParagraphs = 1'000'000;

// The reason a book of `paragraphs` paragraphs and `chars` characters is refused, in Russian;
// empty while it is within the limits above.
QString bookSizeError(qsizetype paragraphs, qsizetype chars);

// A link's text that is only a note mark: "1", "[12]", "(3)", "*", "**", "{4}".
bool isNoteMark(QStringView text);

// The internal entities a document declares, measured when its reader reaches the DTD: whether
// one of them expands to more characters than the reader allows, or refers to itself. Those are
// the two ways QXmlStreamReader stops on entities, so a failure of such a document is told by
// this and not by the wording of the reader's error, which may be translated.
class EntityExpansion {
public:
    // Call with `reader` at its DTD token.
    void measure(const QXmlStreamReader& reader);
    bool overLimit() const { return overLimit_; }

private:
    qint64 expandedSize(const QString& name, int depth);

    QHash<QString, QString> values_;
    QHash<QString, qint64> sizes_; // -1 while being measured
    qint64 limit_ = 0;
    bool overLimit_ = false;
};

// The reason for an XML error of `reader`, in Russian, naming the line; `entities` tells whether
// the document's entities went past the expansion limit.
QString xmlErrorText(const QXmlStreamReader& reader, const EntityExpansion& entities);

} // namespace zl

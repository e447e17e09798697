// ParagraphCollector: whitespace folding and paragraph breaks for the book readers.
#include "formats/ParagraphCollector.h"

namespace zl {

namespace {

// The no-break space is not in this set, so it stays in the text as it is.
bool isMarkupSpace(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f';
}

// Soft hyphens, zero-width spaces and byte-order marks go; NUL becomes U+FFFD.
bool endsRun(QChar c)
{
    return isMarkupSpace(c) || c == QChar(0x00AD) || c == QChar(0x200B) || c == QChar(0xFEFF) ||
           c == QChar(0);
}

} // namespace

// Whitespace only sets pendingSpace_, which outlives the call: "a " followed by " b" in a second
// call gives "a b" with one space.
void ParagraphCollector::addText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (isMarkupSpace(c)) {
            pendingSpace_ = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (c != QChar(0)) {
            // Whitespace and NUL were handled before, so this is a soft hyphen, zero-width space
            // or byte-order mark. It is dropped without a pending space, and the parts of a word
            // around it join up.
            if (endsRun(c)) {
                ++i;
                continue;
            }
            while (end < n && !endsRun(text[end]))
                ++end;
        }
        // No space is written at the start of a paragraph.
        if (pendingSpace_ && !current_.isEmpty())
            current_ += u' ';
        pendingSpace_ = false;
        if (c == QChar(0))
            current_ += QChar(QChar::ReplacementCharacter);
        else
            current_.append(text.sliced(i, end - i));
        i = end;
    }
}

// Forgetting the pending space removes trailing whitespace.
void ParagraphCollector::breakParagraph()
{
    pendingSpace_ = false;
    if (current_.isEmpty())
        return;
    chars_ += current_.size();
    paragraphs_ << current_;
    current_.clear();
}

void ParagraphCollector::addParagraphs(QStringList paragraphs)
{
    // Text still open comes before the added paragraphs and must not mix with them.
    breakParagraph();
    for (const QString& paragraph : paragraphs)
        chars_ += paragraph.size();
    if (paragraphs_.isEmpty())
        paragraphs_ = std::move(paragraphs);
    else
        paragraphs_ += paragraphs;
}

// Closes the open paragraph first, so text without a final break is kept. The list is left empty,
// while chars_ keeps its count.
QStringList ParagraphCollector::take()
{
    breakParagraph();
    return std::exchange(paragraphs_, {});
}

} // namespace zl

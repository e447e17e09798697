// ParagraphCollector: whitespace folding and paragraph breaks for the book readers.
#include "ParagraphCollector.h"

namespace zl {

namespace {

bool isMarkupSpace(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f';
}

} // namespace

void ParagraphCollector::addText(QStringView text)
{
    current_.reserve(current_.size() + text.size());
    for (const QChar c : text) {
        if (isMarkupSpace(c)) {
            pendingSpace_ = true;
            continue;
        }
        if (c == QChar(0x00AD) || c == QChar(0x200B) || c == QChar(0xFEFF))
            continue;
        if (pendingSpace_ && !current_.isEmpty())
            current_ += u' ';
        pendingSpace_ = false;
        current_ += c == QChar(0) ? QChar(QChar::ReplacementCharacter) : c;
    }
}

void ParagraphCollector::breakParagraph()
{
    pendingSpace_ = false;
    if (current_.isEmpty())
        return;
    chars_ += current_.size();
    paragraphs_ << current_;
    current_.clear();
}

QStringList ParagraphCollector::take()
{
    breakParagraph();
    return std::exchange(paragraphs_, {});
}

} // namespace zl

// TextBuffer: the words fetched for reading and not yet shown.
#include "engine/TextBuffer.h"

#include <algorithm>

namespace zl {

namespace {

// Room kept in front of the text after a reclaim, for words put back.
constexpr qsizetype kFrontRoom = 64;

} // namespace

TextBuffer::TextBuffer(const QString& text) : text_(text) {}

void TextBuffer::setText(const QString& text)
{
    text_ = text;
    start_ = 0;
    // Hint positions belong to the old string, so they must go with it.
    hintFrom_ = hintTo_ = 0;
}

QString TextBuffer::toString() const
{
    return QStringView(text_).sliced(start_).toString();
}

void TextBuffer::clear()
{
    setText(QString());
}

QStringView TextBuffer::view(int from, int length) const
{
    return QStringView(text_).sliced(start_ + from, length);
}

int TextBuffer::indexOfSpace() const
{
    const QStringView text(text_);
    const qsizetype end = text.size();
    // The hint counts only while it is non-empty and not before the start. It may begin after the
    // start when text was put back in front of it; then that new piece is searched first and the
    // hinted stretch is skipped.
    const bool hinted = hintFrom_ >= start_ && hintFrom_ < hintTo_;
    const qsizetype before = hinted ? hintFrom_ : end;
    qsizetype found = text.sliced(start_, before - start_).indexOf(u' ');
    if (found >= 0) {
        // A space in front of a valid hint leaves the hint alone, as the stretch it covers is
        // still free of spaces and worth keeping.
        if (!hinted) {
            hintFrom_ = start_;
            hintTo_ = start_ + found;
        }
        return int(found);
    }
    const qsizetype resume = hinted ? hintTo_ : end;
    found = text.sliced(resume).indexOf(u' ');
    hintFrom_ = start_;
    // The stretch ends at the space found, or at the end of the text, so a later search resumes
    // there and sees only appended characters. For "abc de" with the start at 0 it is [0, 3).
    hintTo_ = found >= 0 ? resume + found : end;
    return found >= 0 ? int(hintTo_ - start_) : -1;
}

QString TextBuffer::takeFront(int count)
{
    QString taken = view(0, count).toString();
    dropFront(count);
    return taken;
}

void TextBuffer::dropFront(int count)
{
    Q_ASSERT(count >= 0 && count <= size());
    start_ += count;
    clampHint();
}

void TextBuffer::chopBack(int count)
{
    Q_ASSERT(count >= 0 && count <= size());
    text_.chop(count);
    clampHint();
}

void TextBuffer::append(QStringView text)
{
    // Waiting until the dead prefix exceeds the live text by more than the front room means each
    // move copies fewer characters than were dropped: start 200 with 100 live characters compacts,
    // start 150 does not.
    if (start_ > kFrontRoom && start_ - kFrontRoom > size())
        compact();
    text_.append(text);
}

void TextBuffer::prepend(QStringView text)
{
    const qsizetype count = text.size();
    if (count <= start_) {
        // The hint needs no change here: its positions stay the same and the new characters land
        // in front of it.
        start_ -= count;
        std::copy(text.begin(), text.end(), text_.begin() + start_);
        return;
    }
    // No room in front: rebuild with room to spare.
    QString grown;
    grown.reserve(kFrontRoom + count + size());
    grown.fill(u' ', kFrontRoom);
    grown.append(text);
    grown.append(QStringView(text_).sliced(start_));
    // The old start moves to just behind the new piece. With start 2 and 5 characters put back,
    // position 2 becomes 69, a shift of 67.
    const qsizetype shift = kFrontRoom + count - start_;
    hintFrom_ += shift;
    hintTo_ += shift;
    text_ = std::move(grown);
    start_ = kFrontRoom;
}

void TextBuffer::trim()
{
    qsizetype first = start_;
    while (first < text_.size() && isBlank(text_.at(first)))
        ++first;
    start_ = first;
    trimBack();
}

void TextBuffer::trimBack()
{
    qsizetype last = text_.size();
    // Stopping at the start keeps an all-blank buffer from eating into the dead prefix, which
    // would make the size negative.
    while (last > start_ && isBlank(text_.at(last - 1)))
        --last;
    text_.truncate(last);
    clampHint();
}

QStringView TextBuffer::trimmed(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

void TextBuffer::compact()
{
    const qsizetype shift = start_ - kFrontRoom;
    QChar* data = text_.data();
    // Copying forward over an overlapping range is sound only because the target lies before the
    // source, which the check in append ensures.
    std::copy(data + start_, data + text_.size(), data + kFrontRoom);
    text_.truncate(text_.size() - shift);
    if (text_.capacity() > 4 * text_.size() + 4096)
        text_.squeeze();
    start_ = kFrontRoom;
    hintFrom_ -= shift;
    hintTo_ -= shift;
    clampHint();
}

void TextBuffer::clampHint()
{
    // The two ends may cross when the whole stretch was dropped; indexOfSpace takes that as no
    // hint.
    hintFrom_ = std::max(hintFrom_, start_);
    hintTo_ = std::min(hintTo_, text_.size());
}

} // namespace zl

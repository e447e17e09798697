// TextBuffer: the words fetched for reading and not yet shown.
#include "TextBuffer.h"

#include <algorithm>

namespace zl {

namespace {

// Room kept in front of the text after a reclaim, for words put back.
constexpr qsizetype kFrontRoom = 64;

} // namespace

TextBuffer::TextBuffer(const QString& text) : m_text(text) {}

void TextBuffer::setText(const QString& text)
{
    m_text = text;
    m_start = 0;
    m_hintFrom = m_hintTo = 0;
}

QString TextBuffer::toString() const
{
    return QStringView(m_text).sliced(m_start).toString();
}

void TextBuffer::clear()
{
    setText(QString());
}

QStringView TextBuffer::view(int from, int length) const
{
    return QStringView(m_text).sliced(m_start + from, length);
}

int TextBuffer::indexOfSpace() const
{
    const QStringView text(m_text);
    const qsizetype end = text.size();
    const bool hinted = m_hintFrom >= m_start && m_hintFrom < m_hintTo;
    const qsizetype before = hinted ? m_hintFrom : end;
    qsizetype found = text.sliced(m_start, before - m_start).indexOf(u' ');
    if (found >= 0) {
        if (!hinted) {
            m_hintFrom = m_start;
            m_hintTo = m_start + found;
        }
        return int(found);
    }
    const qsizetype resume = hinted ? m_hintTo : end;
    found = text.sliced(resume).indexOf(u' ');
    m_hintFrom = m_start;
    m_hintTo = found >= 0 ? resume + found : end;
    return found >= 0 ? int(m_hintTo - m_start) : -1;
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
    m_start += count;
    clampHint();
}

void TextBuffer::chopBack(int count)
{
    Q_ASSERT(count >= 0 && count <= size());
    m_text.chop(count);
    clampHint();
}

void TextBuffer::append(QStringView text)
{
    if (m_start > kFrontRoom && m_start - kFrontRoom > size())
        compact();
    m_text.append(text);
}

void TextBuffer::prepend(QStringView text)
{
    const qsizetype count = text.size();
    if (count <= m_start) {
        m_start -= count;
        std::copy(text.begin(), text.end(), m_text.begin() + m_start);
        return;
    }
    // No room in front: rebuild with room to spare.
    QString grown;
    grown.reserve(kFrontRoom + count + size());
    grown.fill(u' ', kFrontRoom);
    grown.append(text);
    grown.append(QStringView(m_text).sliced(m_start));
    const qsizetype shift = kFrontRoom + count - m_start;
    m_hintFrom += shift;
    m_hintTo += shift;
    m_text = std::move(grown);
    m_start = kFrontRoom;
}

void TextBuffer::trim()
{
    qsizetype first = m_start;
    while (first < m_text.size() && isBlank(m_text.at(first)))
        ++first;
    m_start = first;
    trimBack();
}

void TextBuffer::trimBack()
{
    qsizetype last = m_text.size();
    while (last > m_start && isBlank(m_text.at(last - 1)))
        --last;
    m_text.truncate(last);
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
    const qsizetype shift = m_start - kFrontRoom;
    QChar* data = m_text.data();
    std::copy(data + m_start, data + m_text.size(), data + kFrontRoom);
    m_text.truncate(m_text.size() - shift);
    if (m_text.capacity() > 4 * m_text.size() + 4096)
        m_text.squeeze();
    m_start = kFrontRoom;
    m_hintFrom -= shift;
    m_hintTo -= shift;
    clampHint();
}

void TextBuffer::clampHint()
{
    m_hintFrom = std::max(m_hintFrom, m_start);
    m_hintTo = std::min(m_hintTo, m_text.size());
}

} // namespace zl

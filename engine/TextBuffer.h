// TextBuffer: the words fetched for reading and not yet shown.
#pragma once

#include <QString>
#include <QStringView>

namespace zl {

// A string with a movable start. Taking characters off the front only moves the start, and
// putting characters back writes them into the room freed that way, so both cost the length of
// the piece moved, not of the whole buffer; a paragraph of megabytes streams in linear time.
// The dead prefix is reclaimed when text is appended and it outweighs the live text.
class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(const QString& text);

    void setText(const QString& text);
    QString toString() const;
    void clear();

    bool isEmpty() const { return text_.size() == start_; }
    int size() const { return int(text_.size() - start_); }
    QChar at(int index) const { return text_.at(start_ + index); }
    QChar front() const { return text_.at(start_); }
    QChar back() const { return text_.back(); }
    // Characters [from, from + length) of the text, valid until the next change.
    QStringView view(int from, int length) const;

    // Index of the first space (U+0020), or -1. A stretch already searched is not searched
    // again while it stays in the buffer, so cutting a huge word piece by piece stays linear.
    int indexOfSpace() const;

    // Removes the first `count` characters and returns them.
    QString takeFront(int count);
    void dropFront(int count);
    void chopBack(int count);
    void append(QStringView text);
    void append(QChar c) { append(QStringView(&c, 1)); }
    void prepend(QStringView text);
    void prepend(QChar c) { prepend(QStringView(&c, 1)); }

    // Removes the characters with codes 0..32 at both ends.
    void trim();
    void trimBack();

    static bool isBlank(QChar c) { return c.unicode() <= 32; }
    // `text` without the characters with codes 0..32 at both ends.
    static QStringView trimmed(QStringView text);

private:
    void compact();
    void clampHint();

    QString text_;
    qsizetype start_ = 0;
    // text_[hintFrom_, hintTo_) is known to hold no space.
    mutable qsizetype hintFrom_ = 0;
    mutable qsizetype hintTo_ = 0;
};

} // namespace zl

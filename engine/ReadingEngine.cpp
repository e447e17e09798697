// ReadingEngine: turns numbered lines into a stream of words and the words into chunks.
#include "engine/ReadingEngine.h"

#include "engine/LineSource.h"
#include "engine/ReadingOptions.h"

#include <algorithm>
#include <utility>

namespace zl {

namespace {

constexpr int kFillTo = 400;         // a refill stops once the buffer holds this many characters
constexpr int kTopUpBelow = 100;     // a word is taken only after a refill below this
constexpr int kLongPassLimit = 5000; // a wrap-around with more than this buffered ends the pass

bool isSentenceEnd(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

// Where a word longer than a display line is cut: after its first hyphen when that is the
// 3rd to (maxFit - 1)th character, else after maxFit - 2 characters with a hyphen added.
// For maxFit of 2 or below the second cut would take nothing and the stream would stall on the
// word, so at least one character is taken, and the hyphen is added only while the piece still
// fits (at maxFit 2), so a piece put back is never cut again. A word that would leave no
// remainder stays whole. A cut never parts the two halves of a surrogate pair.
struct Cut {
    qsizetype take = 0; // 0: the word stays whole
    bool addHyphen = false;
};

Cut cutFor(QStringView word, int maxFit)
{
    if (word.size() <= maxFit)
        return {};
    const qsizetype hyphen = word.first(std::max(maxFit - 1, 0)).indexOf(u'-');
    if (hyphen >= 2)
        return {hyphen + 1, false};
    qsizetype take = std::max(maxFit - 2, 1);
    if (take >= word.size())
        return {};
    if (word[take - 1].isHighSurrogate() && word[take].isLowSurrogate())
        take += take > 1 ? -1 : 1;
    if (take >= word.size())
        return {};
    return {take, take < maxFit};
}

} // namespace

bool isPauseSign(QChar c)
{
    switch (c.unicode()) {
    case u'!':
    case u'"':
    case u'\'':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
        return true;
    default:
        return false;
    }
}

bool isCapital(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'\u0410' && u <= u'\u042F');
}

ReadingEngine::ReadingEngine(const LineSource& lines, const ReadingOptions& options)
    : lines_(lines), options_(options)
{
}

void ReadingEngine::setProgressHandler(std::function<void(int)> handler)
{
    progress_ = std::move(handler);
}

void ReadingEngine::RefillBuffer()
{
    ReadingState& s = state_;
    TextBuffer& buffer = s.ReadBuffer;
    bool joinNext = false;
    // Lines in a row that added nothing. A whole round of them ends the pass: with non-stop
    // reading a text of blank lines would otherwise never fill the buffer.
    int blankRun = 0;
    while (buffer.size() < kFillTo && !s.StreamDone) {
        for (;;) {
            const int lineCount = lines_.lineCount();
            s.CurLine = std::max(s.CurLine, 0);
            const QString text = s.CurLine < lineCount ? lines_.line(s.CurLine) : QString();
            const QStringView line = TextBuffer::trimmed(text);
            blankRun = line.isEmpty() ? blankRun + 1 : 0;
            buffer.trim();
            if (!joinNext)
                buffer.append(u' ');
            joinNext = false;
            buffer.append(line);
            ++s.CurLine;

            if (s.CurLine >= lineCount) {
                s.CurLine = 0;
                if (buffer.size() > kLongPassLimit) {
                    buffer.trim();
                    buffer.append(u' ');
                    s.StreamDone = true;
                    return;
                }
                if (!options_.readNonStop())
                    s.StreamDone = true;
            }
            if (lineCount > 0 && progress_)
                progress_(int(qint64(s.CurLine) * 100 / lineCount));
            if (blankRun >= std::max(lineCount, 1))
                s.StreamDone = true;

            // A line ending in a hyphen loses it and is joined to the next line, whatever the
            // buffer holds already.
            if (options_.delMin() && !s.StreamDone && !buffer.isEmpty() && buffer.back() == u'-') {
                buffer.chopBack(1);
                joinNext = true;
                continue;
            }
            buffer.trim();
            buffer.append(u' ');
            break;
        }
    }
}

QString ReadingEngine::NextWord()
{
    ReadingState& s = state_;
    if (s.ReadBuffer.size() < kTopUpBelow) {
        RefillBuffer();
        if (s.PauseTicks == 0)
            s.PauseTicks = 1;
    }

    const QString word = takeWord();
    if (options_.smartPause() && options_.reactOnSigns() && !s.SentenceEnded && !word.isEmpty() &&
        isCapital(word.front()))
        s.PauseTicks += 2;
    s.SentenceEnded = false;
    return word;
}

QString ReadingEngine::takeWord()
{
    TextBuffer& buffer = state_.ReadBuffer;
    const int maxFit = state_.MaxFit;
    const int space = buffer.indexOfSpace();

    // A long word that is already trimmed and followed by one space and more text, or by
    // blanks alone, is cut where it stands. The buffer ends up as the general way below
    // leaves it, without moving the rest of the word: a huge word still streams in linear time.
    if (space > std::max(maxFit, 0) && !TextBuffer::isBlank(buffer.front()) &&
        !TextBuffer::isBlank(buffer.at(space - 1))) {
        const Cut cut = cutFor(buffer.view(0, space), maxFit);
        if (cut.take > 0) {
            buffer.trimBack();
            const bool lastWord = buffer.size() == space;
            if (lastWord || !TextBuffer::isBlank(buffer.at(space + 1))) {
                QString piece = buffer.takeFront(int(cut.take));
                if (cut.addHyphen)
                    piece += u'-';
                buffer.append(lastWord ? u"  " : u" ");
                --state_.WordCount;
                return piece;
            }
        }
    }

    // The word runs up to the first space. The rest is trimmed at once, so a run of spaces
    // separates like one.
    QString word;
    if (space >= 0)
        word = TextBuffer::trimmed(buffer.takeFront(space + 1)).toString();
    buffer.trim();
    buffer.append(u' ');

    // A piece of a word still counts as a word when shown: the word as a whole counts once.
    const Cut cut = cutFor(word, maxFit);
    if (cut.take > 0) {
        buffer.prepend(u' ');
        buffer.prepend(QStringView(word).sliced(cut.take));
        word.truncate(cut.take);
        if (cut.addHyphen)
            word += u'-';
        --state_.WordCount;
    }
    return word;
}

QString ReadingEngine::NextChunk()
{
    ReadingState& s = state_;
    QString chunk = NextWord();
    if (chunk.isEmpty()) {
        s.EndOfText = true;
        return chunk;
    }
    ++s.WordCount;
    s.CharCount += int(chunk.size());
    if (options_.reactOnSigns() && isPauseSign(chunk.back())) {
        applySignPause(chunk.back());
        return chunk;
    }

    for (;;) {
        const QString word = NextWord();
        if (word.isEmpty())
            return chunk;
        const qsizetype joined = chunk.size() + 1 + word.size();
        if (joined >= s.MaxFit || joined >= options_.chunkLength()) {
            s.ReadBuffer.prepend(u' ');
            s.ReadBuffer.prepend(word);
            return chunk;
        }
        chunk += u' ';
        chunk += word;
        ++s.WordCount;
        s.CharCount += int(word.size());
        if (options_.reactOnSigns() && isPauseSign(chunk.back())) {
            applySignPause(chunk.back());
            return chunk;
        }
    }
}

void ReadingEngine::applySignPause(QChar sign)
{
    ReadingState& s = state_;
    if (options_.shortPause())
        s.PauseTicks += 1;
    if (options_.longPause())
        s.PauseTicks += 2;
    if (options_.smartPause()) {
        s.PauseTicks += 1;
        if (isSentenceEnd(sign)) {
            s.SentenceEnded = true;
            s.PauseTicks += 1;
        }
    }
}

} // namespace zl

// TestEngineModel: the engine against the plain string algorithm on random texts and settings.
#include "EngineFixture.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using zl::EngineFixture;
using zl::FakeReadingOptions;

namespace {

// Runs the engine in step with PlainEngine, a simple model of the same rules, on random texts, and
// compares results and state after each call. RandomText supplies lines, settings and disturbances
// from a numbered seed. Both sides read the same lines and options, so a switched option reaches
// both, but position, flags and MaxFit are held twice and must be set on both. The trimming here
// removes codes up to 32, so control characters such as \x01 go along with spaces.
QString trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// The word stream and chunker done the plain way: the buffer is a QString rebuilt at every step.
class PlainEngine {
public:
    PlainEngine(const QStringList& lines, const FakeReadingOptions& options)
        : lines_(lines), options_(options)
    {
    }

    void refill()
    {
        bool joinNext = false;
        int blankRun = 0;
        while (buffer.size() < 400 && !streamDone) {
            for (;;) {
                const int count = int(lines_.size());
                // A position below zero counts as the first line, and one past the end reads as an
                // empty line.
                curLine = std::max(curLine, 0);
                const QString line = trim(curLine < count ? lines_.at(curLine) : QString());
                blankRun = line.isEmpty() ? blankRun + 1 : 0;
                buffer = joinNext ? trim(buffer) + line : trim(buffer) + u' ' + line;
                joinNext = false;
                ++curLine;
                if (curLine >= count) {
                    curLine = 0;
                    // Tested only when the text wraps: a buffer this full ends the stream even in
                    // non-stop reading, and returns before progress is reported.
                    if (buffer.size() > 5000) {
                        buffer = trim(buffer) + u' ';
                        streamDone = true;
                        return;
                    }
                    if (!options_.nonStop)
                        streamDone = true;
                }
                // The wrap has already set curLine to 0, so four lines report 25, 50, 75 and 0,
                // not 100. An empty text reports nothing.
                if (count > 0)
                    progress.append(curLine * 100 / count);
                // As many blank lines in a row as the text has lines means there is nothing to
                // read; without this, non-stop reading of a blank text would loop forever. The max
                // lets an empty text stop after one pass.
                if (blankRun >= std::max(count, 1))
                    streamDone = true;
                // Drops the hyphen and adds the next line without a space, so "стро-" and "ка"
                // become "строка". Once the stream is done no line follows, and the hyphen stays.
                if (options_.joinHyphens && !streamDone && buffer.endsWith(u'-')) {
                    buffer.chop(1);
                    joinNext = true;
                    continue;
                }
                // The buffer ends in one space, which nextWord() needs to find the end of the last
                // word.
                buffer = trim(buffer) + u' ';
                break;
            }
        }
    }

    QString nextWord()
    {
        if (buffer.size() < 100) {
            refill();
            // A top-up raises a zero pause to one tick, even when the stream was already done and
            // no line came.
            if (pauseTicks == 0)
                pauseTicks = 1;
        }
        // An exhausted buffer holds a single space, so the word comes out empty, which callers
        // take as the end.
        const qsizetype p = buffer.indexOf(u' ') + 1;
        QString word = buffer.left(p);
        buffer.remove(0, p);
        buffer = trim(buffer) + u' ';
        word = trim(word);
        // The capital pause is skipped right after a sentence end, which has already earned its
        // ticks. A word put back by nextChunk() passes here again and can earn it twice.
        if (options_.smartOn && options_.signs && !sentenceEnded && !word.isEmpty() &&
            zl::isCapital(word.front()))
            pauseTicks += 2;
        sentenceEnded = false;
        if (word.size() > maxFit) {
            QString rest = word;
            const qsizetype h = word.indexOf(u'-') + 1;
            // A word is cut after its first hyphen if at least two characters come before it and
            // the piece stays under maxFit. With maxFit 8, "кто-нибудь" gives "кто-" and "нибудь".
            if (h > 2 && h < maxFit) {
                word = word.left(h);
                rest.remove(0, h);
            } else {
                // Two less than maxFit leaves room for the added hyphen; at maxFit 1 one character
                // is taken and gets none.
                const int take = std::max(maxFit - 2, 1);
                // Reached when maxFit is 0 or below: a word of one character or none cannot be cut
                // further and is returned whole.
                if (take >= word.size())
                    return word;
                word = take < maxFit ? word.left(take) + u'-' : word.left(take);
                rest.remove(0, take);
            }
            buffer = rest + u' ' + buffer;
            // nextChunk() counts each piece it takes, so each cut takes one off: three pieces come
            // from two cuts and count as one word.
            --wordCount;
        }
        return word;
    }

    QString nextChunk()
    {
        QString chunk = nextWord();
        if (chunk.isEmpty()) {
            endOfText = true;
            return chunk;
        }
        ++wordCount;
        charCount += int(chunk.size());
        if (options_.signs && zl::isPauseSign(chunk.back())) {
            signPause(chunk.back());
            return chunk;
        }
        for (;;) {
            const QString word = nextWord();
            // The chunk so far is still returned; endOfText waits for the next call, whose first
            // word is empty.
            if (word.isEmpty())
                return chunk;
            const QString joined = chunk + u' ' + word;
            if (joined.size() >= maxFit || joined.size() >= options_.length) {
                // Put back before it is counted, with a space to part it from the rest.
                buffer = word + u' ' + buffer;
                return chunk;
            }
            chunk = joined;
            ++wordCount;
            charCount += int(word.size());
            if (options_.signs && zl::isPauseSign(chunk.back())) {
                signPause(chunk.back());
                return chunk;
            }
        }
    }

    QString buffer;
    int curLine = 0;
    bool streamDone = false;
    bool endOfText = false;
    int pauseTicks = 0;
    bool sentenceEnded = false;
    int wordCount = 0;
    int charCount = 0;
    int maxFit = 50;
    QList<int> progress;

private:
    // The first two pauses treat all signs alike. Only the smart pause sets sentenceEnded, which
    // keeps the next capital from adding ticks.
    void signPause(QChar sign)
    {
        if (options_.shortOn)
            pauseTicks += 1;
        if (options_.longOn)
            pauseTicks += 2;
        if (options_.smartOn) {
            pauseTicks += 1;
            if (sign == u'.' || sign == u'!' || sign == u'?') {
                sentenceEnded = true;
                pauseTicks += 1;
            }
        }
    }

    // References, not copies, so the reader that owns the lines and options must outlive this
    // object.
    const QStringList& lines_;
    const FakeReadingOptions& options_;
};

// The same seed gives the same draws in the same order, so a failure can be repeated from its
// seed. An added or reordered draw changes the rest of that run.
class RandomText {
public:
    explicit RandomText(quint32 seed) : random_(seed) {}

    int below(int n) { return int(random_.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }

    QString word()
    {
        static const QStringList vocabulary{
            u"мама"_s,     u"Мама"_s,       u"раму."_s,       u"Папа"_s,
            u"газету,"_s,  u"а"_s,          u"я"_s,           u"спал."_s,
            u"Да,"_s,      u"ёлка"_s,       u"Ёлка"_s,        u"London"_s,
            u"123"_s,      u"кто-нибудь"_s, u"из-за"_s,       u"стро-"_s,
            u"-"_s,        u"\u2014"_s,     u"\u2026"_s,      u"\u00bbтак\u00bb"_s,
            u"(скобка)"_s, u"'цитата'"_s,   u"\"кавычки\""_s, u"слово\x01"_s,
            u"\x01"_s,     u"\tтаб"_s,      u"вопрос?"_s,     u"ура!"_s,
            u"итак:"_s,    u"точка;с"_s,    u"а-б-в-г-д-е"_s, u"Ж"_s,
        };
        // 10 to 129 characters, enough to be cut several times under most values of maxFit.
        if (chance(8)) {
            // A long word, sometimes with hyphens.
            QString word;
            const int length = 10 + below(120);
            for (int i = 0; i < length; ++i)
                word += chance(6) ? QChar(u'-') : QChar(below(2) ? u'б' : u'Ы');
            return word;
        }
        return vocabulary.at(below(int(vocabulary.size())));
    }

    QString line()
    {
        switch (below(10)) {
        case 0:
            return QString();
        case 1:
            return u"  \t "_s;
        default:
            break;
        }
        QString line = chance(30) ? u"  "_s : QString();
        // The rare lines of 400 to 1199 words can push the buffer past 5000 characters and reach
        // that branch of refill().
        const int words = chance(5) ? 400 + below(800) : below(14);
        for (int i = 0; i < words; ++i) {
            if (i > 0)
                line += chance(85) ? u" "_s : (below(2) ? u"   "_s : u" \x01 "_s);
            line += word();
        }
        // A hyphen at the end of a line exercises the joining of lines, both on a word and
        // standing alone.
        if (chance(20))
            line += below(2) ? u"-"_s : u" -"_s;
        return line;
    }

    QStringList text()
    {
        QStringList lines;
        const int count = below(16);
        for (int i = 0; i < count; ++i)
            lines.append(line());
        return lines;
    }

    // One time in ten gives -1 to 4, where cutting has its special cases; otherwise 3 to 54.
    int maxFit() { return chance(10) ? below(6) - 1 : 3 + below(52); }

private:
    QRandomGenerator random_;
};

} // namespace

class TestEngineModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameAsPlainAlgorithm();
};

// Between calls the run is disturbed as the windows would: position moves, Start, a new MaxFit,
// options switched.
void TestEngineModel::sameAsPlainAlgorithm()
{
    for (quint32 seed = 1; seed <= 400; ++seed) {
        RandomText random(seed);
        EngineFixture reader(random.text());
        FakeReadingOptions& options = reader.options;
        options.joinHyphens = random.chance(50);
        options.nonStop = random.chance(40);
        options.signs = random.chance(80);
        options.setPause(static_cast<FakeReadingOptions::Pause>(random.below(4)));
        options.length = 1 + random.below(50);

        PlainEngine plain(reader.lines.lines, options);
        QList<int> progress;
        reader.engine.setProgressHandler([&](int percent) { progress.append(percent); });
        zl::ReadingState& state = reader.state();
        state.MaxFit = plain.maxFit = random.maxFit();

        for (int call = 0; call < 600; ++call) {
            // Moves the position as a jump in the text would. The range reaches one past the line
            // count, so positions outside the text are tried too.
            if (random.chance(3)) {
                state.ReadBuffer.clear();
                plain.buffer.clear();
                state.CurLine = plain.curLine = random.below(int(reader.lines.lines.size()) + 2);
            }
            // Lets a finished stream start again, with buffer and position left as they are.
            if (random.chance(3)) {
                state.StreamDone = plain.streamDone = false;
                state.EndOfText = plain.endOfText = false;
            }
            if (random.chance(2))
                state.MaxFit = plain.maxFit = random.maxFit();
            if (random.chance(2))
                options.length = 1 + random.below(50);
            if (random.chance(1))
                options.joinHyphens = !options.joinHyphens;

            // Single words are mixed in, so a chunk may begin in the middle of a cut word or just
            // after a sentence end.
            const bool wordOnly = random.chance(10);
            const QString got = wordOnly ? reader.engine.NextWord() : reader.engine.NextChunk();
            const QString expected = wordOnly ? plain.nextWord() : plain.nextChunk();
            const QByteArray where =
                "seed " + QByteArray::number(seed) + ", call " + QByteArray::number(call);
            QVERIFY2(got == expected, where);
            // The buffer is compared as well as the word, so a slip shows at the call that made it
            // and not many words later.
            QVERIFY2(state.ReadBuffer.toString() == plain.buffer, where);
            QVERIFY2(state.CurLine == plain.curLine, where);
            QVERIFY2(state.StreamDone == plain.streamDone, where);
            QVERIFY2(state.EndOfText == plain.endOfText, where);
            QVERIFY2(state.PauseTicks == plain.pauseTicks, where);
            QVERIFY2(state.SentenceEnded == plain.sentenceEnded, where);
            QVERIFY2(state.WordCount == plain.wordCount, where);
            QVERIFY2(state.CharCount == plain.charCount, where);
            QVERIFY2(progress == plain.progress, where);
            // Half the time the run goes on past the end, to check repeated calls there and a
            // later restart.
            if (state.EndOfText && random.chance(50))
                break;
        }
    }
}

QTEST_APPLESS_MAIN(TestEngineModel)
#include "tst_enginemodel.moc"

// ReadingSession: a reading run without widgets.
#include "session/ReadingSession.h"

#include "engine/DisplayLayout.h"
#include "engine/LineSource.h"
#include "session/Clock.h"

#include <QTimer>

#include <algorithm>

namespace zl {

namespace {

// Steps back reach this many chunks into the past.
constexpr std::size_t kShownKept = 2000;

bool endsSentence(const QString& chunk)
{
    if (chunk.isEmpty())
        return false;
    // A closing quote or bracket after the mark still ends the sentence.
    qsizetype i = chunk.size() - 1;
    while (i > 0 && (chunk.at(i) == u'"' || chunk.at(i) == u'\'' || chunk.at(i) == u')' ||
                     chunk.at(i) == u'\u00BB' || chunk.at(i) == u'\u201D'))
        --i;
    const QChar c = chunk.at(i);
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

} // namespace

ReadingSession::ReadingSession(const LineSource& lines, const ReadingOptions& options,
                               const Clock& clock, QTimer& tickTimer, QObject* parent)
    : QObject(parent), lines_(lines), clock_(clock), timer_(tickTimer), engine_(lines, options)
{
    workStart_ = clock_.nowMs();
    // The engine reports every fetched line; the share is worked out here like everywhere else.
    engine_.setProgressHandler([this](int) { Q_EMIT percentChanged(percent()); });
    connect(&timer_, &QTimer::timeout, this, &ReadingSession::tick);
}

ReadingSession::~ReadingSession() = default;

bool ReadingSession::ticking() const
{
    return timer_.isActive();
}

int ReadingSession::fitLines(int wanted, int availableHeight, int lineHeight)
{
    lineCount_ = fitLineCount(wanted, availableHeight, lineHeight);
    return lineCount_;
}

int ReadingSession::percentOf(int line, int lines)
{
    return lines > 0 ? int(qint64(line) * 100 / lines) : 0;
}

int ReadingSession::percentOf(int line) const
{
    return percentOf(line, lines_.lineCount());
}

int ReadingSession::lineAt(int percent) const
{
    return int(qint64(lines_.lineCount()) * percent / 100);
}

qint64 ReadingSession::workTime() const
{
    return clock_.nowMs() - workStart_;
}

qint64 ReadingSession::readingTime() const
{
    return clock_.nowMs() + readTotal_ - readStart_;
}

SpeedFigures ReadingSession::speed() const
{
    const ReadingState& s = engine_.state();
    return speedFigures(s.WordCount, s.CharCount, TimeToSeconds(clock_.nowMs() - countStart_));
}

SpeedFigures RunFacts::speed() const
{
    return speedFigures(words, chars, TimeToSeconds(activeMs));
}

RunFacts ReadingSession::runFacts() const
{
    RunFacts facts = run_;
    if (!running_)
        return facts;
    const ReadingState& s = engine_.state();
    facts.chars += s.CharCount;
    facts.words += s.WordCount;
    facts.percentEnd = percent();
    if (timer_.isActive() && displayShown())
        facts.activeMs += clock_.nowMs() - lastActiveMs_;
    return facts;
}

void ReadingSession::resetWorkTime()
{
    workStart_ = clock_.nowMs();
}

void ReadingSession::resetReadingTime()
{
    readTotal_ = 0;
    readStart_ = clock_.nowMs();
}

void ReadingSession::start()
{
    ReadingState& s = engine_.state();
    s.StreamDone = false;
    s.EndOfText = false;
    setTicking(true);
    running_ = true;
    Q_EMIT runningChanged(true);
    readStart_ = clock_.nowMs();
    resetCounters();
    run_ = {};
    run_.percentStart = percent();
    forgetShown();
}

void ReadingSession::stop()
{
    if (!running_)
        return;
    setTicking(false); // counts the active time up to now
    const ReadingState& s = engine_.state();
    run_.chars += s.CharCount;
    run_.words += s.WordCount;
    run_.percentEnd = percent();
    running_ = false;
    readTotal_ += clock_.nowMs() - readStart_;
    Q_EMIT runningChanged(false);
    Q_EMIT runEnded(run_);
}

void ReadingSession::tick()
{
    ReadingState& s = engine_.state();
    // Missed slots count against the pause of the chunk on screen, so every chunk still ends
    // on its slot; then the tick does the work of its own slot.
    if (const qint64 missed = advanceTickGrid(); missed > 0)
        s.PauseTicks = int(std::max<qint64>(0, s.PauseTicks - missed));
    countActiveTime();
    if (s.EndOfText) {
        stop();
        Q_EMIT endOfText();
        return;
    }
    if (s.PauseTicks > 0) {
        --s.PauseTicks;
        return;
    }
    if (displayShown())
        showChunks();
    if (lines_.lineCount() > 0)
        Q_EMIT percentChanged(percent());
}

void ReadingSession::showChunks()
{
    ReadingState& s = engine_.state();
    QStringList chunks;
    onScreen_ = 0;
    for (int i = 0; i < lineCount_; ++i) {
        const int words = s.WordCount;
        const int chars = s.CharCount;
        QString chunk = engine_.NextChunk();
        if (!chunk.isEmpty()) {
            ++run_.chunks;
            ++onScreen_;
            shown_.push_back({chunk, s.WordCount - words, s.CharCount - chars});
            if (shown_.size() > kShownKept)
                shown_.pop_front();
        }
        chunks << std::move(chunk);
    }
    onScreen_ = std::min(onScreen_, int(shown_.size()));
    Q_EMIT chunksReady(chunks);
}

bool ReadingSession::stepBack()
{
    const int first = int(shown_.size()) - onScreen_;
    return first > 0 && rewindTo(first - 1);
}

bool ReadingSession::stepBackToSentence()
{
    const int first = int(shown_.size()) - onScreen_;
    auto startsSentence = [this](int index) {
        return index == 0 || endsSentence(shown_[std::size_t(index) - 1].text);
    };
    int index = first;
    if (startsSentence(index))
        --index;
    while (index > 0 && !startsSentence(index))
        --index;
    return index >= 0 && rewindTo(index);
}

bool ReadingSession::rewindTo(int index)
{
    if (!running_ || !timer_.isActive() || index < 0 || index >= int(shown_.size()))
        return false;
    ReadingState& s = engine_.state();
    while (int(shown_.size()) > index) {
        const ShownChunk& chunk = shown_.back();
        s.ReadBuffer.prepend(u' ');
        s.ReadBuffer.prepend(chunk.text);
        // Counted when it is shown again; counts folded in by a reset come off the run's.
        s.WordCount -= chunk.words;
        s.CharCount -= chunk.chars;
        --run_.chunks;
        shown_.pop_back();
    }
    if (s.WordCount < 0) {
        run_.words += s.WordCount;
        s.WordCount = 0;
    }
    if (s.CharCount < 0) {
        run_.chars += s.CharCount;
        s.CharCount = 0;
    }
    s.EndOfText = false;
    s.PauseTicks = 0;
    s.SentenceEnded = index > 0 && endsSentence(shown_.back().text);
    ++run_.stepsBack;
    countActiveTime();
    showChunks();
    // The screen shown now gets its full delay.
    restartTickGrid();
    timer_.start();
    return true;
}

void ReadingSession::forgetShown()
{
    shown_.clear();
    onScreen_ = 0;
}

void ReadingSession::seekPercent(int percent)
{
    seekLine(lineAt(percent));
}

void ReadingSession::seekLine(int line)
{
    setTicking(false);
    engine_.state().CurLine = line;
    restartStream();
    if (running_)
        setTicking(true);
}

void ReadingSession::goToStart()
{
    restartStream();
    engine_.state().CurLine = 0;
    Q_EMIT percentChanged(0);
}

void ReadingSession::restartStream()
{
    engine_.state().ReadBuffer.clear();
    engine_.state().StreamDone = false;
    forgetShown();
}

void ReadingSession::textChanged()
{
    engine_.state().ReadBuffer.clear();
    forgetShown();
}

void ReadingSession::placeAt(int line)
{
    engine_.state().CurLine = line;
}

void ReadingSession::caretChosen(int line)
{
    restartStream();
    engine_.state().CurLine = line;
}

void ReadingSession::suspend()
{
    setTicking(false);
}

void ReadingSession::resume()
{
    if (!running_)
        return;
    setTicking(true);
    resetCounters();
}

void ReadingSession::resetCounters()
{
    if (running_) {
        run_.chars += engine_.state().CharCount;
        run_.words += engine_.state().WordCount;
    }
    countStart_ = clock_.nowMs();
    engine_.state().WordCount = 0;
    engine_.state().CharCount = 0;
    Q_EMIT countersReset();
}

void ReadingSession::setDelay(int ms)
{
    tickDelay_ = 0;
    timer_.setInterval(ms);
    if (timer_.isActive())
        restartTickGrid(); // a running timer starts its new interval now
}

void ReadingSession::setTicking(bool on)
{
    if (on && !timer_.isActive()) {
        restartTickGrid();
        lastActiveMs_ = clock_.nowMs();
        timer_.start();
    } else if (!on) {
        if (timer_.isActive())
            countActiveTime();
        timer_.stop();
    }
    Q_EMIT tickingChanged(on);
}

void ReadingSession::countActiveTime()
{
    const qint64 now = clock_.nowMs();
    if (running_ && displayShown())
        run_.activeMs += now - lastActiveMs_;
    lastActiveMs_ = now;
}

void ReadingSession::restartTickGrid()
{
    if (tickDelay_ > 0) {
        timer_.setInterval(tickDelay_);
        tickDelay_ = 0;
    }
    tickGridStart_ = clock_.nowMs();
    ticksOnGrid_ = 0;
}

// A late timer runs its next interval from the late tick, so ticks late by more than a delay
// would shift all later ones. Instead the tick takes the slot it falls in, the slots it missed
// are only counted (never made up by a burst of chunks), and the timer waits for the next slot.
qint64 ReadingSession::advanceTickGrid()
{
    const qint64 now = clock_.nowMs();
    if (tickDelay_ > 0) {
        // The shortened wait has ended on a slot; the delay runs from here again.
        timer_.setInterval(tickDelay_);
        tickDelay_ = 0;
    }
    const int delay = timer_.interval();
    if (delay <= 0)
        return 0;
    const qint64 due = tickGridStart_ + (ticksOnGrid_ + 1) * delay;
    const qint64 missed = std::max<qint64>(0, (now - due) / delay);
    ticksOnGrid_ += 1 + missed;
    if (missed > 0 && timer_.isActive()) {
        tickDelay_ = delay;
        timer_.start(int(tickGridStart_ + (ticksOnGrid_ + 1) * delay - now));
    }
    return missed;
}

} // namespace zl

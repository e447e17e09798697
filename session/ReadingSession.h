// ReadingSession: a reading run without widgets. It owns the engine, the run state, the tick
// grid, the line count and the counters, and tells the windows what to show through signals.
#pragma once

#include "engine/ReadingEngine.h"
#include "engine/ReadingStats.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>

class QTimer;

namespace zl {

// What one reading run showed, counted by the session alone.
struct RunFacts {
    int percentStart = 0;
    int percentEnd = 0;
    // The speed counters over the whole run, across their resets: only what was shown.
    int chars = 0;
    int words = 0;
    int chunks = 0;
    // Steps back taken; what they showed again is counted once above.
    int stepsBack = 0;
    // Ticking with a window showing the chunks; pauses, dialogs and a hidden window left out.
    qint64 activeMs = 0;

    // The status strip's figures for these counters.
    SpeedFigures speed() const;
};

class Clock;
class LineSource;
class ReadingOptions;

class ReadingSession : public QObject {
    Q_OBJECT
public:
    // The line source, the options, the clock and the tick timer must outlive the session. The
    // timer's timeout runs tick(); its interval is the delay.
    ReadingSession(const LineSource& lines, const ReadingOptions& options, const Clock& clock,
                   QTimer& tickTimer, QObject* parent = nullptr);
    ~ReadingSession() override;

    // The state of the word stream and the chunker; only the session's intents change it.
    const ReadingState& state() const { return engine_.state(); }

    // A run is active: started and not stopped since.
    bool running() const { return running_; }
    // The tick timer runs (a run may be suspended).
    bool ticking() const;

    // The number of display lines asked for.
    int wantedLines() const { return wantedLines_; }
    void setWantedLines(int count) { wantedLines_ = count; }
    // Display lines filled on every tick.
    int lineCount() const { return lineCount_; }
    void setLineCount(int count) { lineCount_ = count; }
    // The number of lines asked for, lowered to what fits in `availableHeight`; becomes the
    // line count.
    int fitLines(int wanted, int availableHeight, int lineHeight);
    // Characters that fit on a display line.
    void setMaxFit(int chars) { engine_.state().MaxFit = chars; }

    // Share of a text of `lines` lines before `line`, in percent; 0 for an empty text.
    static int percentOf(int line, int lines);
    // The same for the session's text.
    int percentOf(int line) const;
    // The line at `percent` of the text.
    int lineAt(int percent) const;
    // Share of the text fetched so far.
    int percent() const { return percentOf(state().CurLine); }

    // Decides whether a tick takes chunks; by default every tick does. The windows say whether
    // one of them can show the chunks.
    void setDisplayCheck(std::function<bool()> shown) { displayShown_ = std::move(shown); }

    // Clock values, in milliseconds.
    qint64 workStart() const { return workStart_; }
    qint64 readStart() const { return readStart_; }
    qint64 readTotal() const { return readTotal_; }
    qint64 countStart() const { return countStart_; }
    qint64 workTime() const;
    // Reading time of all runs, the present one counted up to now.
    qint64 readingTime() const;
    SpeedFigures speed() const;
    // The present run so far; the last run once it has ended.
    RunFacts runFacts() const;
    // The text the session reads.
    const LineSource& lines() const { return lines_; }
    void resetWorkTime();
    void resetReadingTime();

public Q_SLOTS:
    // Starts a run from the present line; a run at the end of the text starts a new pass.
    void start();
    // Ends the run and adds its time to the reading time; nothing when no run is active.
    void stop();
    // One tick: shows the next chunks, or waits out a pause, or ends the run at the end of text.
    void tick();
    // Moves the reading position; a running session goes on from there on a fresh tick grid.
    void seekPercent(int percent);
    void seekLine(int line);
    // Back to the first line; the ticks go on as they were.
    void goToStart();
    // The buffered words belong to the old place; the stream goes on from CurLine, also when
    // the pass over the text had already fetched its last line.
    void restartStream();
    // The text changed under the stream (pasted, cut, replaced): the buffered words are dropped
    // and the stream fetches afresh from the present line.
    void textChanged();
    // Reading goes on from `line` once the buffered words are shown: the caret was put where
    // reading stands, or a saved position is restored.
    void placeAt(int line);
    // The user chose `line` by moving the caret: the stream starts afresh there.
    void caretChosen(int line);
    // Stops the ticks without ending the run, and starts them again with fresh speed counters.
    void suspend();
    void resume();
    // Fresh speed counters from now.
    void resetCounters();
    // The time each chunk stays on screen; a ticking session starts its new interval now.
    void setDelay(int ms);
    // While a run ticks: the screen goes back one chunk, or to the start of the sentence on
    // screen (of the one before when the screen starts a sentence), at once, and the run goes
    // on from there. What was taken back is counted again only when shown again. False when
    // there is nothing to go back to.
    bool stepBack();
    bool stepBackToSentence();

Q_SIGNALS:
    void chunksReady(const QStringList& chunks);
    void percentChanged(int percent);
    void runningChanged(bool running);
    void tickingChanged(bool ticking);
    void endOfText();
    void countersReset();
    // A run has ended (stopped, or the text used up): what it showed.
    void runEnded(const zl::RunFacts& facts);

private:
    friend class ReadingSessionTestAccess;

    void setTicking(bool on);
    // The tick's due times: a grid of the delay from the moment the timer started on it.
    void restartTickGrid();
    // Moves the grid on for the tick now handled; returns the slots it missed by coming late.
    qint64 advanceTickGrid();
    // Adds the time since the last tick to the run's active time when the chunks are shown.
    void countActiveTime();
    bool displayShown() const { return !displayShown_ || displayShown_(); }
    // Fills the display lines with the next chunks.
    void showChunks();
    // Puts the chunks shown from history index `index` on back into the stream and shows the
    // screen from there.
    bool rewindTo(int index);
    void forgetShown();

    const LineSource& lines_;
    const Clock& clock_;
    QTimer& timer_;
    ReadingEngine engine_;
    std::function<bool()> displayShown_;
    bool running_ = false;
    int lineCount_ = 1;
    int wantedLines_ = 1;
    qint64 workStart_ = 0;
    qint64 readStart_ = 0;
    qint64 readTotal_ = 0;
    qint64 countStart_ = 0;
    qint64 tickGridStart_ = 0; // clock time of slot 0 of the tick grid
    qint64 ticksOnGrid_ = 0;   // the slot the last tick stood for
    int tickDelay_ = 0;        // the delay while the timer runs a shortened interval to the grid
    RunFacts run_;             // the run's counters folded in at each reset, and its active time
    qint64 lastActiveMs_ = 0;  // clock time up to which the active time is counted
    // The chunks of the run shown last, oldest first, with what each added to the counters;
    // the screen holds the last onScreen_ of them.
    struct ShownChunk {
        QString text;
        int words = 0;
        int chars = 0;
    };
    std::deque<ShownChunk> shown_;
    int onScreen_ = 0;
};

} // namespace zl

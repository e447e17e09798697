// JournalRun and its neighbours: the values the training journal keeps (reading runs, Schulte
// table rounds, recent texts) and the rule that leaves accidental starts out.
#pragma once

#include "engine/ReadingStats.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace zl {

enum class RunKind { Reading = 0, Widening = 1 };
// The pause kind of the run: none when the reaction to punctuation is off.
enum class PauseMode { None = 0, Short = 1, Long = 2, Smart = 3 };
enum class SpeedUnit { Chars, Words };

// One finished run, as the reading session counted it.
struct JournalRun {
    qint64 id = 0;       // given by the journal; 0 until recorded
    QDateTime endedAt;   // kept and read back in UTC; shown with toLocalTime()
    RunKind kind = RunKind::Reading;
    QString title;       // the file name or the first words of a pasted text
    QString fingerprint; // textFingerprint() of the whole text
    int percentStart = 0;
    int percentEnd = 0;
    int charsShown = 0;  // the speed counters: only what was shown
    int wordsShown = 0;
    qint64 activeMs = 0; // reading time without pauses
    int delayMs = 0;
    int lines = 1;
    int chunkLength = 0;
    PauseMode pauseMode = PauseMode::None;
    bool fullScreen = false;
    // Filled by later exercises; empty when the run had none.
    std::optional<int> comprehension;  // 0..100
    std::optional<int> stepsBack;
    std::optional<int> pacedDelayMs;   // the delay after an automatic pace change
    std::optional<int> chunkLengthEnd; // widening runs
    // Not kept in the journal: the percentage of the speed that speedIn() gives, 100 but in
    // effectiveRuns(), where it is the comprehension score.
    int speedPercent = 100;

    // The status strip's figures for these counters: speedFigures() over TimeToSeconds().
    SpeedFigures speed() const;
    // speed() in `unit`, times speedPercent / 100.
    int speedIn(SpeedUnit unit) const;
    // The speed times the comprehension score; none for a run without a check.
    std::optional<int> effectiveSpeedIn(SpeedUnit unit) const;
    // Steps back per 1,000 words shown; none when the run counted no steps.
    std::optional<double> stepsBackPerThousandWords() const;

    bool operator==(const JournalRun&) const = default;
};

enum class SchulteSymbols { Digits = 0, Letters = 1 };

// One round of a Schulte table.
struct SchulteRound {
    qint64 id = 0;
    QDateTime endedAt;
    int gridSize = 5; // 3..7
    SchulteSymbols symbols = SchulteSymbols::Digits;
    qint64 timeMs = 0;
    int errors = 0;

    bool operator==(const SchulteRound&) const = default;
};

// A text loaded from a file, with the place where reading stopped.
struct RecentText {
    QString path;
    QString title;
    int percent = 0;
    QDateTime usedAt;

    bool operator==(const RecentText&) const = default;
};

// The runs that had a comprehension check, each with its score as its speedPercent, so that
// their speed is the effective speed (the speed times the score): what the journal shows and
// draws as the effective speed.
QList<JournalRun> effectiveRuns(const QList<JournalRun>& runs);

// Runs shorter than this are accidental starts and are not recorded.
inline constexpr int kMinRunChunks = 10;
inline constexpr qint64 kMinRunActiveMs = 10000;

// True for an accidental start: fewer than kMinRunChunks chunks shown or less than
// kMinRunActiveMs of active reading.
bool isAccidentalStart(int chunksShown, qint64 activeMs);

// The fingerprint of a text's content: the first 128 bits of the SHA-256 of its UTF-16 code
// units, in hex.
QString textFingerprint(QStringView text);

} // namespace zl

// ReadingStats: the time and speed figures of the status strip.
#pragma once

#include <QString>

namespace zl {

// Whole seconds of a span's time of day: the span in seconds, milliseconds dropped, below 24
// hours. Spans come from a monotonic clock, so one that crosses midnight counts its true length;
// a negative span counts as 0.
int TimeToSeconds(qint64 spanMs);

// "H:MM:SS" of a span, without a leading zero on the hours.
QString timeText(qint64 spanMs);

struct SpeedFigures {
    int wordsPerMinute = 0; // cut down to tens
    int charsPerMinute = 0; // cut down to hundreds
};

// Reading speed from the counters and the seconds they took; both 0 when `seconds` is 0.
SpeedFigures speedFigures(int wordCount, int charCount, int seconds);

} // namespace zl

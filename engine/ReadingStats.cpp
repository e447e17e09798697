// ReadingStats: the time and speed figures of the status strip.
#include "engine/ReadingStats.h"

#include <QLatin1Char>

namespace zl {

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

} // namespace

int TimeToSeconds(qint64 spanMs)
{
    if (spanMs < 0)
        return 0;
    // The remainder by a day is taken in 64 bits, before the cast, so a very long span cannot
    // overflow int: 90061000 ms is 90061 s and gives 3661.
    return int(spanMs / 1000 % kSecondsPerDay);
}

QString timeText(qint64 spanMs)
{
    const int seconds = TimeToSeconds(spanMs);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

SpeedFigures speedFigures(int wordCount, int charCount, int seconds)
{
    if (seconds <= 0)
        return {};
    // Multiplying in 64 bits keeps large counters from overflowing; 137 words in 40 s give 205,
    // shown as 200.
    const qint64 words = qint64(wordCount) * 60 / seconds;
    const qint64 chars = qint64(charCount) * 60 / seconds;
    return {int(words / 10 * 10), int(chars / 100 * 100)};
}

} // namespace zl

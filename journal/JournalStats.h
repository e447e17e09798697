// JournalStats: personal best, daily medians and the trend of reading runs, and the daily
// figures of Schulte rounds; pure functions over what the journal read.
#pragma once

#include "journal/JournalRun.h"

#include <QDate>
#include <QList>

#include <optional>

namespace zl {

// The fastest run in `unit`; the earliest of equals; none for no runs.
std::optional<JournalRun> personalBest(const QList<JournalRun>& runs, SpeedUnit unit);

struct DailyMedian {
    QDate day;     // local date of the runs' ends
    double median; // of the runs' speeds; the mean of the middle two for an even count
    int runs;

    bool operator==(const DailyMedian&) const = default;
};

// One value per local day with runs, oldest day first.
QList<DailyMedian> dailyMedians(const QList<JournalRun>& runs, SpeedUnit unit);

// The least-squares line through the daily medians (x: the day, y: the median), read at the
// first and the last day.
struct Trend {
    bool known = false; // false with fewer than two days, or a line that starts at or below 0
    double startValue = 0;
    double endValue = 0;
    double percent = 0; // (endValue - startValue) / startValue, in percent
    int days = 0;       // from the first to the last day
};

Trend trendOf(const QList<DailyMedian>& medians);

struct SchulteDay {
    QDate day;
    int gridSize;
    qint64 bestMs;
    double medianMs;
    int rounds;

    bool operator==(const SchulteDay&) const = default;
};

// Per local day and grid size, oldest day first, smaller grids first.
QList<SchulteDay> schulteDays(const QList<SchulteRound>& rounds);

// The fastest round of a grid size (fewer errors first among equal times).
std::optional<SchulteRound> schulteBest(const QList<SchulteRound>& rounds, int gridSize);

} // namespace zl

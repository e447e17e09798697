// JournalStats: personal best, daily medians and trend of reading runs, Schulte daily figures.
#include "journal/JournalStats.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace zl {

namespace {

// Turns stored runs and rounds into summary figures, with no state kept between calls.
// dailyMedians and schulteDays date each item through a LocalDays of their own, then group by that
// date and take medians. trendOf works on a list like the one dailyMedians returns and relies on
// its day order. The two searches for a best entry make one pass with a pointer into the caller's
// list and copy the winner only on return.
template <typename T>
double medianOf(QList<T> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    // Each operand becomes a double before the addition, so halves survive: 3, 5, 8, 20 gives (5 +
    // 8) / 2 = 6.5.
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

// Local dates of instants, with the offset from UTC looked up once a week of time: the offset
// at both ends of a week that holds no change of it serves every instant in between, and a
// week with a change takes each instant's own. Looking local time up costs microseconds, too
// much for every run of a large journal.
class LocalDays {
public:
    QDate dayOf(const QDateTime& when)
    {
        const qint64 ms = when.toMSecsSinceEpoch();
        const qint64 week = floorDiv(ms, kWeekMs);
        auto it = offsets_.constFind(week);
        if (it == offsets_.cend()) {
            const int first = QDateTime::fromMSecsSinceEpoch(week * kWeekMs).offsetFromUtc();
            const int last =
                QDateTime::fromMSecsSinceEpoch((week + 1) * kWeekMs - 1).offsetFromUtc();
            // Caches the week's verdict, so later instants of the same week cost one hash lookup.
            it = offsets_.insert(week, first == last ? first : kChanging);
        }
        if (*it == kChanging)
            return when.toLocalTime().date();
        // Shifting by the offset before dividing gives the local day. At 10800 s, 79,200,000 ms
        // becomes 90,000,000, which is day 1: 2 January 1970.
        return kEpoch.addDays(floorDiv(ms + qint64(*it) * 1000, kDayMs));
    }

private:
    // Plain division rounds toward zero and would put instants just before 1970 into day 0; here
    // -1 ms gives day -1. Expects b to be positive.
    static qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); }

    static constexpr qint64 kDayMs = 24 * 3600 * 1000;
    static constexpr qint64 kWeekMs = 7 * kDayMs;
    // Marks a week whose two ends differ; no real offset reaches this value.
    static constexpr int kChanging = std::numeric_limits<int>::min();
    inline static const QDate kEpoch{1970, 1, 1};
    QHash<qint64, int> offsets_;
};

} // namespace

std::optional<JournalRun> personalBest(const QList<JournalRun>& runs, SpeedUnit unit)
{
    const JournalRun* best = nullptr;
    int bestSpeed = 0;
    for (const JournalRun& run : runs) {
        const int speed = run.speedIn(unit);
        // Testing for no best yet comes first, so a run of speed 0 can still win. Ties go by end
        // time, whatever the list order.
        if (!best || speed > bestSpeed
            || (speed == bestSpeed && run.endedAt < best->endedAt)) {
            best = &run;
            bestSpeed = speed;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

QList<DailyMedian> dailyMedians(const QList<JournalRun>& runs, SpeedUnit unit)
{
    std::vector<std::pair<QDate, int>> speeds;
    speeds.reserve(size_t(runs.size()));
    LocalDays days;
    for (const JournalRun& run : runs)
        speeds.emplace_back(days.dayOf(run.endedAt), run.speedIn(unit));
    // Pairs compare by date first, so one sort makes each day a contiguous block.
    std::sort(speeds.begin(), speeds.end());
    QList<DailyMedian> result;
    for (auto first = speeds.cbegin(); first != speeds.cend();) {
        auto last = first;
        // The first pass always matches itself, so n is at least 1 and the outer loop moves on.
        while (last != speeds.cend() && last->first == first->first)
            ++last;
        // Sorted by speed within the day already.
        const auto n = last - first;
        const double median = n % 2 ? first[n / 2].second
                                    : (double(first[n / 2 - 1].second) + first[n / 2].second) / 2;
        result.append({first->first, median, int(n)});
        first = last;
    }
    return result;
}

Trend trendOf(const QList<DailyMedian>& medians)
{
    Trend trend;
    if (medians.size() < 2)
        return trend;
    const QDate first = medians.front().day;
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const DailyMedian& m : medians) {
        // Real day distances, so days without runs leave gaps: the 1st, 2nd and 5th give 0, 1 and
        // 4.
        const double x = double(first.daysTo(m.day));
        sumX += x;
        sumY += m.median;
        sumXX += x * x;
        sumXY += x * m.median;
    }
    const double n = double(medians.size());
    // Zero when all entries share one day, where the slope would divide by zero.
    const double spread = n * sumXX - sumX * sumX;
    if (spread <= 0)
        return trend;
    // Medians 200, 210, 250 on days 0, 1, 2: spread 6, slope (3 * 710 - 3 * 660) / 6 = 25,
    // intercept 195, end value 245, about 25.6 percent.
    const double slope = (n * sumXY - sumX * sumY) / spread;
    const double intercept = (sumY - slope * sumX) / n;
    trend.days = int(first.daysTo(medians.back().day));
    trend.startValue = intercept;
    trend.endValue = intercept + slope * trend.days;
    // The percentage divides by the start value; on this exit days and both values stay filled
    // while known is false.
    if (trend.startValue <= 0)
        return trend;
    trend.percent = (trend.endValue - trend.startValue) / trend.startValue * 100;
    trend.known = true;
    return trend;
}

QList<SchulteDay> schulteDays(const QList<SchulteRound>& rounds)
{
    // The map's key order, date then grid size, becomes the order of the result.
    QMap<std::pair<QDate, int>, QList<qint64>> groups;
    LocalDays days;
    for (const SchulteRound& round : rounds)
        groups[{days.dayOf(round.endedAt), round.gridSize}].append(round.timeMs);
    QList<SchulteDay> result;
    result.reserve(groups.size());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QList<qint64>& times = it.value();
        // A group exists only once a time was appended, so the minimum can be dereferenced.
        result.append({it.key().first, it.key().second,
                       *std::min_element(times.cbegin(), times.cend()), medianOf(times),
                       int(times.size())});
    }
    return result;
}

std::optional<SchulteRound> schulteBest(const QList<SchulteRound>& rounds, int gridSize)
{
    const SchulteRound* best = nullptr;
    for (const SchulteRound& round : rounds) {
        if (round.gridSize != gridSize)
            continue;
        // Time decides before errors; on a full tie the round earlier in the list stays.
        if (!best || std::pair(round.timeMs, round.errors) < std::pair(best->timeMs, best->errors))
            best = &round;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace zl

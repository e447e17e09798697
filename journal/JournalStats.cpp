// JournalStats: personal best, daily medians and trend of reading runs, Schulte daily figures.
#include "journal/JournalStats.h"

#include <QMap>

#include <algorithm>
#include <utility>

namespace zl {

namespace {

template <typename T>
double medianOf(QList<T> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

QDate localDay(const QDateTime& when)
{
    return when.toLocalTime().date();
}

} // namespace

std::optional<JournalRun> personalBest(const QList<JournalRun>& runs, SpeedUnit unit)
{
    const JournalRun* best = nullptr;
    int bestSpeed = 0;
    for (const JournalRun& run : runs) {
        const int speed = run.speedIn(unit);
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
    QMap<QDate, QList<int>> byDay;
    for (const JournalRun& run : runs)
        byDay[localDay(run.endedAt)].append(run.speedIn(unit));
    QList<DailyMedian> result;
    result.reserve(byDay.size());
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
        result.append({it.key(), medianOf(it.value()), int(it.value().size())});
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
        const double x = double(first.daysTo(m.day));
        sumX += x;
        sumY += m.median;
        sumXX += x * x;
        sumXY += x * m.median;
    }
    const double n = double(medians.size());
    const double spread = n * sumXX - sumX * sumX;
    if (spread <= 0)
        return trend;
    const double slope = (n * sumXY - sumX * sumY) / spread;
    const double intercept = (sumY - slope * sumX) / n;
    trend.days = int(first.daysTo(medians.back().day));
    trend.startValue = intercept;
    trend.endValue = intercept + slope * trend.days;
    if (trend.startValue <= 0)
        return trend;
    trend.percent = (trend.endValue - trend.startValue) / trend.startValue * 100;
    trend.known = true;
    return trend;
}

QList<SchulteDay> schulteDays(const QList<SchulteRound>& rounds)
{
    QMap<std::pair<QDate, int>, QList<qint64>> groups;
    for (const SchulteRound& round : rounds)
        groups[{localDay(round.endedAt), round.gridSize}].append(round.timeMs);
    QList<SchulteDay> result;
    result.reserve(groups.size());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QList<qint64>& times = it.value();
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
        if (!best || std::pair(round.timeMs, round.errors) < std::pair(best->timeMs, best->errors))
            best = &round;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace zl

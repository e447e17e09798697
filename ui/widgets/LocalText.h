// LocalText: numbers, dates and times as the interface language writes them: Russian
// (1 234, 2,5, 18.12.2026 14:05) or English (1,234, 2.5, 2026-12-18 14:05).
#pragma once

#include <QString>

class QDate;
class QDateTime;

namespace zl {

// A whole number with its digits grouped.
QString groupedNumber(qint64 value);
// A number with `decimals` digits after the decimal sign.
QString decimalText(double value, int decimals);
// A day.
QString dateText(const QDate& day);
// A moment, in local time, to the minute.
QString dateTimeText(const QDateTime& at);
// A chart axis label: the day and month, or with `months` the month and year.
QString axisDateText(const QDate& day, bool months);

} // namespace zl

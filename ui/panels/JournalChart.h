// JournalChart: the journal window's chart of reading speed over time, drawn with QPainter: one
// point per run and the daily medians as a line.
#pragma once

#include "journal/JournalStats.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QWidget>

namespace zl {

class JournalChart : public QWidget {
    Q_OBJECT
public:
    explicit JournalChart(QWidget* parent = nullptr);

    // The runs of the days firstDay..lastDay (local dates, both shown whole) and their daily
    // medians, in `unit`.
    void setData(const QList<JournalRun>& runs, const QList<DailyMedian>& medians,
                 QDate firstDay, QDate lastDay, SpeedUnit unit);

    // What is drawn: one point per run (x: its end in ms since the epoch, y: its speed), oldest
    // first; the medians; the days the x axis spans.
    const QList<QPointF>& points() const { return points_; }
    const QList<DailyMedian>& medians() const { return medians_; }
    QDate firstDay() const { return firstDay_; }
    QDate lastDay() const { return lastDay_; }
    SpeedUnit unit() const { return unit_; }
    // The top of the speed axis.
    double axisTop() const { return axisTop_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPointF> points_;
    QList<DailyMedian> medians_;
    QDate firstDay_;
    QDate lastDay_;
    SpeedUnit unit_ = SpeedUnit::Chars;
    double axisTop_ = 0;
    double axisStep_ = 0;
};

} // namespace zl

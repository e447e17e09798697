// JournalChart: axes, run points (one per screen pixel at most) and the median line.
#include "ui/panels/JournalChart.h"

#include "ui/panels/JournalRunsModel.h"
#include "ui/widgets/LocalText.h"

#include <QBitArray>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace zl {

namespace {

// Plots reading speed against calendar time, with dots for runs and a line through the daily
// medians. setData() does the preparing: it turns the runs into points sorted by time, picks the
// grid step and the axis top, and schedules a repaint. paintEvent() only reads those fields and
// maps them to pixels through two local functions, one per axis, so grid, ticks, dots and medians
// share one scale. The data is drawn under a clip around the plot, which is lifted before the
// legend.
const QColor kPointColor(70, 130, 180);
const QColor kMedianColor(214, 96, 24);

// Rounds up to 1, 2, 5 or 10 times a power of ten: 25 has power 10 and m 2.5, so it gives 50. Zero
// and negatives return early, as they have no usable logarithm.
double niceStep(double raw)
{
    if (raw <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    return (m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10) * power;
}

qint64 dayStartMs(QDate day)
{
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

JournalChart::JournalChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("journalChart"));
    setAccessibleName(tr("График скорости чтения"));
    // Qt does not erase the widget first, so paintEvent() has to fill the whole rect itself before
    // drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void JournalChart::setData(const QList<JournalRun>& runs, const QList<DailyMedian>& medians,
                           QDate firstDay, QDate lastDay, SpeedUnit unit)
{
    points_.clear();
    points_.reserve(runs.size());
    double top = 0;
    for (const JournalRun& run : runs) {
        const int speed = run.speedIn(unit);
        points_.append(QPointF(double(run.endedAt.toMSecsSinceEpoch()), speed));
        top = std::max(top, double(speed));
    }
    // Runs may come in any order; points() promises the oldest first, and paintEvent() keeps the
    // first point to reach a pixel.
    std::sort(points_.begin(), points_.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    medians_ = medians;
    for (const DailyMedian& m : medians_)
        top = std::max(top, m.median);
    firstDay_ = firstDay;
    lastDay_ = std::max(firstDay, lastDay);
    unit_ = unit;
    // The floor of 100 or 10 keeps the grid usable with no runs or very slow ones: with nothing to
    // show, 100 / 4 = 25 becomes a step of 50.
    axisStep_ = niceStep(std::max(top, unit == SpeedUnit::Chars ? 100.0 : 10.0) / 4);
    // The 0.05 leaves headroom above the fastest value: a top of 400 has step 100, and ceil(4.05)
    // ends the axis at 500, not 400. One step remains when top is 0.
    axisTop_ = std::max(1.0, std::ceil(top / axisStep_ + 0.05)) * axisStep_;

    setAccessibleDescription(
        points_.isEmpty()
            ? tr("Нет записей за этот период")
            : tr("Записей: %1, дней с записями: %2, с %3 по %4")
                  .arg(points_.size())
                  .arg(medians_.size())
                  .arg(dateText(firstDay_), dateText(lastDay_)));
    update();
}

QSize JournalChart::sizeHint() const
{
    return QSize(720, 260);
}

QSize JournalChart::minimumSizeHint() const
{
    return QSize(240, 140);
}

void JournalChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Base));
    const QFontMetrics fm = fontMetrics();
    const QString unitName = unit_ == SpeedUnit::Chars ? tr("зн/мин") : tr("сл/мин");

    const int left = std::max(fm.horizontalAdvance(groupedNumber(qint64(axisTop_))),
                              fm.horizontalAdvance(unitName))
        + 10;
    const int top = fm.height() + 8;
    const int bottom = fm.height() + 8;
    const int right = 12;
    const QRect plot(left, top, std::max(1, width() - left - right),
                     std::max(1, height() - top - bottom));

    // Speed axis with its grid.
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(QRect(0, 2, left + 40, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     unitName);
    const double scaleTop = axisTop_ > 0 ? axisTop_ : 1;
    // Pixel rows grow downwards, hence the subtraction: with a plot 200 high and a top of 500,
    // speed 250 lies 100 pixels above the bottom.
    auto yOf = [&](double speed) {
        return plot.bottom() - int(std::lround(speed / scaleTop * plot.height()));
    };
    if (axisStep_ > 0) {
        // The extra half step keeps rounding errors in the repeated addition from dropping the top
        // line.
        for (double v = 0; v <= axisTop_ + axisStep_ / 2; v += axisStep_) {
            const int y = yOf(v);
            painter.setPen(pal.color(QPalette::Mid));
            painter.drawLine(plot.left(), y, plot.right(), y);
            painter.setPen(pal.color(QPalette::Text));
            painter.drawText(QRect(0, y - fm.height() / 2, left - 6, fm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, groupedNumber(qint64(v)));
        }
    }

    // Time axis: day ticks at a step that leaves room for the labels.
    const int days = int(firstDay_.daysTo(lastDay_)) + 1;
    const qint64 startMs = firstDay_.isValid() ? dayStartMs(firstDay_) : 0;
    const qint64 endMs = firstDay_.isValid() ? dayStartMs(lastDay_.addDays(1)) : 1;
    const double span = double(std::max<qint64>(1, endMs - startMs));
    auto xOf = [&](double ms) {
        return plot.left() + int(std::lround((ms - startMs) / span * plot.width()));
    };
    if (firstDay_.isValid()) {
        const bool longSpan = days > 400;
        const int labelWidth = fm.horizontalAdvance(QStringLiteral("00.0000")) + 16;
        const int maxLabels = std::max(1, plot.width() / labelWidth);
        static const int steps[] = {1, 2, 7, 14, 30, 61, 91, 182, 365, 730, 1461, 3652};
        int step = steps[std::size(steps) - 1];
        for (int s : steps) {
            // Takes the smallest step whose tick count fits: 30 days with room for 8 labels
            // rejects 1 (31) and 2 (16) and takes 7 (5). If none fits, the largest step stays.
            if (days / s + 1 <= maxLabels) {
                step = s;
                break;
            }
        }
        painter.setPen(pal.color(QPalette::Text));
        for (int d = 0; d < days; d += step) {
            const QDate day = firstDay_.addDays(d);
            // Computed from the tick's own date, so it stays on local midnight when the clocks
            // change within the span.
            const int x = xOf(double(dayStartMs(day)));
            painter.drawLine(x, plot.bottom(), x, plot.bottom() + 4);
            painter.drawText(QRect(x - labelWidth / 2, plot.bottom() + 5, labelWidth, fm.height()),
                             Qt::AlignHCenter | Qt::AlignTop, axisDateText(day, longSpan));
        }
    }
    painter.setPen(pal.color(QPalette::Text));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // Without runs the axes stay, but medians and legend are left out along with the dots.
    if (points_.isEmpty()) {
        painter.drawText(plot, Qt::AlignCenter, tr("Нет записей за этот период"));
        return;
    }

    // Runs: each screen pixel drawn once, however many runs fall on it.
    painter.setClipRect(plot.adjusted(-3, -3, 3, 3));
    // One bit per pixel, with an extra column and row because xOf() can return left + width, one
    // past plot.right().
    QBitArray taken((plot.width() + 1) * (plot.height() + 1));
    QPolygon dots;
    dots.reserve(std::min<qsizetype>(points_.size(), taken.size()));
    for (const QPointF& p : points_) {
        const int x = xOf(p.x());
        const int y = yOf(p.y());
        // Clamping keeps the bit index in range for a point outside the plot; the dot itself keeps
        // its unclamped place, where the clip may cut it.
        const int cx = std::clamp(x - plot.left(), 0, plot.width());
        const int cy = std::clamp(y - plot.top(), 0, plot.height());
        const qsizetype bit = qsizetype(cy) * (plot.width() + 1) + cx;
        if (taken.testBit(bit))
            continue;
        taken.setBit(bit);
        dots.append(QPoint(x, y));
    }
    QPen dotPen(kPointColor, 4, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(dotPen);
    painter.drawPoints(dots);

    // Daily medians: a line through the days' middles.
    QPolygon line;
    line.reserve(medians_.size());
    for (const DailyMedian& m : medians_)
        line.append(QPoint(xOf(double(QDateTime(m.day, QTime(12, 0)).toMSecsSinceEpoch())),
                           yOf(m.median)));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kMedianColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    // Circles need at least six pixels of width per median: 600 pixels allow 100. A single median
    // makes no line, so its circle is what shows.
    if (line.size() <= plot.width() / 6) {
        painter.setBrush(kMedianColor);
        for (const QPoint& p : line)
            painter.drawEllipse(p, 3, 3);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipping(false);

    // Legend.
    const QString runsLabel = tr("запуск");
    const QString medianLabel = tr("медиана за день");
    // Laid out from the right edge: the median entry first, then x moves left for the run entry.
    int x = width() - right - fm.horizontalAdvance(medianLabel) - 22;
    const int y = 2 + fm.height() / 2;
    painter.setPen(QPen(kMedianColor, 2));
    painter.drawLine(x, y, x + 16, y);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(x + 20, 2 + fm.ascent(), medianLabel);
    x -= fm.horizontalAdvance(runsLabel) + 30;
    painter.setPen(dotPen);
    painter.drawPoint(x + 8, y);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(x + 18, 2 + fm.ascent(), runsLabel);
}

} // namespace zl

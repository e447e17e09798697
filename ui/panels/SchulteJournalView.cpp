// SchulteJournalView: the chart and the table of the Schulte rounds.
#include "ui/panels/SchulteJournalView.h"

#include "journal/Journal.h"
#include "journal/JournalRecorder.h"
#include "ui/widgets/LocalText.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zl {

namespace {

// Milliseconds in, seconds with one decimal out: 14000 becomes 14 seconds.
QString secondsText(double ms)
{
    return decimalText(ms / 1000.0, 1);
}

} // namespace

SchulteChart::SchulteChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("schulteChart"));
    setAccessibleName(tr("График времени таблиц Шульте"));
    setMinimumHeight(160);
    // Without the filled background the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void SchulteChart::setDays(const QList<SchulteDay>& days)
{
    days_ = days;
    update();
}

// Sizes 3..7 take the five colours in order; others are clamped to the nearest end, so 2 gets the
// colour of 3 and 9 that of 7.
QColor SchulteChart::colourOf(int gridSize)
{
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                                     QColor(0xff, 0x7f, 0x0e)};
    return colours[std::clamp(gridSize - 3, 0, 4)];
}

void SchulteChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics fm = fontMetrics();
    // Returns before first() and last() are called, which an empty list does not allow.
    if (days_.isEmpty()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect(), Qt::AlignCenter, tr("Раундов таблицы Шульте пока нет."));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The ends of the time axis are taken from the ends of the list, so the days must come in date
    // order, oldest first.
    const QDate first = days_.first().day;
    const QDate last = days_.last().day;
    const qint64 span = std::max<qint64>(1, first.daysTo(last));
    double top = 0;
    for (const SchulteDay& day : days_)
        top = std::max({top, day.medianMs, double(day.bestMs)});
    // Leaves a tenth of headroom and rounds up to a whole second: a highest time of 12300 ms gives
    // 13530, then 14000. The floor of 1000 keeps the scale above zero, as heights are divided by
    // it.
    top = std::max(1000.0, std::ceil(top * 1.1 / 1000.0) * 1000.0);

    const int legendHeight = fm.height() + 6;
    // Room is kept on the left for the second labels, above for the legend and below for the
    // dates.
    const QRect plot = rect().adjusted(fm.horizontalAdvance(QStringLiteral("0000")) + 12,
                                       legendHeight + 6, -16, -(fm.height() + 10));
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    painter.drawRect(plot);
    // Seconds on the left, the first and the last day below.
    painter.setPen(Qt::black);
    // Five labels at equal steps from the bottom up: with a top of 14000 ms they stand for 0, 3.5,
    // 7, 10.5 and 14 seconds.
    for (int i = 0; i <= 4; ++i) {
        const double ms = top * i / 4;
        const int y = plot.bottom() - int(plot.height() * i / 4.0);
        painter.drawText(QRect(0, y - fm.height() / 2, plot.left() - 6, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, secondsText(ms));
    }
    painter.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()),
                     Qt::AlignLeft, dateText(first));
    // With a single day the left label already names it.
    if (last != first)
        painter.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()),
                         Qt::AlignRight, dateText(last));

    // Maps a day and a time to a pixel. A sole day sits in the middle of the plot; otherwise x is
    // proportional to the days elapsed, so with ends ten days apart the sixth day lands halfway.
    // Gaps between training days therefore stay visible. y is subtracted from the bottom because
    // widget coordinates grow downwards.
    auto pointOf = [&](const QDate& day, double ms) {
        const double x = days_.size() == 1 || first == last
                             ? plot.center().x()
                             : plot.left() + plot.width() * double(first.daysTo(day)) / span;
        return QPointF(x, plot.bottom() - plot.height() * ms / top);
    };
    int legendX = plot.left();
    for (int size = 3; size <= 7; ++size) {
        QPainterPath best;
        QPainterPath median;
        QList<QPointF> dots;
        for (const SchulteDay& day : days_) {
            if (day.gridSize != size)
                continue;
            const QPointF b = pointOf(day.day, double(day.bestMs));
            const QPointF m = pointOf(day.day, day.medianMs);
            best.isEmpty() ? best.moveTo(b) : best.lineTo(b);
            median.isEmpty() ? median.moveTo(m) : median.lineTo(m);
            dots << b;
        }
        // A size without rounds gets neither marks nor a legend entry, so the legend closes up.
        if (dots.isEmpty())
            continue;
        const QColor colour = colourOf(size);
        // The dots of the previous size left a solid brush, and drawPath() fills a path with the
        // current brush.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, 1.5, Qt::DashLine));
        painter.drawPath(median);
        painter.setPen(QPen(colour, 2));
        painter.drawPath(best);
        painter.setBrush(colour);
        for (const QPointF& dot : dots)
            painter.drawEllipse(dot, 3, 3);
        const QString label = tr("%1 × %1").arg(size);
        painter.fillRect(QRect(legendX, 6 + fm.height() / 2 - 1, 14, 3), colour);
        painter.setPen(Qt::black);
        painter.drawText(legendX + 18, 6 + fm.ascent(), label);
        // Each entry takes 18 pixels for the swatch and its gap, the width of its label, and 16
        // pixels before the next entry.
        legendX += 18 + fm.horizontalAdvance(label) + 16;
    }
    painter.setPen(Qt::black);
    // The explanation gets what the legend entries leave of the row; the width is held at zero
    // when they leave nothing.
    painter.drawText(QRect(legendX, 6, std::max(0, width() - legendX - 16), fm.height()),
                     Qt::AlignRight, tr("линия — лучшее за день, пунктир — медиана, с"));
}

SchulteJournalView::SchulteJournalView(Journal& journal, JournalRecorder& recorder,
                                       QWidget* parent)
    : QWidget(parent), journal_(journal)
{
    setObjectName(QStringLiteral("schulteJournal"));
    chart_ = new SchulteChart(this);
    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("schulteTable"));
    table_->setAccessibleName(tr("Раунды таблиц Шульте"));
    table_->setHorizontalHeaderLabels(
        {tr("Когда"), tr("Таблица"), tr("Символы"), tr("Время, с"), tr("Ошибки")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(chart_);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Both recorder signals lead to a full reload rather than to a change of single rows, so the
    // chart and the table always come from the same reading of the journal.
    connect(&recorder, &JournalRecorder::schulteRecorded, this, &SchulteJournalView::reload);
    connect(&recorder, &JournalRecorder::schulteDeleted, this, &SchulteJournalView::reload);
    // This also fires when the current cell moves to another column of the same row, so listeners
    // can be told of a round they already show.
    connect(table_, &QTableWidget::currentCellChanged, this,
            &SchulteJournalView::currentRoundChanged);
    // Comes last because it fills the chart and the table made above.
    reload();
}

// The row serves directly as the index into rounds_, which holds only while the table keeps the
// order reload() filled it in; sorting the table would break it. The row is -1 when no cell is
// current, and the result is then empty. The round is returned as a copy, so it outlives the next
// reload.
std::optional<SchulteRound> SchulteJournalView::currentRound() const
{
    const int row = table_->currentRow();
    if (row < 0 || row >= rounds_.size())
        return std::nullopt;
    return rounds_[row];
}

void SchulteJournalView::reload()
{
    // The rounds are replaced before the table is touched: clearing the current cell emits
    // currentRoundChanged(), and a listener that asks for currentRound() then finds no row instead
    // of an old round.
    rounds_ = journal_.schulteRounds();
    chart_->setDays(schulteDays(rounds_));
    // Read again, the rows hold other rounds: no row stays chosen.
    table_->setCurrentIndex(QModelIndex());
    table_->clearSelection();
    table_->setRowCount(int(rounds_.size()));
    for (int row = 0; row < rounds_.size(); ++row) {
        const SchulteRound& round = rounds_[row];
        const QStringList cells = {
            dateTimeText(round.endedAt),
            tr("%1 × %1").arg(round.gridSize),
            round.symbols == SchulteSymbols::Digits ? tr("цифры") : tr("буквы"),
            secondsText(double(round.timeMs)), QString::number(round.errors)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Time and errors, columns 3 and 4, are numbers and go to the right.
            if (column >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that was in the cell.
            table_->setItem(row, column, item);
        }
    }
    // Needed even though the table reports changes itself: if no row was current, clearing it
    // emits nothing. If one was, listeners hear the signal twice in a reload.
    Q_EMIT currentRoundChanged();
}

} // namespace zl

// SchulteJournalView: the Schulte rounds of the training journal: a chart of the best and the
// median time per grid size and day, and the table of rounds, which follows the rounds the
// recorder keeps and deletes.
#pragma once

#include "journal/JournalRun.h"
#include "journal/JournalStats.h"

#include <QList>
#include <QWidget>

#include <optional>

class QTableWidget;

namespace zl {

class Journal;
class JournalRecorder;

// The chart: one colour per grid size, the day's best time as a solid line with dots, the
// day's median as a dashed line; time of day runs left to right, seconds bottom to top.
class SchulteChart : public QWidget {
    Q_OBJECT
public:
    explicit SchulteChart(QWidget* parent = nullptr);

    void setDays(const QList<SchulteDay>& days);
    const QList<SchulteDay>& days() const { return days_; }
    static QColor colourOf(int gridSize);

    QSize sizeHint() const override { return {640, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<SchulteDay> days_;
};

class SchulteJournalView : public QWidget {
    Q_OBJECT
public:
    // Both must outlive the view; new rounds the recorder keeps are shown as they come.
    SchulteJournalView(Journal& journal, JournalRecorder& recorder, QWidget* parent = nullptr);

    // Reads the rounds again.
    void reload();
    // The round of the table's current row, if any.
    std::optional<SchulteRound> currentRound() const;

    const QList<SchulteRound>& rounds() const { return rounds_; }
    SchulteChart* chart() const { return chart_; }
    QTableWidget* table() const { return table_; }

Q_SIGNALS:
    // The table's current row changed, or the rounds were read again.
    void currentRoundChanged();

private:
    Journal& journal_;
    QList<SchulteRound> rounds_; // newest first
    SchulteChart* chart_;
    QTableWidget* table_;
};

} // namespace zl

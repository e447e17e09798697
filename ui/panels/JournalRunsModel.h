// JournalRunsModel: the journal window's table of runs, newest first, sortable by any column.
#pragma once

#include "journal/JournalRun.h"
#include "ui/widgets/LocalText.h"

#include <QAbstractTableModel>
#include <QList>

namespace zl {

// A title as plain text on one line: tabs, line breaks and invisible format characters (direction
// marks among them) as spaces, other control characters as U+FFFD.
QString visibleTitle(const QString& title);

class JournalRunsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        EndedAt,
        Title,
        Percent,
        Chars,
        Words,
        ActiveTime,
        Speed,
        Comprehension,
        EffectiveSpeed,
        StepsBack,
        Delay,
        Lines,
        ChunkLength,
        Pause,
        FullScreen,
        ColumnCount
    };

    explicit JournalRunsModel(QObject* parent = nullptr);

    // The runs in any order; they are shown in the order of the last sort().
    void setRuns(QList<JournalRun> runs);
    void setUnit(SpeedUnit unit);
    SpeedUnit unit() const { return unit_; }

    // The run shown on `row`.
    const JournalRun& runAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void applySort();
    QString text(const JournalRun& run, int column) const;

    QList<JournalRun> runs_;
    QList<int> order_; // row → index into runs_
    SpeedUnit unit_ = SpeedUnit::Chars;
    int sortColumn_ = EndedAt;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

} // namespace zl

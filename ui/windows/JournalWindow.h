// JournalWindow: the training journal's window: personal best and trend, the chart of speed
// over time and the table of runs for a chosen period, deleting a run and the CSV export.
#pragma once

#include "journal/JournalRun.h"

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTabWidget;

namespace zl {

class Dialogs;
class Journal;
class JournalChart;
class JournalRecorder;
class JournalRunsModel;
class SchulteJournalView;

class JournalWindow : public QWidget {
    Q_OBJECT
public:
    enum class Period { Days30, Days90, Year, All };
    // What the chart, the best and the trend are of: the speed, or the speed times the
    // comprehension score (runs with a check only).
    enum class Measure { Speed, EffectiveSpeed };

    // `journal` is the window's read connection; `recorder` deletes runs and tells of new runs,
    // deletions and failed writes; `notice` is shown until the window is first hidden. All
    // must outlive the window.
    JournalWindow(Journal& journal, JournalRecorder& recorder, SpeedUnit unit,
                  const QString& notice, Dialogs& dialogs, QWidget* parent = nullptr);
    ~JournalWindow() override;

    Period period() const { return period_; }
    void setPeriod(Period period);
    SpeedUnit unit() const { return unit_; }
    void setUnit(SpeedUnit unit);
    Measure measure() const { return measure_; }
    void setMeasure(Measure measure);

    // Reads the period's runs again.
    void reload();
    // Asks, then deletes the run of the table's current row.
    void deleteCurrentRun();
    // The same for the Schulte tab's current round.
    void deleteCurrentRound();
    // Asks for a file and writes the whole journal's runs to it as CSV, or with the Schulte tab
    // shown its rounds.
    void exportCsv();

    // The parts, for the program's tests.
    JournalChart* chart() const { return chart_; }
    QTableView* table() const { return table_; }
    JournalRunsModel* model() const { return model_; }
    // The tab of the Schulte rounds.
    SchulteJournalView* schulteView() const { return schulte_; }
    QString bestText() const;
    QString trendText() const;
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleReload();
    void showFigures();
    void showStatus();
    QDate firstDayShown() const;
    QString periodPhrase(int days) const;

    Journal& journal_;
    JournalRecorder& recorder_;
    Dialogs& dialogs_;
    Period period_ = Period::Days30;
    SpeedUnit unit_;
    Measure measure_ = Measure::Speed;
    QString notice_;
    bool noticeSeen_ = false;
    QString failure_;   // why the last write failed
    QString readError_; // why the last read failed
    QString exported_;  // where the last export went
    bool stale_ = false;
    bool reloadQueued_ = false;

    QList<JournalRun> readingRuns_; // of the period, newest first
    QDate periodStart_;             // invalid for all runs

    QLabel* best_;
    QLabel* trend_;
    QLabel* status_;
    QComboBox* periodBox_;
    QComboBox* unitBox_;
    QComboBox* measureBox_;
    JournalChart* chart_;
    JournalRunsModel* model_;
    QTableView* table_;
    QPushButton* delete_;
    QPushButton* export_;
    SchulteJournalView* schulte_;
    QTabWidget* tabs_;
};

} // namespace zl

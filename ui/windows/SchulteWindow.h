// SchulteWindow: the Schulte table exercise: a grid of buttons over a SchulteTable round, its
// size and symbols (kept in "Trainer.ini"), the time, the errors and the best time of the size;
// every finished round goes into the training journal.
#pragma once

#include "controller/SchulteTable.h"
#include "journal/JournalRun.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zl {

class Clock;
class Journal;
class JournalRecorder;

class SchulteWindow : public QWidget {
    Q_OBJECT
public:
    // What the window works on; everything must outlive it.
    struct Parts {
        JournalRecorder& recorder;
        Journal* reader;         // earlier rounds for the best times; null: none known
        const Clock& clock;      // the rounds' time
        QString settingsPath;    // "Trainer.ini"
        RandomBits random = systemRandomBits();
    };

    explicit SchulteWindow(const Parts& parts, QWidget* parent = nullptr);
    ~SchulteWindow() override;

    // The date and time a round ends at; the system's by default.
    void setCalendar(std::function<QDateTime()> now) { now_ = std::move(now); }

    // A fresh shuffle of the chosen size and symbols.
    void newRound();
    void setGrid(int size, SchulteSymbols symbols);
    // The time stops while the program is inactive or the window hidden; the grid is covered.
    void pause();
    void resume();

    const SchulteTable& round() const { return *table_; }
    QList<QPushButton*> cells() const { return cells_; }
    QString resultText() const;
    // The best round of `size` known to the window: the journal's and this window's.
    std::optional<SchulteRound> best(int size) const;

Q_SIGNALS:
    // A finished round, handed to the journal.
    void roundFinished(const zl::SchulteRound& round);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildGrid();
    void picked(SchulteTable::Pick pick, int cell);
    void flash(int cell);
    void finishRound();
    void showProgress();
    void updateChoices();
    void saveChoices() const;

    Parts parts_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    std::unique_ptr<SchulteTable> table_;
    int size_ = 5;
    SchulteSymbols symbols_ = SchulteSymbols::Digits;
    bool appActive_ = true;
    QList<SchulteRound> known_; // rounds read from the journal and played here

    QComboBox* sizeBox_;
    QComboBox* symbolsBox_;
    QPushButton* again_;
    QStackedWidget* stack_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    QLabel* pausedNote_;
    QLabel* status_;
    QList<QPushButton*> cells_;
};

} // namespace zl

// SchulteTable: one round of a Schulte table without widgets: the symbols of a grid, their
// uniform shuffle, the picks in order with the errors, and the round's time on a monotonic clock.
#pragma once

#include "journal/JournalRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zl {

inline constexpr int kSchulteMinSize = 3;
inline constexpr int kSchulteMaxSize = 7;

// 32 uniformly random bits per call.
using RandomBits = std::function<quint32()>;
// The system's random source.
RandomBits systemRandomBits();

// A value uniformly in [0, bound) for 0 < bound, by rejection: no value is favoured.
quint32 uniformBelow(quint32 bound, const RandomBits& random);
// A uniformly random permutation of 0..count-1 (Fisher–Yates).
QList<int> uniformPermutation(int count, const RandomBits& random);

// The letters a letter table uses, in order: А..Я without Ё, Й, Ъ and Ь (29 letters).
QString schulteLetters();
// Whether a grid of `size` × `size` can hold `symbols` (letters fill at most a 5 × 5 grid).
bool schulteFits(int size, SchulteSymbols symbols);
// The symbols of a grid in the order they are to be found; empty when they do not fit.
QStringList schulteSequence(int size, SchulteSymbols symbols);

class SchulteTable {
public:
    enum class Pick {
        Right,   // the next symbol: found
        Wrong,   // an error, counted
        Pending, // typed so far is the start of the next symbol
        Ignored, // the round is over, or not a symbol
    };

    // A new round: the sequence shuffled into the cells. `size` and `symbols` must fit.
    SchulteTable(int size, SchulteSymbols symbols, const RandomBits& random);

    int size() const { return size_; }
    SchulteSymbols symbols() const { return symbols_; }
    int cellCount() const { return int(cells_.size()); }
    int centreCell() const { return cellCount() / 2; }
    // The symbol in `cell` (row by row from the top left).
    QString symbolAt(int cell) const { return sequence_[cells_[cell]]; }
    // The place of the cell's symbol in the sequence, 0 for the first.
    int orderAt(int cell) const { return cells_[cell]; }
    // The cell that holds the sequence's `index`-th symbol.
    int cellOf(int index) const { return int(cells_.indexOf(index)); }

    // Found so far, the symbol to find now (empty once done), the errors.
    int found() const { return found_; }
    QString nextSymbol() const { return done() ? QString() : sequence_[found_]; }
    int errors() const { return errors_; }
    bool done() const { return found_ == cellCount(); }

    // A click on `cell`.
    Pick pickCell(int cell, qint64 nowMs);
    // A key typed: digits add up to a number until it is the next one (right) or cannot become
    // it (wrong); a letter is right or wrong at once. Case does not matter.
    Pick type(QChar key, qint64 nowMs);
    // Forgets what was typed of a number.
    void clearTyped() { typed_.clear(); }
    QString typed() const { return typed_; }

    // The time runs from start() (the grid's first paint) to the last right pick, without the
    // paused stretches; picks before the start do not count.
    void start(qint64 nowMs);
    bool started() const { return started_; }
    void pause(qint64 nowMs);
    void resume(qint64 nowMs);
    bool paused() const { return paused_; }
    qint64 timeMs(qint64 nowMs) const;

private:
    Pick accept(int index, qint64 nowMs);

    int size_;
    SchulteSymbols symbols_;
    QStringList sequence_;
    QList<int> cells_; // cell → index in the sequence
    int found_ = 0;
    int errors_ = 0;
    QString typed_;
    bool started_ = false;
    bool paused_ = false;
    qint64 runStart_ = 0; // start of the stretch running now
    qint64 banked_ = 0;   // the stretches before it
    qint64 endMs_ = -1;   // the time once done
};

} // namespace zl

// SchulteTable: the symbols, the shuffle, the picks and the time of a Schulte table round.
#include "controller/SchulteTable.h"

#include <QRandomGenerator>

#include <utility>

namespace zl {

RandomBits systemRandomBits()
{
    return [] { return QRandomGenerator::system()->generate(); };
}

// Draws again while the value lies below 2^32 mod bound, so the values left divide evenly among
// the results. For bound 10 the remainder is 6: draws 0..5 are rejected and 4294967290 values
// remain, a multiple of 10. A bound of 0 would divide by zero.
quint32 uniformBelow(quint32 bound, const RandomBits& random)
{
    Q_ASSERT(bound > 0);
    // 2^32 mod bound values at the bottom would make the low results more likely.
    const quint32 skip = quint32(-bound) % bound;
    for (;;) {
        const quint32 value = random();
        if (value >= skip)
            return value % bound;
    }
}

QList<int> uniformPermutation(int count, const RandomBits& random)
{
    QList<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    // The bound i + 1 lets an element stay in its place; with i some orders could never come up. A
    // count of 0 or 1 draws nothing.
    for (int i = count - 1; i > 0; --i)
        std::swap(order[i], order[int(uniformBelow(quint32(i + 1), random))]);
    return order;
}

QString schulteLetters()
{
    return QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ");
}

bool schulteFits(int size, SchulteSymbols symbols)
{
    if (size < kSchulteMinSize || size > kSchulteMaxSize)
        return false;
    // With 29 letters a 5 × 5 grid (25) fits and a 6 × 6 one (36) does not.
    return symbols == SchulteSymbols::Digits || size * size <= schulteLetters().size();
}

QStringList schulteSequence(int size, SchulteSymbols symbols)
{
    QStringList sequence;
    if (!schulteFits(size, symbols))
        return sequence;
    const QString letters = schulteLetters();
    for (int i = 0; i < size * size; ++i)
        sequence << (symbols == SchulteSymbols::Digits ? QString::number(i + 1)
                                                       : QString(letters[i]));
    return sequence;
}

SchulteTable::SchulteTable(int size, SchulteSymbols symbols, const RandomBits& random)
    : size_(size), symbols_(symbols), sequence_(schulteSequence(size, symbols))
{
    Q_ASSERT(!sequence_.isEmpty());
    cells_ = uniformPermutation(int(sequence_.size()), random);
}

SchulteTable::Pick SchulteTable::pickCell(int cell, qint64 nowMs)
{
    if (cell < 0 || cell >= cellCount())
        return Pick::Ignored;
    // A click drops a half-typed number, so later digits start afresh.
    typed_.clear();
    return accept(cells_[cell], nowMs);
}

SchulteTable::Pick SchulteTable::type(QChar key, qint64 nowMs)
{
    if (done() || !started_ || paused_)
        return Pick::Ignored;
    if (symbols_ == SchulteSymbols::Letters) {
        // The sequence is in capitals, hence toUpper(). A letter outside this grid, such as К in a
        // 3 × 3 one that ends at И, is ignored without an error.
        const qsizetype index = sequence_.indexOf(QString(key.toUpper()));
        if (index < 0)
            return Pick::Ignored;
        return accept(int(index), nowMs);
    }
    if (!key.isDigit() || key.digitValue() < 0)
        return Pick::Ignored;
    // Digits of other scripts become ASCII, the form QString::number() gave the sequence.
    typed_ += QChar(u'0' + key.digitValue());
    const QString& next = sequence_[found_];
    // When 12 is next, "1" is pending and "2" completes it; "13" is wrong, counts one error and
    // clears the typed digits.
    if (typed_ == next) {
        typed_.clear();
        return accept(found_, nowMs);
    }
    if (next.startsWith(typed_))
        return Pick::Pending;
    typed_.clear();
    ++errors_;
    return Pick::Wrong;
}

SchulteTable::Pick SchulteTable::accept(int index, qint64 nowMs)
{
    if (done() || !started_ || paused_)
        return Pick::Ignored;
    if (index != found_) {
        ++errors_;
        return Pick::Wrong;
    }
    // endMs_ is still -1 here, so timeMs() works out the running time, which then stays fixed.
    if (++found_ == cellCount())
        endMs_ = timeMs(nowMs);
    return Pick::Right;
}

void SchulteTable::start(qint64 nowMs)
{
    // A repeated call must not move runStart_, or the time already run would be lost.
    if (started_)
        return;
    started_ = true;
    paused_ = false;
    runStart_ = nowMs;
}

void SchulteTable::pause(qint64 nowMs)
{
    if (!started_ || paused_ || done())
        return;
    // Started at 1000, paused at 4000 and resumed at 10000, the round banks 3000 and reads 5000 at
    // 12000.
    banked_ += nowMs - runStart_;
    paused_ = true;
}

void SchulteTable::resume(qint64 nowMs)
{
    if (!paused_)
        return;
    paused_ = false;
    runStart_ = nowMs;
}

qint64 SchulteTable::timeMs(qint64 nowMs) const
{
    if (endMs_ >= 0)
        return endMs_;
    if (!started_)
        return 0;
    return banked_ + (paused_ ? 0 : nowMs - runStart_);
}

} // namespace zl

// Tests of the Schulte table's rules without a window: the symbols of each grid, the shuffle's
// uniformity under a seeded source, the picks by click and by typing, the round's time.
#include "controller/SchulteTable.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <random>

using namespace zl;

namespace {

RandomBits seeded(quint32 seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return quint32((*engine)()); };
}

// A source that hands out `values` in turn, counting the calls.
struct ScriptedBits {
    QList<quint32> values;
    int calls = 0;
    RandomBits bits()
    {
        return [this] { return values.at(calls++); };
    }
};

// Clicks the cells of the sequence's symbols from `from` to `to` (exclusive), `step` ms apart.
void clickInOrder(SchulteTable& table, int from, int to, qint64& now, qint64 step)
{
    for (int index = from; index < to; ++index) {
        now += step;
        QCOMPARE(table.pickCell(table.cellOf(index), now), SchulteTable::Pick::Right);
    }
}

} // namespace

class TestSchulteTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sequenceOfEachGrid_data();
    void sequenceOfEachGrid();
    void everySymbolOnceInEveryGrid();
    void boundedValuesSkipTheBiasedRange();
    void allPermutationsOfThreeEquallyLikely();
    void everySymbolEquallyLikelyInEveryCell();
    void clicksInOrderWithErrorsAndPause();
    void typedNumbersAndLetters();
};

void TestSchulteTable::sequenceOfEachGrid_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<SchulteSymbols>("symbols");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");
    QTest::newRow("3 digits") << 3 << SchulteSymbols::Digits << "1" << "9" << 9;
    QTest::newRow("7 digits") << 7 << SchulteSymbols::Digits << "1" << "49" << 49;
    QTest::newRow("3 letters") << 3 << SchulteSymbols::Letters << "А" << "И" << 9;
    QTest::newRow("5 letters") << 5 << SchulteSymbols::Letters << "А" << "Щ" << 25;
    QTest::newRow("6 letters: too few") << 6 << SchulteSymbols::Letters << "" << "" << 0;
    QTest::newRow("2: too small") << 2 << SchulteSymbols::Digits << "" << "" << 0;
    QTest::newRow("8: too large") << 8 << SchulteSymbols::Digits << "" << "" << 0;
}

void TestSchulteTable::sequenceOfEachGrid()
{
    QFETCH(int, size);
    QFETCH(SchulteSymbols, symbols);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);
    const QStringList sequence = schulteSequence(size, symbols);
    QCOMPARE(sequence.size(), count);
    QCOMPARE(schulteFits(size, symbols), count > 0);
    if (count > 0) {
        QCOMPARE(sequence.first(), first);
        QCOMPARE(sequence.last(), last);
    }
    const QString letters = schulteLetters();
    QCOMPARE(letters.size(), 29);
    for (const QChar left : QStringLiteral("ЁЙЪЬ"))
        QVERIFY(!letters.contains(left));
    QVERIFY(std::is_sorted(letters.cbegin(), letters.cend()));
}

void TestSchulteTable::everySymbolOnceInEveryGrid()
{
    const RandomBits random = seeded(7);
    for (int size = kSchulteMinSize; size <= kSchulteMaxSize; ++size) {
        for (const SchulteSymbols symbols : {SchulteSymbols::Digits, SchulteSymbols::Letters}) {
            if (!schulteFits(size, symbols))
                continue;
            const SchulteTable table(size, symbols, random);
            QStringList shown;
            for (int cell = 0; cell < table.cellCount(); ++cell) {
                shown << table.symbolAt(cell);
                QCOMPARE(table.cellOf(table.orderAt(cell)), cell);
            }
            QStringList sequence = schulteSequence(size, symbols);
            shown.sort();
            sequence.sort();
            QCOMPARE(shown, sequence);
            QCOMPARE(table.centreCell(), size * size / 2);
        }
    }
}

void TestSchulteTable::boundedValuesSkipTheBiasedRange()
{
    // 2^32 = 1 (mod 3): the value 0 would make 0 the likeliest result, so it is drawn again.
    ScriptedBits three{{0u, 5u}};
    QCOMPARE(uniformBelow(3, three.bits()), 2u);
    QCOMPARE(three.calls, 2);
    // 2^32 = 4 (mod 6): values 0..3 are drawn again, 4 is the first taken.
    ScriptedBits six{{0u, 1u, 3u, 4u}};
    QCOMPARE(uniformBelow(6, six.bits()), 4u);
    QCOMPARE(six.calls, 4);
    // A power of two has no biased range.
    ScriptedBits eight{{0u}};
    QCOMPARE(uniformBelow(8, eight.bits()), 0u);
    QCOMPARE(eight.calls, 1);
    ScriptedBits top{{0xFFFFFFFFu}};
    QCOMPARE(uniformBelow(3, top.bits()), 0xFFFFFFFFu % 3);
}

void TestSchulteTable::allPermutationsOfThreeEquallyLikely()
{
    // Chi-square over the 6 orders of 3 cells (5 degrees of freedom; 20.5 has p = 0.001). The
    // common faults (swapping with any cell, a modulo of a small source) give hundreds.
    constexpr int kShuffles = 60000;
    const RandomBits random = seeded(20261218);
    std::map<QList<int>, int> counts;
    for (int i = 0; i < kShuffles; ++i)
        ++counts[uniformPermutation(3, random)];
    QCOMPARE(int(counts.size()), 6);
    const double expected = kShuffles / 6.0;
    double chiSquare = 0;
    for (const auto& [order, count] : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 20.5, qPrintable(QString::number(chiSquare)));
}

void TestSchulteTable::everySymbolEquallyLikelyInEveryCell()
{
    // Each symbol of a 5 × 5 table over each cell: chi-square with 24 × 24 = 576 degrees of
    // freedom, below 690 (p ≈ 0.001).
    constexpr int kRounds = 20000;
    constexpr int kCells = 25;
    const RandomBits random = seeded(5);
    std::vector<int> counts(kCells * kCells, 0);
    for (int round = 0; round < kRounds; ++round) {
        const SchulteTable table(5, SchulteSymbols::Digits, random);
        for (int cell = 0; cell < kCells; ++cell)
            ++counts[table.orderAt(cell) * kCells + cell];
    }
    const double expected = double(kRounds) / kCells;
    double chiSquare = 0;
    for (const int count : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 690, qPrintable(QString::number(chiSquare)));
    QVERIFY2(chiSquare > 470, qPrintable(QString::number(chiSquare))); // not too even either
}

void TestSchulteTable::clicksInOrderWithErrorsAndPause()
{
    SchulteTable table(3, SchulteSymbols::Digits, seeded(1));
    qint64 now = 1000;
    // Before the grid is painted nothing counts.
    QCOMPARE(table.pickCell(table.cellOf(0), now), SchulteTable::Pick::Ignored);
    QCOMPARE(table.found(), 0);
    table.start(now);

    QCOMPARE(table.pickCell(table.cellOf(1), now += 400), SchulteTable::Pick::Wrong);
    clickInOrder(table, 0, 3, now, 700);
    // A symbol found before is a wrong click now: the table marks nothing.
    QCOMPARE(table.pickCell(table.cellOf(0), now += 100), SchulteTable::Pick::Wrong);
    QCOMPARE(table.pickCell(-1, now), SchulteTable::Pick::Ignored);
    QCOMPARE(table.pickCell(9, now), SchulteTable::Pick::Ignored);
    QCOMPARE(table.errors(), 2);
    QCOMPARE(table.nextSymbol(), QStringLiteral("4"));

    table.pause(now);
    now += 60000; // away from the program
    QCOMPARE(table.pickCell(table.cellOf(3), now), SchulteTable::Pick::Ignored);
    QCOMPARE(table.timeMs(now), 400 + 2100 + 100);
    table.resume(now);

    clickInOrder(table, 3, 9, now, 500);
    QVERIFY(table.done());
    QCOMPARE(table.nextSymbol(), QString());
    QCOMPARE(table.timeMs(now), 400 + 2100 + 100 + 3000);
    QCOMPARE(table.pickCell(table.cellOf(0), now + 10), SchulteTable::Pick::Ignored);
    QCOMPARE(table.timeMs(now + 99999), 5600); // stopped at the last right click
    QCOMPARE(table.errors(), 2);
}

void TestSchulteTable::typedNumbersAndLetters()
{
    using Pick = SchulteTable::Pick;
    SchulteTable numbers(4, SchulteSymbols::Digits, seeded(2));
    QCOMPARE(numbers.type(u'1', 0), Pick::Ignored); // not painted yet
    numbers.start(0);
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(numbers.type(QChar(u'0' + n), n), Pick::Right);
    QCOMPARE(numbers.type(u'x', 10), Pick::Ignored);
    QCOMPARE(numbers.type(u'1', 10), Pick::Pending); // 10 is next: "1" may become it
    QCOMPARE(numbers.typed(), QStringLiteral("1"));
    QCOMPARE(numbers.type(u'0', 11), Pick::Right);
    QCOMPARE(numbers.type(u'1', 12), Pick::Pending);
    QCOMPARE(numbers.type(u'2', 12), Pick::Wrong); // 12 while 11 is next
    QCOMPARE(numbers.typed(), QString());
    QCOMPARE(numbers.type(u'2', 13), Pick::Wrong); // 2 is no start of 11
    QCOMPARE(numbers.type(u'1', 13), Pick::Pending);
    numbers.clearTyped();
    QCOMPARE(numbers.type(u'1', 14), Pick::Pending);
    QCOMPARE(numbers.type(u'1', 15), Pick::Right);
    QCOMPARE(numbers.found(), 11);
    QCOMPARE(numbers.errors(), 2);
    QCOMPARE(numbers.type(QChar(0x0661), 16), Pick::Pending); // Arabic-Indic one, a digit 1

    SchulteTable letters(3, SchulteSymbols::Letters, seeded(3));
    letters.start(0);
    QCOMPARE(letters.type(u'а', 1), Pick::Right); // either case
    QCOMPARE(letters.type(u'Б', 2), Pick::Right);
    QCOMPARE(letters.type(u'Ё', 3), Pick::Ignored); // not in the table
    QCOMPARE(letters.type(u'7', 3), Pick::Ignored);
    QCOMPARE(letters.type(u'Г', 4), Pick::Wrong);
    QCOMPARE(letters.errors(), 1);
    QCOMPARE(letters.nextSymbol(), QStringLiteral("В"));
}

QTEST_GUILESS_MAIN(TestSchulteTable)
#include "tst_schultetable.moc"

// TestDisplayLayout: positions of the display lines and how many fit.
#include "engine/DisplayLayout.h"

#include <QTest>

// Checks two pure functions with tables of whole numbers: lineTop() centres a block of lines in a
// panel and gives the top of one line, counted from 1, and fitLineCount() cuts a wanted number of
// lines to what the height holds.
class TestDisplayLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineTop_data();
    void lineTop();
    void fitLineCount_data();
    void fitLineCount();
};

void TestDisplayLayout::lineTop_data()
{
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("extraOffset");
    QTest::addColumn<int>("top");

    // (323 - 77) / 2 = 123, plus the extra offset of 6.
    QTest::newRow("main window, one line") << 323 << 1 << 77 << 1 << 6 << 129;
    // (768 - 3 × 77) / 2 is 268.5, cut to 268; each further line adds 77.
    QTest::newRow("full screen, line 1 of 3") << 768 << 3 << 77 << 1 << 0 << 268;
    QTest::newRow("full screen, line 2 of 3") << 768 << 3 << 77 << 2 << 0 << 345;
    QTest::newRow("full screen, line 3 of 3") << 768 << 3 << 77 << 3 << 0 << 422;
    // (100 - 231) / 2 is -65.5, cut toward zero to -65, so the block starts above the panel.
    QTest::newRow("block taller than the panel") << 100 << 3 << 77 << 1 << 0 << -65;
    QTest::newRow("odd negative offset truncates toward zero") << 5 << 1 << 10 << 1 << 0 << -2;
}

void TestDisplayLayout::lineTop()
{
    QFETCH(int, panelHeight);
    QFETCH(int, lineCount);
    QFETCH(int, lineHeight);
    QFETCH(int, index);
    QFETCH(int, extraOffset);
    QFETCH(int, top);

    QCOMPARE(zl::lineTop(panelHeight, lineCount, lineHeight, index, extraOffset), top);
}

void TestDisplayLayout::fitLineCount_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("availableHeight");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("count");

    // 290 / 77 leaves room for three whole lines.
    QTest::newRow("nine wanted, three fit") << 9 << 323 - 33 << 77 << 3;
    QTest::newRow("three wanted, five fit") << 3 << 5 * 77 << 77 << 3;
    QTest::newRow("exact fit") << 3 << 3 * 77 << 77 << 3;
    QTest::newRow("font taller than the room") << 9 << 323 - 33 << 300 << 0;
    // The result stops at 0 and does not go negative with the height.
    QTest::newRow("no room at all") << 9 << -200 << 77 << 0;
    // A zero height cannot be divided by, so the wanted count comes back unchanged.
    QTest::newRow("zero line height keeps the wanted count") << 9 << 290 << 0 << 9;
}

void TestDisplayLayout::fitLineCount()
{
    QFETCH(int, wanted);
    QFETCH(int, availableHeight);
    QFETCH(int, lineHeight);
    QFETCH(int, count);

    QCOMPARE(zl::fitLineCount(wanted, availableHeight, lineHeight), count);
}

QTEST_APPLESS_MAIN(TestDisplayLayout)
#include "tst_displaylayout.moc"

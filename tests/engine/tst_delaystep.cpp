// TestDelayStep: the delay spinner's steps, clicked up and down through its range.
#include "engine/DelayStep.h"

#include <QTest>

#include <algorithm>

namespace {

// Checks the step size at the edges of its bands, then follows whole series of clicks between the
// two bounds. clickThrough() feeds each position back into delayStep(), so a wrong step anywhere
// on the way shifts the rest of the list.
constexpr int kMinDelay = 50;
constexpr int kMaxDelay = 9000;

// Positions the spinner passes through when clicked from `from` until it stops at a bound.
QList<int> clickThrough(int from, int direction)
{
    QList<int> positions{from};
    for (int p = from;;) {
        p = std::clamp(p + direction * zl::delayStep(p), kMinDelay, kMaxDelay);
        // At a bound the clamp gives the same position again, which ends the loop: 9000 + 500 is
        // cut back to 9000.
        if (p == positions.back())
            return positions;
        positions.append(p);
    }
}

} // namespace

class TestDelayStep : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void clickingUpFromTheLowest();
    void clickingDownFrom2300();
};

void TestDelayStep::steps_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("step");

    QTest::newRow("50") << 50 << 50;
    QTest::newRow("399") << 399 << 50;
    // 400 already belongs to the larger step, whereas 1000 and 2000 still belong to the smaller
    // one.
    QTest::newRow("400") << 400 << 100;
    QTest::newRow("1000") << 1000 << 100;
    QTest::newRow("1001") << 1001 << 300;
    QTest::newRow("2000") << 2000 << 300;
    QTest::newRow("2001") << 2001 << 500;
    QTest::newRow("9000") << 9000 << 500;
}

void TestDelayStep::steps()
{
    QFETCH(int, position);
    QFETCH(int, step);

    QCOMPARE(zl::delayStep(position), step);
}

void TestDelayStep::clickingUpFromTheLowest()
{
    QList<int> expected;
    for (int p = 50; p <= 400; p += 50)
        expected.append(p);
    for (int p = 500; p <= 1000; p += 100)
        expected.append(p);
    // 1000 still steps by 100, and from 1100 on the step is 300.
    expected << 1100 << 1400 << 1700 << 2000;
    for (int p = 2300; p <= 8800; p += 500)
        expected.append(p);
    // 8800 + 500 passes the bound and is cut to 9000.
    expected.append(9000);

    QCOMPARE(clickThrough(kMinDelay, +1), expected);
}

void TestDelayStep::clickingDownFrom2300()
{
    // The way down differs from the way up, since the step depends on the position being left:
    // 2300 - 500 = 1800, then 300 at a time to 900.
    QList<int> expected{2300, 1800, 1500, 1200, 900};
    for (int p = 800; p >= 400; p -= 100)
        expected.append(p);
    for (int p = 300; p >= 50; p -= 50)
        expected.append(p);

    QCOMPARE(clickThrough(2300, -1), expected);
}

QTEST_APPLESS_MAIN(TestDelayStep)
#include "tst_delaystep.moc"

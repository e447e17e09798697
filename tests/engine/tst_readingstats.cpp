// TestReadingStats: the time text and the speed figures.
#include "engine/ReadingStats.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the time and speed functions of ReadingStats against tables of rows. Each _data slot
// fills the rows that the slot of the same name fetches, so column names and types must agree
// between addColumn and QFETCH. Spans are in milliseconds, built from these constants.
constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;

} // namespace

class TestReadingStats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timeOfSpan_data();
    void timeOfSpan();
    void speedFigures_data();
    void speedFigures();
};

void TestReadingStats::timeOfSpan_data()
{
    QTest::addColumn<qint64>("spanMs");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << 0 << u"0:00:00"_s;
    QTest::newRow("fraction dropped") << 59 * kSecond + 999 << 59 << u"0:00:59"_s;
    QTest::newRow("minutes") << kMinute + kSecond << 61 << u"0:01:01"_s;
    QTest::newRow("hours without leading zero")
        << 10 * kHour + 5 * kMinute + 3 * kSecond << 36303 << u"10:05:03"_s;
    // One millisecond short of 24 hours, 86399999 ms, still counts as 86399 whole seconds.
    QTest::newRow("last second of a day") << 24 * kHour - 1 << 86399 << u"23:59:59"_s;
    // Whole days drop out: 90005 seconds less 86400 leave 3605, so the hours start again from 0.
    QTest::newRow("a day and more") << 25 * kHour + 5 * kSecond << 3605 << u"1:00:05"_s;
    QTest::newRow("negative span") << -5 * kSecond << 0 << u"0:00:00"_s;
}

void TestReadingStats::timeOfSpan()
{
    QFETCH(qint64, spanMs);
    QFETCH(int, seconds);
    QFETCH(QString, text);

    QCOMPARE(zl::TimeToSeconds(spanMs), seconds);
    QCOMPARE(zl::timeText(spanMs), text);
}

void TestReadingStats::speedFigures_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("wordsPerMinute");
    QTest::addColumn<int>("charsPerMinute");

    // 123 * 60 / 47 is 157, cut to 150; 800 * 60 / 47 is 1021, cut to 1000.
    QTest::newRow("cut to tens and hundreds") << 123 << 800 << 47 << 150 << 1000;
    // Both rates are 90 a minute, but characters are cut to hundreds, which leaves 0.
    QTest::newRow("characters below a hundred") << 15 << 15 << 10 << 90 << 0;
    QTest::newRow("no time passed") << 100 << 1000 << 0 << 0 << 0;
    // 50,000,000 * 60 is 3,000,000,000, past the int limit of 2,147,483,647, though the final
    // figures fit an int.
    QTest::newRow("counts beyond 32 bits when multiplied")
        << 50'000'000 << 2'000'000'000 << 60 << 50'000'000 << 2'000'000'000;
}

void TestReadingStats::speedFigures()
{
    QFETCH(int, words);
    QFETCH(int, chars);
    QFETCH(int, seconds);
    QFETCH(int, wordsPerMinute);
    QFETCH(int, charsPerMinute);

    const zl::SpeedFigures figures = zl::speedFigures(words, chars, seconds);
    QCOMPARE(figures.wordsPerMinute, wordsPerMinute);
    QCOMPARE(figures.charsPerMinute, charsPerMinute);
}

QTEST_APPLESS_MAIN(TestReadingStats)
#include "tst_readingstats.moc"

// Tests of the journal's figures: a run's speed, the accidental-start rule, personal best,
// daily medians, the trend and the Schulte days, and the CSV quoting.
#include "journal/JournalCsv.h"
#include "journal/JournalStats.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using namespace zl;

namespace {

// A reading run ended at `hour` o'clock local time on day `day` of March 2024, read at
// `charsPerMinute` characters and a tenth of that in words for a whole minute.
JournalRun runAt(int day, int hour, int charsPerMinute)
{
    // With exactly one minute of reading the counts are the speeds: 1000 gives 1000 characters and
    // 100 words a minute. Speeds are cut down to hundreds and tens, so pass multiples of 100 to
    // get the same number back.
    JournalRun run;
    // Without a zone QDateTime means local time, which is what the grouping by day goes by.
    run.endedAt = QDateTime(QDate(2024, 3, day), QTime(hour, 0));
    run.charsShown = charsPerMinute;
    run.wordsShown = charsPerMinute / 10;
    run.activeMs = 60000;
    return run;
}

} // namespace

// Qt Test pairs each test with the function of the same name plus "_data" and runs it once per
// row. A column's name and type must match its QFETCH, so change both together.
class JournalStatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speedIsTheStatusStrips_data();
    void speedIsTheStatusStrips();
    void effectiveSpeedIsTheSpeedTimesTheScore_data();
    void effectiveSpeedIsTheSpeedTimesTheScore();
    void accidentalStarts_data();
    void accidentalStarts();
    void bestMediansAndTrend_data();
    void bestMediansAndTrend();
    void trendOfAStraightLine();
    void schulteDaysAndBest();
    void csvQuoting_data();
    void csvQuoting();
};

void JournalStatsTest::speedIsTheStatusStrips_data()
{
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("words");
    QTest::addColumn<qint64>("activeMs");
    QTest::addColumn<int>("charsPerMinute");
    QTest::addColumn<int>("wordsPerMinute");
    // Whole seconds, then cut down to hundreds and tens.
    QTest::newRow("a minute") << 1234 << 203 << qint64(60000) << 1200 << 200;
    // 59,999 ms counts as 59 s: 1234 * 60 / 59 is 1254, cut to 1200, and 203 * 60 / 59 is 206, cut
    // to 200.
    QTest::newRow("milliseconds dropped") << 1234 << 203 << qint64(59999) << 1200 << 200;
    QTest::newRow("59 s") << 1290 << 209 << qint64(59000) << 1300 << 210;
    // Zero whole seconds must give zero speed, not a division by zero.
    QTest::newRow("under a second") << 500 << 80 << qint64(999) << 0 << 0;
    QTest::newRow("nothing shown") << 0 << 0 << qint64(30000) << 0 << 0;
    // 130,000 words in 60 minutes are 2166 a minute, cut down to 2160.
    QTest::newRow("an hour") << 900000 << 130000 << qint64(3600000) << 15000 << 2160;
}

void JournalStatsTest::speedIsTheStatusStrips()
{
    QFETCH(int, chars);
    QFETCH(int, words);
    QFETCH(qint64, activeMs);
    QFETCH(int, charsPerMinute);
    QFETCH(int, wordsPerMinute);
    JournalRun run;
    run.charsShown = chars;
    run.wordsShown = words;
    run.activeMs = activeMs;
    QCOMPARE(run.speedIn(SpeedUnit::Chars), charsPerMinute);
    QCOMPARE(run.speedIn(SpeedUnit::Words), wordsPerMinute);
    // The journal must show the figures the status strip showed, so the run's speed is held
    // against the shared function, given the same whole seconds.
    const SpeedFigures strip = speedFigures(words, chars, TimeToSeconds(activeMs));
    QCOMPARE(run.speed().charsPerMinute, strip.charsPerMinute);
    QCOMPARE(run.speed().wordsPerMinute, strip.wordsPerMinute);
}

// The order of the two steps shows in the numbers: 2345 is first cut to 2300, and 20 percent of
// that is 460. Taking the score from the raw 2345 would give 469. The product is not cut again: 20
// percent of 380 words stays 76.
void JournalStatsTest::effectiveSpeedIsTheSpeedTimesTheScore_data()
{
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("charsPerMinute");
    QTest::addColumn<int>("wordsPerMinute");
    // The speed as shown (cut down to hundreds and tens), then times the score.
    QTest::newRow("a fifth of 2,300") << 2345 << 389 << 20 << 460 << 76;
    QTest::newRow("all understood") << 2345 << 389 << 100 << 2300 << 380;
    QTest::newRow("nothing understood") << 2345 << 389 << 0 << 0 << 0;
    QTest::newRow("two thirds") << 1000 << 150 << 66 << 660 << 99;
}

void JournalStatsTest::effectiveSpeedIsTheSpeedTimesTheScore()
{
    QFETCH(int, chars);
    QFETCH(int, words);
    QFETCH(int, score);
    QFETCH(int, charsPerMinute);
    QFETCH(int, wordsPerMinute);
    JournalRun run;
    run.charsShown = chars;
    run.wordsShown = words;
    run.activeMs = 60000;
    // A run without a score has no effective speed at all, which differs from a score of 0, whose
    // speed is 0.
    QVERIFY(!run.effectiveSpeedIn(SpeedUnit::Chars));
    run.comprehension = score;
    QCOMPARE(run.effectiveSpeedIn(SpeedUnit::Chars), charsPerMinute);
    QCOMPARE(run.effectiveSpeedIn(SpeedUnit::Words), wordsPerMinute);
    // The figures the journal window draws and ranks go by the same numbers.
    const QList<JournalRun> effective = effectiveRuns({run, JournalRun{}});
    // The second, default run has no score and is left out.
    QCOMPARE(effective.size(), 1);
    // The returned runs give the effective speed from speedIn() itself, so the medians and the
    // personal best work on them without knowing about scores.
    QCOMPARE(effective.front().speedIn(SpeedUnit::Chars), charsPerMinute);
    QCOMPARE(dailyMedians(effective, SpeedUnit::Words).front().median, double(wordsPerMinute));
    QCOMPARE(personalBest(effective, SpeedUnit::Chars)->speedIn(SpeedUnit::Chars),
             charsPerMinute);
    // The run itself keeps what was shown.
    QCOMPARE(effective.front().charsShown, chars);
}

// Either limit alone is enough to call a start accidental: too few chunks or too little time. Both
// limits are inclusive, so a run exactly on them is kept.
void JournalStatsTest::accidentalStarts_data()
{
    QTest::addColumn<int>("chunks");
    QTest::addColumn<qint64>("activeMs");
    QTest::addColumn<bool>("accidental");
    QTest::newRow("a few chunks, long") << kMinRunChunks - 1 << qint64(120000) << true;
    QTest::newRow("many chunks, short") << 200 << kMinRunActiveMs - 1 << true;
    QTest::newRow("both at the limit") << kMinRunChunks << kMinRunActiveMs << false;
    QTest::newRow("nothing") << 0 << qint64(0) << true;
    QTest::newRow("a real run") << 300 << qint64(90000) << false;
}

void JournalStatsTest::accidentalStarts()
{
    QFETCH(int, chunks);
    QFETCH(qint64, activeMs);
    QFETCH(bool, accidental);
    QCOMPARE(isAccidentalStart(chunks, activeMs), accidental);
}

void JournalStatsTest::bestMediansAndTrend_data()
{
    QTest::addColumn<QList<JournalRun>>("runs");
    QTest::addColumn<int>("best");
    QTest::addColumn<QList<DailyMedian>>("medians");
    QTest::addColumn<bool>("trendKnown");
    QTest::addColumn<double>("trendPercent");

    QTest::newRow("no runs") << QList<JournalRun>{} << -1 << QList<DailyMedian>{} << false << 0.0;
    // Sorted, the speeds are 1000, 1100, 1400, so the median is 1100 whatever the order of the
    // runs. One day is one point and gives no line.
    QTest::newRow("one day: no trend")
        << QList<JournalRun>{runAt(1, 9, 1000), runAt(1, 20, 1400), runAt(1, 12, 1100)} << 1400
        << QList<DailyMedian>{{QDate(2024, 3, 1), 1100, 3}} << false << 0.0;
    // Even counts take the mean of the middle two; late evening stays on its local day.
    QTest::newRow("two days")
        << QList<JournalRun>{runAt(2, 23, 1200), runAt(1, 9, 1000), runAt(2, 0, 1300),
                             runAt(1, 10, 1000), runAt(2, 8, 1100), runAt(2, 9, 1600)}
        << 1600
        << QList<DailyMedian>{{QDate(2024, 3, 1), 1000, 2}, {QDate(2024, 3, 2), 1250, 4}}
        << true << 25.0;
    // Least squares over (0, 1000), (1, 900), (4, 1300): slope 2300/26 per day.
    QTest::newRow("uneven days")
        << QList<JournalRun>{runAt(1, 9, 1000), runAt(2, 9, 900), runAt(5, 9, 1300)} << 1300
        << QList<DailyMedian>{{QDate(2024, 3, 1), 1000, 1},
                              {QDate(2024, 3, 2), 900, 1},
                              {QDate(2024, 3, 5), 1300, 1}}
        << true << 4 * (2300.0 / 26) / ((3200 - 5 * (2300.0 / 26)) / 3) * 100;
    // Two points lie on their line, so the change is simply 2000 to 1500; the ten days between
    // them do not alter the percentage.
    QTest::newRow("slower")
        << QList<JournalRun>{runAt(1, 9, 2000), runAt(11, 9, 1500)} << 2000
        << QList<DailyMedian>{{QDate(2024, 3, 1), 2000, 1}, {QDate(2024, 3, 11), 1500, 1}}
        << true << -25.0;
    // A line that starts at zero has no base for a percentage, so the trend counts as unknown
    // although there are two days.
    QTest::newRow("from zero: no percent")
        << QList<JournalRun>{runAt(1, 9, 0), runAt(2, 9, 900)} << 900
        << QList<DailyMedian>{{QDate(2024, 3, 1), 0, 1}, {QDate(2024, 3, 2), 900, 1}} << false
        << 0.0;
}

void JournalStatsTest::bestMediansAndTrend()
{
    QFETCH(QList<JournalRun>, runs);
    QFETCH(int, best);
    QFETCH(QList<DailyMedian>, medians);
    QFETCH(bool, trendKnown);
    QFETCH(double, trendPercent);

    const std::optional<JournalRun> found = personalBest(runs, SpeedUnit::Chars);
    QCOMPARE(found.has_value(), best >= 0);
    if (found)
        QCOMPARE(found->speedIn(SpeedUnit::Chars), best);
    // The medians come out by day, oldest first, though some rows list their runs out of order.
    QCOMPARE(dailyMedians(runs, SpeedUnit::Chars), medians);
    const Trend trend = trendOf(medians);
    QCOMPARE(trend.known, trendKnown);
    // The percentage is compared only when the trend is known, with a small tolerance for
    // floating-point rounding.
    if (trendKnown)
        QVERIFY2(qAbs(trend.percent - trendPercent) < 1e-9,
                 qPrintable(QString::number(trend.percent)));
}

void JournalStatsTest::trendOfAStraightLine()
{
    // 1000 rising by 10 a day for 30 days, one noisy day above and one below: the line's ends.
    QList<DailyMedian> medians;
    // Both ends are included, so 31 medians span 30 days, from 1000 to 1300.
    for (int day = 0; day <= 30; ++day)
        medians.append({QDate(2024, 1, 1).addDays(day), 1000.0 + 10 * day, 1});
    // The two bumps cancel in the mean but tilt the line: the slope drops by 500 / 2480, about 0.2
    // a day. Over the 15 days from the middle to either end that is about 3, so the line runs from
    // about 1003 to 1297 and the rise is 29.3 percent, within the tolerances below.
    medians[10].median += 50;
    medians[20].median -= 50;
    const Trend trend = trendOf(medians);
    QVERIFY(trend.known);
    QCOMPARE(trend.days, 30);
    QVERIFY(qAbs(trend.startValue - 1000) < 5);
    QVERIFY(qAbs(trend.endValue - 1300) < 5);
    QVERIFY(qAbs(trend.percent - 30) < 1);
    // Words follow from the same runs.
    QList<JournalRun> runs{runAt(1, 9, 1000), runAt(1, 9, 3000)};
    QCOMPARE(personalBest(runs, SpeedUnit::Words)->speedIn(SpeedUnit::Words), 300);
    // Equal speeds: the earlier run is the best.
    runs = {runAt(3, 9, 1000), runAt(1, 9, 1000), runAt(2, 9, 1000)};
    // The run of March 1 stands second in the list, so it is the date and not the position that
    // decides.
    QCOMPARE(personalBest(runs, SpeedUnit::Chars)->endedAt, runs[1].endedAt);
}

void JournalStatsTest::schulteDaysAndBest()
{
    auto round = [](int day, int hour, int grid, qint64 ms, int errors) {
        return SchulteRound{0, QDateTime(QDate(2024, 3, day), QTime(hour, 0)), grid,
                            SchulteSymbols::Digits, ms, errors};
    };
    const QList<SchulteRound> rounds{round(2, 9, 5, 40000, 0), round(1, 9, 5, 50000, 1),
                                     round(1, 10, 5, 30000, 0), round(1, 11, 3, 9000, 0),
                                     round(1, 12, 5, 35000, 2), round(1, 13, 5, 45000, 0)};
    // Rounds are grouped by day and then by grid size, both ascending. On March 1 grid 5 has 30,
    // 35, 45 and 50 seconds: the best is 30, the median (35 + 45) / 2 = 40, the count 4. Rounds
    // with errors count too.
    const QList<SchulteDay> days = schulteDays(rounds);
    const QList<SchulteDay> expected{{QDate(2024, 3, 1), 3, 9000, 9000, 1},
                                     {QDate(2024, 3, 1), 5, 30000, 40000, 4},
                                     {QDate(2024, 3, 2), 5, 40000, 40000, 1}};
    QCOMPARE(days, expected);
    QCOMPARE(schulteBest(rounds, 5)->timeMs, 30000);
    // A grid size never played has no best.
    QVERIFY(!schulteBest(rounds, 7));
    // Equal times: fewer errors first.
    const QList<SchulteRound> ties{round(1, 9, 4, 20000, 3), round(1, 10, 4, 20000, 1)};
    // The later round wins here, so errors are compared before the date.
    QCOMPARE(schulteBest(ties, 4)->errors, 1);
}

// A field is quoted when it holds a comma, a quote or a line break, or has spaces at its edges;
// quotes inside it are doubled. Anything else, an empty title included, is written as it is.
void JournalStatsTest::csvQuoting_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Рассказы" << "Рассказы";
    QTest::newRow("comma") << "Мир, труд" << "\"Мир, труд\"";
    QTest::newRow("quotes") << "«Он сказал \"да\"»" << "\"«Он сказал \"\"да\"\"»\"";
    QTest::newRow("line breaks") << "раз\nдва\r\nтри" << "\"раз\nдва\r\nтри\"";
    QTest::newRow("edge spaces") << " отступ " << "\" отступ \"";
    QTest::newRow("semicolon stays") << "a;b" << "a;b";
    QTest::newRow("empty") << "" << "";
}

void JournalStatsTest::csvQuoting()
{
    QFETCH(QString, title);
    QFETCH(QString, field);
    JournalRun run;
    run.id = 42;
    run.endedAt = QDateTime(QDate(2024, 3, 1), QTime(10, 5, 7), QTimeZone(3 * 3600));
    run.title = title;
    run.fingerprint = QStringLiteral("00ff");
    run.charsShown = 1200;
    run.wordsShown = 200;
    run.activeMs = 60000;
    run.pauseMode = PauseMode::Smart;
    run.fullScreen = true;
    run.stepsBack = 3;
    const QString csv = QString::fromUtf8(journalCsv({run}));
    // The first CRLF ends the header. A title's own line breaks come after it, so the rest of the
    // text is the whole record even when that spans several lines.
    const QString line = csv.mid(csv.indexOf(QStringLiteral("\r\n")) + 2);
    // ISO 8601 with the offset, the instant kept.
    static const QRegularExpression shape(QStringLiteral(
        "^42,(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)),reading,"));
    const QRegularExpressionMatch match = shape.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    // QDateTime compares instants, so the row may be written with another offset than the +03:00
    // given here, as long as the moment is the same.
    QCOMPARE(QDateTime::fromString(match.captured(1), Qt::ISODate), run.endedAt);
    // The rest of the record is compared as one string, so the order of the columns is fixed here.
    // The speeds 1200 and 200 follow from the counts over 60000 ms; values not set above appear as
    // their defaults or as empty fields.
    QCOMPARE(line.mid(match.capturedEnd()),
             QStringLiteral("%1,00ff,0,0,1200,200,60000,1200,200,0,1,0,smart,1,,3,,\r\n").arg(field));
}

QTEST_GUILESS_MAIN(JournalStatsTest)
#include "tst_journalstats.moc"

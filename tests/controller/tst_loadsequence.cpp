// Tests of the order of the text loads: one at a time, the last file opened meanwhile loads
// next, a recent text gets its place only from its own load, a run follows only a load that
// asked for one and loaded with nothing queued.
#include "controller/LoadSequence.h"

#include <QDir>
#include <QTest>

using namespace zl;

class TestLoadSequence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filesOpenedDuringALoadWait();
    void recentTextGetsItsPlaceFromItsOwnLoad_data();
    void recentTextGetsItsPlaceFromItsOwnLoad();
    void runFollowsOnlyALoadThatAskedAndLoaded_data();
    void runFollowsOnlyALoadThatAskedAndLoaded();
};

void TestLoadSequence::filesOpenedDuringALoadWait()
{
    LoadSequence loads;
    QVERIFY(!loads.loading());
    QVERIFY(loads.open(QStringLiteral("a.txt")));
    loads.began(QStringLiteral("a.txt"), false);
    QVERIFY(loads.loading());
    // The last one opened wins.
    QVERIFY(!loads.open(QStringLiteral("b.txt")));
    QVERIFY(!loads.open(QStringLiteral("c.txt")));

    const LoadSequence::Next next = loads.finished(true);
    QVERIFY(!loads.loading());
    QCOMPARE(next.path, QDir::current().absoluteFilePath(QStringLiteral("a.txt")));
    QCOMPARE(next.queued, std::optional<QString>(QStringLiteral("c.txt")));
    QVERIFY(loads.open(*next.queued));
    loads.began(*next.queued, false);
    QCOMPARE(loads.finished(false).queued, std::nullopt); // taken once

    // An end without a load (nothing was begun) changes nothing.
    const LoadSequence::Next none = loads.finished(true);
    QVERIFY(none.path.isEmpty() && !none.start && !none.queued && !none.percent);
}

void TestLoadSequence::recentTextGetsItsPlaceFromItsOwnLoad_data()
{
    QTest::addColumn<bool>("duringALoad");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<std::optional<int>>("percent");

    QTest::newRow("loads at once") << false << true << std::optional<int>(40);
    QTest::newRow("fails: no place, and none later") << false << false << std::optional<int>();
    QTest::newRow("waits for another load, then loads") << true << true << std::optional<int>(40);
}

void TestLoadSequence::recentTextGetsItsPlaceFromItsOwnLoad()
{
    QFETCH(bool, duringALoad);
    QFETCH(bool, loaded);
    QFETCH(std::optional<int>, percent);

    LoadSequence loads;
    const QString recent = QStringLiteral("book.fb2");
    if (duringALoad) {
        loads.began(QStringLiteral("other.txt"), false);
        QVERIFY(!loads.openRecent(recent, 40));
        const LoadSequence::Next other = loads.finished(true);
        QVERIFY(!other.percent); // not the recent text's load
        QCOMPARE(other.queued, std::optional<QString>(recent));
    } else {
        QVERIFY(loads.openRecent(recent, 40));
    }
    loads.began(recent, false);
    QCOMPARE(loads.finished(loaded).percent, percent);

    // The same file loaded again later is read from its start.
    loads.began(recent, false);
    QCOMPARE(loads.finished(true).percent, std::nullopt);
}

void TestLoadSequence::runFollowsOnlyALoadThatAskedAndLoaded_data()
{
    QTest::addColumn<bool>("startAfter");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("start");

    QTest::newRow("asked, loaded") << true << true << false << true;
    QTest::newRow("asked, failed or cancelled") << true << false << false << false;
    QTest::newRow("asked, but a file waits") << true << true << true << false;
    QTest::newRow("not asked") << false << true << false << false;
}

void TestLoadSequence::runFollowsOnlyALoadThatAskedAndLoaded()
{
    QFETCH(bool, startAfter);
    QFETCH(bool, loaded);
    QFETCH(bool, queued);
    QFETCH(bool, start);

    LoadSequence loads;
    loads.began(QStringLiteral("a.txt"), startAfter);
    if (queued)
        loads.open(QStringLiteral("b.txt"));
    QCOMPARE(loads.finished(loaded).start, start);
}

QTEST_MAIN(TestLoadSequence)
#include "tst_loadsequence.moc"

// Tests of the journal window on a real SQLite journal in a temporary folder: the table, the
// chart's data and the figures per period and unit, deleting, the CSV export, notices and
// failures, hostile titles.
#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "journal/JournalRecorder.h"
#include "settings/SmallDisk.h"
#include "support/ScriptedDialogs.h"
#include "ui/panels/JournalChart.h"
#include "ui/panels/JournalRunsModel.h"
#include "ui/panels/SchulteJournalView.h"
#include "ui/widgets/InterfaceLanguage.h"
#include "ui/windows/JournalWindow.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zl;
using zl::test::ScriptedDialogs;
using zl::test::SmallDisk;

namespace {

// Counts back from today, so the sample runs keep their place inside or outside the 30, 90 and 365
// day periods whatever the date of the test run. The hour orders runs of the same day.
QDateTime daysAgo(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hour, 0));
}

// A minute of reading: the counters are the speeds (characters in hundreds, words in tens).
JournalRun minuteRun(const QDateTime& ended, int charsPerMinute, int wordsPerMinute,
                     const QString& title = QStringLiteral("Текст.txt"),
                     RunKind kind = RunKind::Reading)
{
    // The run keeps the default id here. Tests that need an id read it back from the window's
    // model once the run has been stored.
    JournalRun run;
    run.endedAt = ended;
    run.kind = kind;
    run.title = title;
    // Derived from the title alone, so two runs with the same title count as the same text.
    run.fingerprint = textFingerprint(title);
    // The table test expects these two values back as "3–12".
    run.percentStart = 3;
    run.percentEnd = 12;
    run.charsShown = charsPerMinute;
    run.wordsShown = wordsPerMinute;
    // Exactly one minute, so speed equals the counter: 1000 characters in 60000 ms is 1000 a
    // minute. Changing this value would change every speed, median and trend expected below, and
    // the "0:01:00" in the table.
    run.activeMs = 60000;
    run.delayMs = 200;
    run.lines = 2;
    run.chunkLength = 20;
    run.pauseMode = PauseMode::Smart;
    return run;
}

// Three texts on two days this month, older runs at 50, 200 and 500 days, and a widening run
// today that the figures leave out.
QList<JournalRun> sampleJournal()
{
    // Ordered oldest to newest, and tests rely on it: mid(3) gives yesterday's run, today's two
    // readings and the widening run, while mid(3, 2) gives only yesterday's and today's first.
    // Insert new runs with care, or these slices and the expected figures shift.
    return {
        minuteRun(daysAgo(500, 10), 3000, 400, QStringLiteral("Старая книга.fb2")),
        minuteRun(daysAgo(200, 10), 500, 80, QStringLiteral("Полгода.txt")),
        minuteRun(daysAgo(50, 10), 2000, 300, QStringLiteral("Два месяца.txt")),
        minuteRun(daysAgo(1, 10), 800, 200, QStringLiteral("Вчера.txt")),
        minuteRun(daysAgo(0, 9), 1000, 150, QStringLiteral("а.txt")),
        minuteRun(daysAgo(0, 11), 1200, 170, QStringLiteral("Б.txt")),
        minuteRun(daysAgo(0, 12), 9000, 900, QStringLiteral("Поле зрения"), RunKind::Widening),
    };
}

// A journal as the program has it: the recorder opened it first, the window reads through a
// connection of its own.
struct JournalFixture {
    // The recorder is built from the member `path`, so `path` has to stay declared before
    // `recorder`: members are initialized in the order of declaration, not in the order of this
    // list.
    explicit JournalFixture(const QString& folder)
        : path(folder + QStringLiteral("/Journal.sqlite"))
        , recorder(path)
    {
    }

    // Must be called before anything else is done with the fixture.
    bool open()
    {
        // The order of the conditions matters. The reader only attaches to a journal, so the
        // recorder has to finish opening the file first; && stops before the attach when the
        // recorder timed out or failed.
        return recorder.waitForPending(30000) && recorder.openResult().isOpen()
            && reader.open(path, JournalOpenMode::Attach).isOpen();
    }

    // Returns only when the runs are in the file, so a test may compare counts straight after it.
    bool add(const QList<JournalRun>& runs)
    {
        // Recording only queues the run; the wait below turns the whole batch into one finished
        // step.
        for (const JournalRun& run : runs)
            recorder.record(run);
        // An empty failure text is part of the result: the queue can also run dry because a write
        // failed. The full disk test relies on this too, as a successful run after a failure has
        // to clear the text.
        return recorder.waitForPending(30000) && recorder.lastFailure().isEmpty();
    }

    // The window works with the fixture's own dialogs object, so answers queued after this call
    // still reach it and its questions can be read back. Tests declare the window after the
    // fixture, so it is destroyed before the reader and recorder it uses.
    std::unique_ptr<JournalWindow> window(SpeedUnit unit = SpeedUnit::Chars,
                                          const QString& notice = QString())
    {
        // Reading goes through `reader`, while deleting and news of recorded runs go through
        // `recorder`; both have to be open on the same file.
        return std::make_unique<JournalWindow>(reader, recorder, unit, notice, dialogs);
    }

    QString path;
    JournalRecorder recorder;
    Journal reader;
    ScriptedDialogs dialogs;
};

// Takes the y values in the order the chart holds its points, oldest first, so a comparison checks
// the order as well as the values.
QList<double> speedsOf(const JournalChart* chart)
{
    QList<double> speeds;
    for (const QPointF& p : chart->points())
        speeds << p.y();
    return speeds;
}

// Reads the displayed text row by row as the model currently orders it, so the result shows
// sorting and formatting together.
QStringList column(const QAbstractItemModel* model, int column)
{
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, column).data().toString();
    return cells;
}

// Chooses an item of a combo box as the keyboard does.
void choose(QComboBox* box, int index)
{
    // Home puts the box on its first item whatever was chosen before, so index 2 is then two
    // presses of Down. Key events go through the box's own handling, which a call to
    // setCurrentIndex would bypass.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    // A failed check here leaves only this helper, which has to return void for the macro to
    // compile. The calling test goes on, but is already marked as failed.
    QCOMPARE(box->currentIndex(), index);
}

QPushButton* button(QWidget* window, const char* name)
{
    // Looks the button up by object name, since captions change with the interface language. The
    // result is null when no child has that name.
    return window->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for its namesake. Each test makes its own journal in its own folder or disk, so they share
// no records; the interface language is the one process-wide setting changed here, by the last
// test.
class JournalWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableIsNewestFirstAndSorts();
    void periodAndUnitChooseWhatIsShown_data();
    void periodAndUnitChooseWhatIsShown();
    void followsRunsAndDeletesAfterAsking();
    void exportWritesTheJournalsCsv();
    void schulteTabDeletesAndExportsItsRounds();
    void setAsideNoticeShowsOnce();
    void fullDiskSaysWhy();
    void hostileTitlesAreText();
    void fitsASmallScreen();
};

void JournalWindowTest::tableIsNewestFirstAndSorts()
{
    // Declared before the fixture, so it is destroyed after it: the folder is removed once the
    // journal's connections are gone. The other tests keep the same order.
    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    QVERIFY(journal.add(sampleJournal()));
    auto window = journal.window();
    QCOMPARE(window->objectName(), QStringLiteral("journalWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Дневник тренировок"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);

    // The last 30 days: today's three runs, then yesterday's.
    QAbstractItemModel* model = window->table()->model();
    QCOMPARE(column(model, JournalRunsModel::Title),
             (QStringList{QStringLiteral("Поле зрения"), QStringLiteral("Б.txt"),
                          QStringLiteral("а.txt"), QStringLiteral("Вчера.txt")}));
    // The last row is yesterday's 10:00 run, the oldest one within 30 days. It is used to check
    // how each kind of cell is written.
    const int lastRow = model->rowCount() - 1;
    QCOMPARE(model->index(lastRow, JournalRunsModel::EndedAt).data().toString(),
             daysAgo(1, 10).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    QCOMPARE(model->index(lastRow, JournalRunsModel::Percent).data().toString(),
             QStringLiteral("3–12"));
    QCOMPARE(model->index(lastRow, JournalRunsModel::ActiveTime).data().toString(),
             QStringLiteral("0:01:00"));
    QCOMPARE(model->index(lastRow, JournalRunsModel::Pause).data().toString(),
             QStringLiteral("умная"));
    // Row 0 is the widening run of 9000 characters. The thousands are parted by a no-break space,
    // so an ordinary space in the expected text would fail.
    QCOMPARE(model->index(0, JournalRunsModel::Speed).data().toString(),
             QStringLiteral("9\u00a0000"));

    // A click on a header sorts by its column; a second click turns the order round.
    window->show();
    // Header sections have their final positions only once the window is laid out and shown, and
    // the clicks below are aimed at those positions.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QHeaderView* header = window->table()->horizontalHeader();
    // Interactive means a person can drag the column's edge; a stretched or fixed section would
    // refuse that.
    for (int c = 0; c < JournalRunsModel::ColumnCount; ++c)
        QCOMPARE(header->sectionResizeMode(c), QHeaderView::Interactive);
    const auto clickHeader = [&](int section) {
        // Aims at the middle of the section, away from the edges where a press would start a
        // resize instead of a sort. sectionViewportPosition already takes horizontal scrolling
        // into account.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section)
                                     + header->sectionSize(section) / 2,
                                 header->height() / 2));
    };
    clickHeader(JournalRunsModel::Speed);
    QCOMPARE(header->sortIndicatorSection(), int(JournalRunsModel::Speed));
    const QStringList bySpeed = column(model, JournalRunsModel::Title);
    // By speed: 800, 1000, 1200, 9000.
    QStringList ascending = {QStringLiteral("Вчера.txt"), QStringLiteral("а.txt"),
                             QStringLiteral("Б.txt"), QStringLiteral("Поле зрения")};
    // The direction of a first click is left open. The expected list is turned to match the
    // header's arrow, so the test checks that arrow and rows agree.
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(bySpeed, ascending);
    clickHeader(JournalRunsModel::Speed);
    // The second click has to give the exact opposite of the first, whichever direction that was.
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(column(model, JournalRunsModel::Title), ascending);

    window->table()->sortByColumn(JournalRunsModel::Title, Qt::AscendingOrder);
    // Lower-case "а.txt" comes before "Б.txt", so titles are compared as words and not by
    // character code: the code of "а" is U+0430 and that of "Б" is U+0411, which would put "а.txt"
    // last.
    QCOMPARE(column(model, JournalRunsModel::Title),
             (QStringList{QStringLiteral("а.txt"), QStringLiteral("Б.txt"),
                          QStringLiteral("Вчера.txt"), QStringLiteral("Поле зрения")}));
    // A new period keeps the chosen order.
    window->setPeriod(JournalWindow::Period::All);
    // If the period change had gone back to newest first, row 0 would be the widening run "Поле
    // зрения".
    QCOMPARE(column(model, JournalRunsModel::Title).first(), QStringLiteral("а.txt"));
    // All seven sample runs, the widening one included.
    QCOMPARE(model->rowCount(), 7);
}

void JournalWindowTest::periodAndUnitChooseWhatIsShown_data()
{
    // The position in the period box: 0 is 30 days, 1 is 90 days, 2 is a year and 3 is everything.
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<double>>("speeds"); // oldest first
    QTest::addColumn<QList<double>>("medians");
    // A period counts today as its first day, so 30 days begin 29 days ago, 90 days begin 89 ago
    // and a year 364 ago. With everything shown, the chart begins on the day of the oldest run.
    QTest::addColumn<int>("firstDaysAgo");
    QTest::addColumn<QString>("best");
    QTest::addColumn<QString>("trend");

    // The enum's value doubles as the item's position in the unit box, so the order of the enum
    // and the order of the items must stay the same.
    const int chars = int(SpeedUnit::Chars);
    const int words = int(SpeedUnit::Words);
    // Today's 1000 and 1200 have the median 1100, and yesterday's only run gives 800. From 800 to
    // 1100 is +37.5 %, shown as +38 %. The widening run's 9000 would win as the best result if it
    // were counted.
    QTest::newRow("30 days, characters")
        << 0 << chars << QList<double>{800, 1000, 1200} << QList<double>{800, 1100} << 29
        << QStringLiteral("Лучший результат: 1\u00a0200 зн/мин (%1)")
               .arg(daysAgo(0, 0).toString(QStringLiteral("dd.MM.yyyy")))
        << QStringLiteral("Динамика: +38 % за 30 дней");
    // Counted in words the picture turns round: yesterday's 200 is the best, today's 150 and 170
    // have the median 160, and the trend is −20 %.
    QTest::newRow("30 days, words")
        << 0 << words << QList<double>{200, 150, 170} << QList<double>{200, 160} << 29
        << QStringLiteral("Лучший результат: 200 сл/мин (%1)")
               .arg(daysAgo(1, 0).toString(QStringLiteral("dd.MM.yyyy")))
        << QStringLiteral("Динамика: −20 % за 30 дней");
    // With three days the trend is no longer last median against first, which would be −45 %. The
    // figure agrees with a least-squares line through the daily medians, placed by date: it runs
    // from about 1997 on the day of the first run to about 941 today, which is −53 %.
    QTest::newRow("90 days")
        << 1 << chars << QList<double>{2000, 800, 1000, 1200} << QList<double>{2000, 800, 1100}
        << 89
        << QStringLiteral("Лучший результат: 2\u00a0000 зн/мин (%1)")
               .arg(daysAgo(50, 0).toString(QStringLiteral("dd.MM.yyyy")))
        << QStringLiteral("Динамика: −53 % за 90 дней");
    // The line through the four medians rises from about 714 at 200 days ago to about 1277 today,
    // +79 %. The best result is still the 2000 of 50 days ago.
    QTest::newRow("a year")
        << 2 << chars << QList<double>{500, 2000, 800, 1000, 1200}
        << QList<double>{500, 2000, 800, 1100} << 364
        << QStringLiteral("Лучший результат: 2\u00a0000 зн/мин (%1)")
               .arg(daysAgo(50, 0).toString(QStringLiteral("dd.MM.yyyy")))
        << QStringLiteral("Динамика: +79 % за год");
    // The line falls from about 2627 to about 987, −62 %. The text says 501 days because both the
    // day of the oldest run, 500 days ago, and today are counted.
    QTest::newRow("all")
        << 3 << chars << QList<double>{3000, 500, 2000, 800, 1000, 1200}
        << QList<double>{3000, 500, 2000, 800, 1100} << 500
        << QStringLiteral("Лучший результат: 3\u00a0000 зн/мин (%1)")
               .arg(daysAgo(500, 0).toString(QStringLiteral("dd.MM.yyyy")))
        << QStringLiteral("Динамика: −62 % за 501 день");
}

// Runs once for each row above, with a new journal and window each time.
void JournalWindowTest::periodAndUnitChooseWhatIsShown()
{
    QFETCH(int, period);
    QFETCH(int, unit);
    QFETCH(QList<double>, speeds);
    QFETCH(QList<double>, medians);
    QFETCH(int, firstDaysAgo);
    QFETCH(QString, best);
    QFETCH(QString, trend);

    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    QVERIFY(journal.add(sampleJournal()));
    // The window starts in the status strip's unit, the other one chosen here.
    auto window = journal.window(unit == int(SpeedUnit::Chars) ? SpeedUnit::Words
                                                                : SpeedUnit::Chars);
    choose(window->findChild<QComboBox*>(QStringLiteral("journalPeriod")), period);
    choose(window->findChild<QComboBox*>(QStringLiteral("journalUnit")), unit);
    // Confirms that the item chosen by position is the unit meant, before any figures are
    // compared.
    QCOMPARE(window->unit(), SpeedUnit(unit));

    const JournalChart* chart = window->chart();
    QCOMPARE(speedsOf(chart), speeds);
    QList<double> medianSpeeds;
    for (const DailyMedian& m : chart->medians())
        medianSpeeds << m.median;
    // One median for each day that has reading runs; days without runs add nothing, so 90 days
    // give three values and not ninety.
    QCOMPARE(medianSpeeds, medians);
    QCOMPARE(chart->firstDay(), QDate::currentDate().addDays(-firstDaysAgo));
    QCOMPARE(chart->lastDay(), QDate::currentDate());
    // The axis may be rounded up freely, but must not end below the fastest point, which would
    // then be drawn outside the chart.
    QVERIFY(chart->axisTop() >= *std::max_element(speeds.begin(), speeds.end()));
    QCOMPARE(window->bestText(), best);
    QCOMPARE(window->trendText(), trend);
    // The table's speed column follows the unit.
    const QString unitName = unit == int(SpeedUnit::Chars) ? QStringLiteral("зн/мин")
                                                           : QStringLiteral("сл/мин");
    QVERIFY(window->model()
                ->headerData(JournalRunsModel::Speed, Qt::Horizontal)
                .toString()
                .endsWith(unitName));
    // The extra row is the widening run: the table lists it, while the points, medians, best
    // result and trend leave it out.
    QCOMPARE(window->model()->rowCount(), speeds.size() + 1);
    // The widening run ended today at 12:00, later than the rest, so it is row 0 in every period.
    QCOMPARE(window->model()->index(0, JournalRunsModel::Speed).data().toString(),
             unit == int(SpeedUnit::Chars) ? QStringLiteral("9\u00a0000")
                                           : QStringLiteral("900"));
}

void JournalWindowTest::followsRunsAndDeletesAfterAsking()
{
    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    auto window = journal.window();
    // With no runs at all, both figures are replaced by sentences that say what is missing, and
    // the chart stays empty.
    QCOMPARE(window->bestText(), QStringLiteral("Лучший результат: нет записей за этот период"));
    QCOMPARE(window->trendText(), QStringLiteral("Динамика: нужны записи хотя бы за два дня"));
    QVERIFY(window->chart()->points().isEmpty());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Runs recorded while the window is open come into the table, chart and figures.
    QVERIFY(journal.add(sampleJournal().mid(3)));
    // The window learns of new runs through the event loop, so the check is retried while events
    // are processed. Four rows are yesterday's run, today's two readings and the widening run;
    // only three of them become points.
    QTRY_COMPARE(window->model()->rowCount(), 4);
    QCOMPARE(speedsOf(window->chart()), (QList<double>{800, 1000, 1200}));
    QCOMPARE(window->chart()->medians().size(), 2);
    QVERIFY(window->trendText().startsWith(QStringLiteral("Динамика: +38 %")));

    // Yesterday's run: deleting asks first; "Нет" keeps it.
    QTableView* table = window->table();
    QPushButton* remove = button(window.get(), "journalDelete");
    // Nothing is selected yet, so there is nothing to delete.
    QVERIFY(!remove->isEnabled());
    table->selectRow(3);
    // Taken before anything is deleted: afterwards row 3 no longer exists, and the id is needed at
    // the end to show that the right run went.
    const JournalRun chosen = window->model()->runAt(3);
    QCOMPARE(chosen.title, QStringLiteral("Вчера.txt"));
    QVERIFY(remove->isEnabled());
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    journal.dialogs.askAnswers << false;
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(journal.dialogs.questions.size(), 1);
    QVERIFY2(journal.dialogs.questions.front().contains(
                 chosen.endedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
             qPrintable(journal.dialogs.questions.front()));
    QVERIFY(journal.recorder.waitForPending());
    // Gives the window time to act on a deletion, had one been sent despite the refusal; without
    // the pause the unchanged count would prove little.
    QTest::qWait(20);
    QCOMPARE(window->model()->rowCount(), 4);
    QCOMPARE(journal.reader.runCount(), 4);

    // "Да" removes it from the file, the table and the chart.
    journal.dialogs.askAnswers << true;
    window->activateWindow();
    // Delete is sent as a key press this time, which needs an active window and the focus in the
    // table. Row 3 is still selected from before, as a refusal must not lose the selection.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(journal.dialogs.questions.size(), 2);
    QVERIFY(journal.recorder.waitForPending());
    QTRY_COMPARE(window->model()->rowCount(), 3);
    QCOMPARE(speedsOf(window->chart()), (QList<double>{1000, 1200}));
    // Only today's runs are left, so there is one median, and a trend needs two days.
    QCOMPARE(window->trendText(), QStringLiteral("Динамика: нужны записи хотя бы за два дня"));
    // Asked of the file through the reader, so it is not enough for the row to vanish from the
    // table.
    QCOMPARE(journal.reader.runCount(), 3);
    for (const JournalRun& run : journal.reader.runs())
        QVERIFY(run.id != chosen.id);
    // The selection went with the deleted row, so a second press cannot take a neighbouring run.
    QVERIFY(!remove->isEnabled());
}

void JournalWindowTest::exportWritesTheJournalsCsv()
{
    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    QVERIFY(journal.add(sampleJournal()));
    auto window = journal.window(); // 30 days shown; the export holds every run
    QPushButton* exportButton = button(window.get(), "journalExport");

    // Cancelled: nothing written.
    journal.dialogs.saveAnswers << std::nullopt;
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // What is passed to the dialog as its starting place already includes a suggested file name.
    QVERIFY(journal.dialogs.saveDirs.front().endsWith(QStringLiteral(".csv")));

    // A name without a suffix gets ".csv"; the file is the command line's export.
    journal.dialogs.saveAnswers << dir.filePath(QStringLiteral("дневник"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(journal.dialogs.messages.isEmpty());
    const QString written = dir.filePath(QStringLiteral("дневник.csv"));
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const QString reference = dir.filePath(QStringLiteral("reference.csv"));
    // The reference is written from the same journal file by a direct call, so the window's export
    // is held to that function byte for byte rather than to a copy of the format kept here.
    QVERIFY2(exportJournalCsv(journal.path, reference, &error), qPrintable(error));
    QFile expected(reference);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes, expected.readAll());
    // One line for the header and one for each of the seven sample runs, eight in all. Only four
    // of these runs are shown in the window.
    QCOMPARE(bytes.count("\r\n"), 1 + sampleJournal().size());
    QVERIFY(window->statusText().contains(QStringLiteral("дневник.csv")));

    // A folder that does not exist: the reason, and no file.
    const QString nowhere = dir.filePath(QStringLiteral("нет такой папки/дневник.csv"));
    journal.dialogs.saveAnswers << nowhere;
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // The first message of this test, since the successful export showed none.
    QCOMPARE(journal.dialogs.messages.size(), 1);
    QVERIFY(!journal.dialogs.messages.front().isEmpty());
    QVERIFY(!QFile::exists(nowhere));
}

// With the Schulte tab shown, the buttons act on its rounds: delete after asking, export them.
void JournalWindowTest::schulteTabDeletesAndExportsItsRounds()
{
    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    // Values in the order of the CSV header checked below: id, end, grid size, symbols, time in
    // milliseconds, errors. The first is a 5 × 5 round of digits done in 41.2 s with one error.
    const QList<SchulteRound> rounds{
        {0, daysAgo(2, 10), 5, SchulteSymbols::Digits, 41200, 1},
        {0, daysAgo(1, 10), 4, SchulteSymbols::Letters, 30500, 0},
        {0, daysAgo(0, 10), 5, SchulteSymbols::Digits, 35300, 2},
    };
    for (const SchulteRound& round : rounds)
        journal.recorder.recordSchulte(round);
    QVERIFY(journal.recorder.waitForPending());
    // One reading run stands beside the rounds, to show later that deleting a round leaves it
    // alone.
    QVERIFY(journal.add({minuteRun(daysAgo(0, 9), 1000, 150)}));
    auto window = journal.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("journalTabs"));
    SchulteJournalView* view = window->schulteView();
    QPushButton* remove = button(window.get(), "journalDelete");
    window->table()->selectRow(0);
    QVERIFY(remove->isEnabled());

    tabs->setCurrentWidget(view);
    // The run selected in the other tab must not keep the button enabled here, or a press would
    // act on something out of sight.
    QVERIFY(!remove->isEnabled()); // no round chosen yet
    QCOMPARE(view->table()->rowCount(), 3);
    view->table()->selectRow(0); // the newest
    QVERIFY(remove->isEnabled());
    journal.dialogs.askAnswers << false;
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(journal.dialogs.questions.size(), 1);
    // The question describes the round itself: 35300 ms is written as 35,3 with the Russian
    // decimal comma.
    QVERIFY2(journal.dialogs.questions.front().contains(QStringLiteral("5 × 5, 35,3 с")),
             qPrintable(journal.dialogs.questions.front()));
    QVERIFY(journal.recorder.waitForPending());
    QCOMPARE(journal.reader.schulteRounds().size(), 3);

    journal.dialogs.askAnswers << true;
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The row chosen before the refusal is still selected, so only the focus has to be set before
    // the key press.
    view->table()->setFocus();
    QTest::keyClick(view->table(), Qt::Key_Delete);
    QCOMPARE(journal.dialogs.questions.size(), 2);
    QVERIFY(journal.recorder.waitForPending());
    QTRY_COMPARE(view->table()->rowCount(), 2);
    QVERIFY(!remove->isEnabled());
    QCOMPARE(journal.reader.schulteRounds().size(), 2);
    // Runs and rounds are kept apart in the journal, so deleting a round must not touch a run.
    QCOMPARE(journal.reader.runCount(), 1); // the reading runs are untouched

    // The export holds the rounds, oldest first, under its own file name.
    journal.dialogs.saveAnswers << dir.filePath(QStringLiteral("шульте"));
    QTest::mouseClick(button(window.get(), "journalExport"), Qt::LeftButton);
    // The suggested name differs from that of the runs' export, so one does not overwrite the
    // other by default.
    QVERIFY(journal.dialogs.saveDirs.back().endsWith(QStringLiteral("Таблицы Шульте.csv")));
    QVERIFY(journal.dialogs.messages.isEmpty());
    QFile file(dir.filePath(QStringLiteral("шульте.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return at the end of each line, which is why
    // the expected header ends in \r, and an empty piece after the last line.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // header, two rounds, the end
    QCOMPARE(lines[0], QByteArray("id,ended_at,grid_size,symbols,time_ms,errors\r"));
    // The 41200 ms round of two days ago comes first and the 30500 ms round of yesterday second;
    // today's was deleted above.
    QVERIFY2(lines[1].contains(",5,digits,41200,1"), lines[1].constData());
    QVERIFY2(lines[2].contains(",4,letters,30500,0"), lines[2].constData());
    QVERIFY(window->statusText().contains(QStringLiteral("Раундов выгружено в CSV: 2")));
}

void JournalWindowTest::setAsideNoticeShowsOnce()
{
    // A damaged file: the program's first opening sets it aside and gives the notice.
    QTemporaryDir dir;
    {
        // The inner block closes the file, and so writes it out, before the fixture opens the same
        // path.
        QFile damaged(dir.filePath(QStringLiteral("Journal.sqlite")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // An SQLite file begins with a fixed text header. These equal bytes have none, so the file
        // cannot be read as a database.
        damaged.write(QByteArray(8192, '\x5a'));
    }
    JournalFixture journal(dir.path());
    // Opening still has to succeed, as a new journal takes the place of the damaged file.
    QVERIFY(journal.open());
    const JournalOpenResult opened = journal.recorder.openResult();
    QCOMPARE(opened.status, JournalOpenResult::Status::SetAside);
    QVERIFY(!opened.message.isEmpty());

    // The notice is handed over when the window is built; the window does not ask the recorder for
    // it.
    auto window = journal.window(SpeedUnit::Chars, opened.message);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->statusText(), opened.message);
    // Still there while the window stays open, as runs come.
    QVERIFY(journal.add({minuteRun(daysAgo(0, 8), 900, 120)}));
    // The new row proves that the window has refreshed, so the next check shows that a refresh
    // does not wipe the notice.
    QTRY_COMPARE(window->model()->rowCount(), 1);
    QCOMPARE(window->statusText(), opened.message);

    // The same window object is closed and shown again, so it has to forget the notice by itself.
    window->close();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->statusText().isEmpty());
}

void JournalWindowTest::fullDiskSaysWhy()
{
    SmallDisk disk("1m"); // the journal's -shm alone takes 32 KiB
    // Mounting needs rights that many machines do not give, so the test is skipped there and not
    // failed.
    if (!disk.isMounted())
        QSKIP("no right to mount a small tmpfs here");
    QString failure;
    {
        JournalFixture journal(disk.path());
        QVERIFY(journal.open());
        // Two runs written while there is room, to be found intact after the failure.
        QVERIFY(journal.add(sampleJournal().mid(3, 2)));
        auto window = journal.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(window->model()->rowCount(), 2);
        QVERIFY(window->statusText().isEmpty());

        // The space is taken by a file named "filler", which is removed further down to make room
        // again.
        QVERIFY(disk.fill(0));
        // Until the disk refuses: the journal grows into what its files already hold.
        QSignalSpy failed(&journal.recorder, &JournalRecorder::failed);
        // Each run is waited for, so the loop stops at the first refusal. The limit of 3000 keeps
        // it finite, and as each run ends a second later than the one before, all of them stay
        // within the first hour of today.
        for (int n = 0; n < 3000 && journal.recorder.lastFailure().isEmpty(); ++n) {
            journal.recorder.record(minuteRun(daysAgo(0, 0).addSecs(n), 700, 100));
            QVERIFY(journal.recorder.waitForPending(30000));
        }
        failure = journal.recorder.lastFailure();
        QVERIFY2(failure.contains(QStringLiteral("нет места")), qPrintable(failure));
        QTRY_VERIFY(!failed.isEmpty());
        // The status line has to carry the recorder's own text, not a general message.
        QTRY_COMPARE(window->statusText(), failure);
        // What was recorded before stays shown and in the file.
        QTRY_COMPARE(qint64(window->model()->rowCount()), journal.reader.runCount());
        QVERIFY(window->model()->rowCount() >= 2);

        // Room again: the next run is recorded and the reason goes.
        QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler"))));
        QVERIFY(journal.add({minuteRun(daysAgo(0, 0), 700, 100)}));
        // Nobody dismisses the message: one successful write is enough to clear it.
        QTRY_VERIFY(window->statusText().isEmpty());
        // SQLite answers "ok" when it finds no damage, so the refused write left the file whole.
        QCOMPARE(journal.reader.integrityCheck(), QStringLiteral("ok"));
    }
}

void JournalWindowTest::hostileTitlesAreText()
{
    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    const QString markup = QStringLiteral("<b>жирный</b> <img src=\"x.png\"> &amp;");
    // A line feed, a tab, two control characters and U+202E, which makes the text after it run
    // from right to left. A hex escape swallows any hex digit that follows it, so the Cyrillic
    // letter after \x01 must not become a Latin a to f or a digit.
    const QString controls = QStringLiteral("строка\nвторая\tтаб\x01конец\x7f\u202eзеркало");
    // Pasted into a statement as it stands, this would end the string and drop the table. The
    // count of four runs below shows that it was stored as plain text.
    const QString sql = QStringLiteral("'); DROP TABLE runs; --");
    // Longer than the journal keeps, so that the cut can be checked.
    const QString longTitle(5000, QChar(0x416));
    QList<JournalRun> runs;
    int hour = 8;
    // The hours go up from 8 to 11, so with the newest first the table shows the titles in
    // reverse: the long one is row 0 and the markup is row 3.
    for (const QString& title : {markup, controls, sql, longTitle})
        runs << minuteRun(daysAgo(0, hour++), 1000, 150, title);
    QVERIFY(journal.add(runs));
    auto window = journal.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(journal.reader.runCount(), 4);

    const QStringList titles = column(window->model(), JournalRunsModel::Title);
    QCOMPARE(titles.size(), 4);
    // Cut to exactly the limit, with nothing added to mark the cut.
    QCOMPARE(titles.at(0), QString(Journal::kTitleLimit, QChar(0x416)));
    QCOMPARE(titles.at(1), sql);
    // The line feed, the tab and U+202E have each become a space, and the two control characters
    // have each become U+FFFD.
    QCOMPARE(titles.at(2), QStringLiteral("строка вторая таб\uFFFDконец\uFFFD зеркало"));
    QCOMPARE(titles.at(3), markup);
    for (const QString& title : titles) {
        // A general check behind the exact texts above: no control or format character may be left
        // in any title. The replacement sign U+FFFD belongs to neither category.
        for (QChar c : title)
            QVERIFY(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format);
    }
    // The tooltip is the title escaped, never its markup.
    const QString tip =
        window->model()->index(3, JournalRunsModel::Title).data(Qt::ToolTipRole).toString();
    // Qt draws a tooltip that looks like markup as rich text, so the title has to be escaped to be
    // shown letter for letter.
    QVERIFY2(tip.contains(QStringLiteral("&lt;b&gt;жирный&lt;/b&gt;")), qPrintable(tip));
    QVERIFY(!tip.contains(QStringLiteral("<b>")));
    // The question before deleting names the run by its time, not by its title.
    journal.dialogs.askAnswers << false;
    window->table()->selectRow(3);
    window->deleteCurrentRun();
    QVERIFY(!journal.dialogs.questions.front().contains(QLatin1Char('<')));
    // Painting the table into an image runs the drawing code over all these titles, the longest
    // included.
    QVERIFY(!window->table()->grab().isNull());
}

void JournalWindowTest::fitsASmallScreen()
{
    // The longest figures (an empty journal, the effective speed) in either language still let
    // the window narrow to a 1024-pixel screen, its frame included.
    QTemporaryDir dir;
    JournalFixture journal(dir.path());
    QVERIFY(journal.open());
    for (const InterfaceLanguage language :
         {InterfaceLanguage::Russian, InterfaceLanguage::English}) {
        // Installed before the window is built, as the window takes its captions in the language
        // of that moment; each pass therefore makes a new window.
        installInterfaceLanguage(language);
        auto window = journal.window();
        window->setMeasure(JournalWindow::Measure::EffectiveSpeed);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // 1000 leaves 24 of the 1024 pixels for the frame. The minimum width is checked because a
        // window cannot be narrowed below it, whatever its present size.
        QVERIFY2(window->minimumSizeHint().width() <= 1000,
                 qPrintable(QString::number(window->minimumSizeHint().width())));
        QVERIFY(window->width() <= 1000);
    }
    // The language belongs to the whole process and not to the window, so it is put back to
    // Russian.
    installInterfaceLanguage(InterfaceLanguage::Russian);
}

// Supplies a main() with a QApplication, which widgets need. The class is declared in this source
// file, so the generated code has to be included after it.
QTEST_MAIN(JournalWindowTest)
#include "tst_journalwindow.moc"

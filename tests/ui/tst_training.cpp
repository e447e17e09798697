// Tests of the trainer through the main window, as a person uses it: runs read from real files
// go into a real journal, the journal window shows them, the recent texts reopen where reading
// stopped.
#include "controller/TrainingController.h"
#include "journal/Journal.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"
#include "ui/panels/JournalChart.h"
#include "ui/panels/JournalRunsModel.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/JournalWindow.h"
#include "ui/windows/TrainingMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::TestWindows;

namespace {

// `paragraphs` lines of distinct words, written as a UTF-8 file.
QString writeText(const QString& path, const QString& stem, int paragraphs)
{
    QStringList lines;
    for (int p = 0; p < paragraphs; ++p) {
        QStringList words;
        for (int i = 0; i < 8; ++i)
            words << QStringLiteral("%1%2и%3").arg(stem).arg(p).arg(i);
        lines << words.join(u' ');
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(lines.join(u'\n').toUtf8());
    return path;
}

// Loads `path` through the open dialog, as "Загрузить из файла" does.
bool loadThroughDialog(TestWindows& w, const QString& path)
{
    w.dialogs.openAnswers.enqueue(path);
    w.form1().MnLoadFromFile->trigger();
    return zl::test::waitForLoad(w.form1());
}

// Starts a run and lets `ticks` ticks come on time, then stops it.
void readTicks(TestWindows& w, int ticks)
{
    TForm1& f = w.form1();
    f.BtStartClick();
    const int delay = f.UpDown2->position();
    for (int i = 0; i < ticks; ++i) {
        w.clock.advance(delay);
        f.T1Timer();
    }
    f.BtStopClick();
}

} // namespace

class TestTraining : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void threeTextsOnTwoDaysShowInTheJournal();
    void recentTextReopensWhereReadingStopped();
    void missingRecentTextLeavesTheEditorAlone();
};

void TestTraining::threeTextsOnTwoDaysShowInTheJournal()
{
    TestWindows w;
    TForm1& f = w.form1();
    QDateTime now(QDate(2026, 12, 16), QTime(20, 0));
    f.training().setCalendar([&now] { return now; });
    const QString folder = w.workDir();
    const QStringList texts = {writeText(folder + QStringLiteral("/один.txt"), QStringLiteral("а"), 300),
                               writeText(folder + QStringLiteral("/два.txt"), QStringLiteral("б"), 300),
                               writeText(folder + QStringLiteral("/три.txt"), QStringLiteral("в"), 300)};
    for (int day = 0; day < 2; ++day) {
        for (const QString& text : texts) {
            QVERIFY(loadThroughDialog(w, text));
            readTicks(w, 100 + 20 * day); // the second day reads longer at the same delay
            now = now.addSecs(600);
        }
        readTicks(w, 3); // an accidental start
        now = now.addDays(1);
    }
    f.training().finishWrites();

    f.trainingMenu().journalItem()->trigger();
    JournalWindow* journal = f.trainingMenu().journalWindow();
    QVERIFY(journal);
    QVERIFY(journal->isVisible());
    journal->setPeriod(JournalWindow::Period::All);
    QCOMPARE(journal->model()->rowCount(), 6);
    QCOMPARE(journal->chart()->points().size(), 6);
    QCOMPARE(journal->chart()->medians().size(), 2);
    QVERIFY(!journal->bestText().isEmpty());
    QVERIFY(!journal->trendText().isEmpty());

    // The newest run first, named by its file, with what it showed.
    const QModelIndex title = journal->model()->index(0, JournalRunsModel::Title);
    QCOMPARE(title.data().toString(), QStringLiteral("три.txt"));

    // The export writes the same six runs.
    const QString csv = folder + QStringLiteral("/дневник.csv");
    w.dialogs.saveAnswers.enqueue(csv);
    journal->exportCsv();
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 7); // the header and six runs
}

void TestTraining::recentTextReopensWhereReadingStopped()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString book = writeText(w.workDir() + QStringLiteral("/книга.txt"), QStringLiteral("к"), 400);
    const QString other = writeText(w.workDir() + QStringLiteral("/другой.txt"), QStringLiteral("д"), 50);
    QVERIFY(loadThroughDialog(w, book));
    f.UpDown1->setPosition(40);
    f.UpDown1Click();
    readTicks(w, 150);
    const int stoppedAt = f.UpDown1->position();
    QVERIFY(stoppedAt >= 40);
    QVERIFY(loadThroughDialog(w, other));
    f.training().finishWrites();

    QMenu* recent = f.trainingMenu().recentMenu();
    Q_EMIT recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 2);
    QAction* bookItem = recent->actions().at(1); // the book was loaded before the other text
    QVERIFY(bookItem->text().startsWith(QStringLiteral("книга.txt")));
    bookItem->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    QVERIFY(f.RichEdit1->toPlainText().startsWith(QStringLiteral("к0и0")));
    QCOMPARE(f.UpDown1->position(), stoppedAt);
    // Reading goes on from the paragraph at that share of the text.
    QVERIFY(qAbs(f.session().percent() - stoppedAt) <= 1);
}

void TestTraining::missingRecentTextLeavesTheEditorAlone()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString gone = writeText(w.workDir() + QStringLiteral("/пропал.txt"), QStringLiteral("п"), 20);
    QVERIFY(loadThroughDialog(w, gone));
    f.RichEdit1->setPlainText(QStringLiteral("Мой текст"));
    f.training().finishWrites();
    QVERIFY(QFile::remove(gone));

    QMenu* recent = f.trainingMenu().recentMenu();
    Q_EMIT recent->aboutToShow();
    recent->actions().first()->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY(w.dialogs.messages.first().contains(QStringLiteral("пропал.txt")));
    QCOMPARE(f.RichEdit1->toPlainText(), QStringLiteral("Мой текст"));
}

QTEST_MAIN(TestTraining)
#include "tst_training.moc"

// Tests of the field-of-view exercises through the windows, as a person uses them: Schulte
// rounds played by clicking the cells found by their accessible names and by typing, kept in a
// real journal and shown in the journal window; a widening run started from its dialog, grown
// to its limit on the reading panel's spinner and kept with its lengths, and one closed in the
// middle from the full-screen window, which leaves the user's own "Длина" in "ZLData".
#include "controller/TrainingController.h"
#include "journal/Journal.h"
#include "settings/SettingsFile.h"
#include "support/TestWindows.h"
#include "ui/panels/SchulteJournalView.h"
#include "ui/panels/WideningDialog.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/ExerciseMenu.h"
#include "ui/windows/JournalWindow.h"
#include "ui/windows/SchulteWindow.h"
#include "ui/windows/TrainingMenu.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::TestWindows;

namespace {

constexpr int kUserLength = 12;

// The cell whose accessible name is `symbol`, as an assistive tool finds it.
QPushButton* cellNamed(SchulteWindow& window, const QString& symbol)
{
    for (QPushButton* cell : window.findChildren<QPushButton*>(QStringLiteral("schulteCell"))) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(cell);
        if (access && access->role() == QAccessible::Button &&
            access->text(QAccessible::Name) == symbol)
            return cell;
    }
    return nullptr;
}

// Clicks the symbols `from`..`to` in order, `stepMs` apart on the program's clock.
void clickNumbers(TestWindows& w, SchulteWindow& window, int from, int to, int stepMs)
{
    for (int n = from; n <= to; ++n) {
        QPushButton* cell = cellNamed(window, QString::number(n));
        QVERIFY2(cell, qPrintable(QString::number(n)));
        w.clock.advance(stepMs);
        QTest::mouseClick(cell, Qt::LeftButton);
    }
}

void chooseInBox(SchulteWindow& window, const char* box, int index)
{
    auto* combo = window.findChild<QComboBox*>(QLatin1String(box));
    QVERIFY(combo);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

QString manyWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("сл%1").arg(i % 10);
    return words.join(u' ');
}

// Fills and accepts the widening dialog the item opened.
void acceptWidening(TForm1& f, const WideningPlan& plan)
{
    WideningDialog* dialog = f.exerciseMenu().wideningDialog();
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QSpinBox*>(QStringLiteral("wideningLimit"))->setValue(plan.limit);
    dialog->findChild<QSpinBox*>(QStringLiteral("wideningStart"))->setValue(plan.start);
    dialog->findChild<QSpinBox*>(QStringLiteral("wideningStep"))->setValue(plan.step);
    dialog->findChild<QSpinBox*>(QStringLiteral("wideningEvery"))->setValue(plan.every);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestExercises : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void schulteRoundsAreTimedKeptAndCharted();
    void wideningRunGrowsToItsLimitAndIsKept();
};

void TestExercises::schulteRoundsAreTimedKeptAndCharted()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QDateTime day1(QDate(2026, 12, 16), QTime(20, 0));
    // Opened by its key from the full-screen window.
    f.ActFulScreen->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&w.form2()));
    QTest::keyClick(&w.form2(), Qt::Key_T, Qt::ControlModifier);
    SchulteWindow* window = f.exerciseMenu().schulteWindow();
    QVERIFY(window && window->isVisible());
    window->setCalendar([&day1] { return day1; });
    chooseInBox(*window, "schulteSize", 0); // 3 × 3
    QCOMPARE(window->cells().size(), 9);
    const qint64 painted = w.clock.now;
    QTRY_VERIFY(window->round().started()); // at the grid's first paint

    // Round 1: a wrong click first, then 1..9 by mouse.
    QPushButton* two = cellNamed(*window, QStringLiteral("2"));
    w.clock.advance(100);
    QTest::mouseClick(two, Qt::LeftButton);
    QVERIFY(two->property("zlWrong").toBool()); // the cell flashes
    QTRY_VERIFY(!two->property("zlWrong").toBool());
    clickNumbers(w, *window, 1, 9, 300);
    QVERIFY(window->round().done());
    QCOMPARE(window->round().errors(), 1);
    QCOMPARE(window->round().timeMs(w.clock.now), 2800);
    QCOMPARE(w.clock.now - painted, 2800);
    QVERIFY2(window->resultText().contains(QStringLiteral("Время: 2,8 с. Ошибок: 1.")),
             qPrintable(window->resultText()));
    QVERIFY(window->resultText().contains(QStringLiteral("Лучшее время для 3 × 3: 2,8 с.")));

    // Round 2: Enter for a new table, played from the keyboard, with a pause on the way.
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!window->round().done());
    QTRY_VERIFY(window->round().started());
    for (const char key : QByteArrayLiteral("1234")) {
        w.clock.advance(200);
        QTest::keyClick(window, key);
    }
    window->pause(); // as when the program loses its focus
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("schultePaused"))->isVisible(), true);
    w.clock.advance(60000);
    window->resume();
    for (const char key : QByteArrayLiteral("956789")) { // "9" too early: an error
        w.clock.advance(200);
        QTest::keyClick(window, key);
    }
    QVERIFY(window->round().done());
    QCOMPARE(window->round().errors(), 1);
    QCOMPARE(window->round().timeMs(w.clock.now), 10 * 200);
    QVERIFY(window->resultText().contains(QStringLiteral("Лучшее время для 3 × 3: 2,0 с.")));

    // Round 3, the next day, on a 4 × 4 table: two-digit numbers typed, one typed wrong.
    const QDateTime day2 = day1.addDays(1);
    window->setCalendar([&day2] { return day2; });
    chooseInBox(*window, "schulteSize", 1);
    QCOMPARE(window->cells().size(), 16);
    QTRY_VERIFY(window->round().started());
    clickNumbers(w, *window, 1, 9, 250);
    QTest::keyClicks(window, QStringLiteral("13")); // 13 while 10 is next
    QCOMPARE(window->round().errors(), 1);
    for (int n = 10; n <= 16; ++n) {
        w.clock.advance(250);
        QTest::keyClicks(window, QString::number(n));
    }
    QVERIFY(window->round().done());
    QCOMPARE(window->round().timeMs(w.clock.now), 16 * 250);

    // The choices are kept for the next time, outside "ZLData".
    const QSettings trainer(f.training().settingsPath(), QSettings::IniFormat);
    QCOMPARE(trainer.value(QStringLiteral("schulte/size")).toInt(), 4);
    QCOMPARE(trainer.value(QStringLiteral("schulte/symbols")).toString(), QStringLiteral("digits"));

    // All three rounds are in the journal file.
    f.training().finishWrites();
    Journal journal;
    QVERIFY(journal.open(f.training().journalPath(), JournalOpenMode::ReadOnly).isOpen());
    const QList<SchulteRound> rounds = journal.schulteRounds();
    QCOMPARE(rounds.size(), 3);
    QCOMPARE(rounds[2].gridSize, 3);
    QCOMPARE(rounds[2].timeMs, 2800);
    QCOMPARE(rounds[2].errors, 1);
    QCOMPARE(rounds[1].timeMs, 2000);
    QCOMPARE(rounds[1].errors, 1);
    QCOMPARE(rounds[0].gridSize, 4);
    QCOMPARE(rounds[0].timeMs, 4000);
    QCOMPARE(rounds[0].endedAt, day2.toUTC());

    // The journal window's Schulte tab: the rounds and the daily best and median per size.
    window->close();
    f.ActFulScreen->trigger();
    f.trainingMenu().showJournal();
    SchulteJournalView* view = f.trainingMenu().journalWindow()->schulteView();
    QCOMPARE(view->table()->rowCount(), 3);
    QCOMPARE(view->table()->item(0, 1)->text(), QStringLiteral("4 × 4"));
    QCOMPARE(view->table()->item(0, 3)->text(), QStringLiteral("4,0"));
    const QList<SchulteDay> days = view->chart()->days();
    QCOMPARE(days.size(), 2);
    QCOMPARE(days[0].gridSize, 3);
    QCOMPARE(days[0].bestMs, 2000);
    QCOMPARE(days[0].medianMs, 2400.0);
    QCOMPARE(days[0].rounds, 2);
    QCOMPARE(days[1].gridSize, 4);
    QCOMPARE(days[1].day, day2.date());
}

void TestExercises::wideningRunGrowsToItsLimitAndIsKept()
{
    QTemporaryDir dir;
    const WideningPlan plan{3, 2, 20, 9}; // 3, 5, 7, 9: 80 chunks
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.RichEdit1->setPlainText(manyWords(3000));
        f.UpDown3->setPosition(kUserLength);

        f.findChild<QAction*>(QStringLiteral("wideningItem"))->trigger();
        acceptWidening(f, plan);
        QVERIFY(f.running());
        QCOMPARE(f.UpDown3->position(), 3);
        QList<int> shown{f.UpDown3->position()};
        const int delay = f.UpDown2->position();
        for (int i = 0; i < 500 && f.running(); ++i) {
            w.clock.advance(delay);
            f.T1Timer();
            if (f.running() && shown.last() != f.UpDown3->position())
                shown << f.UpDown3->position();
        }
        QVERIFY(!f.running()); // ended at the limit
        QCOMPARE(shown, (QList<int>{3, 5, 7, 9}));
        QCOMPARE(f.UpDown3->position(), kUserLength);
        QCOMPARE(f.session().runFacts().chunks, plan.totalChunks());

        f.training().finishWrites();
        Journal journal;
        QVERIFY(journal.open(f.training().journalPath(), JournalOpenMode::ReadOnly).isOpen());
        const QList<JournalRun> runs = journal.runs();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().kind, RunKind::Widening);
        QCOMPARE(runs.first().chunkLength, 3);
        QCOMPARE(runs.first().chunkLengthEnd, std::optional<int>(9));
        QCOMPARE(WideningDialog::load(f.training().settingsPath()), plan);

        // A second run from the full-screen window, closed in the middle of it.
        f.ActFulScreen->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&w.form2()));
        QTest::keyClick(&w.form2(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.exerciseMenu().wideningDialog()->plan(), plan); // the values kept
        const WideningPlan slower{3, 2, 30, 9};
        acceptWidening(f, slower);
        for (int i = 0; i < 70; ++i) {
            w.clock.advance(delay);
            f.T1Timer();
        }
        QVERIFY(f.running());
        QCOMPARE(f.UpDown3->position(), 7);
        QVERIFY(w.form2().close());
        f.training().finishWrites();
        const QList<JournalRun> both = journal.runs();
        QCOMPARE(both.size(), 2);
        QCOMPARE(both.first().kind, RunKind::Widening);
        QCOMPARE(both.first().chunkLengthEnd, std::optional<int>(7));
    }
    const auto saved = readSettingsFile(QDir(dir.path()).filePath(QStringLiteral("ZLData")));
    QVERIFY(saved);
    QCOMPARE(TSettingsRec::lowSigned16(saved->LengthPos()), kUserLength);
}

QTEST_MAIN(TestExercises)
#include "tst_exercises.moc"

// Tests of the reading trainer through the main window, as a person uses it: with the
// comprehension check and the automatic pace on, three texts read from real files end in three
// checks answered in the dialog; the delay moves as the scores say, the status strip says so,
// and the journal keeps the scores and shows the effective speed. Steps back by the arrow keys
// go back without stopping, are counted and leave the speed as it was.
#include "controller/TrainingController.h"
#include "controller/WordLists.h"
#include "journal/Journal.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"
#include "ui/panels/JournalChart.h"
#include "ui/panels/JournalRunsModel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/ComprehensionMenu.h"
#include "ui/windows/JournalWindow.h"
#include "ui/windows/TrainingMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace zl;
using zl::test::TestWindows;

namespace {

// A text of real Russian words from the dictionary the check's other words come from, one word
// a chunk; the words it holds, comparable.
struct WordText {
    QString path;
    QSet<QString> words;
};

WordText writeWords(const QString& path, int words, quint32 seed)
{
    const WordList& list = WordLists::system()->cyrillic;
    QRandomGenerator rng(seed);
    WordText text{path, {}};
    QStringList lines;
    QStringList line;
    for (int i = 0; i < words; ++i) {
        const QStringList& same = list.ofLength(int(rng.bounded(4, 8)));
        const QString word = same.at(rng.bounded(int(same.size())));
        line << word;
        text.words.insert(comparableWord(word));
        if (line.size() == 8) {
            lines << line.join(u' ');
            line.clear();
        }
    }
    lines << line.join(u' ');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(lines.join(u'\n').toUtf8());
    return text;
}

bool load(TestWindows& w, const QString& path)
{
    w.dialogs.openAnswers.enqueue(path);
    w.form1().MnLoadFromFile->trigger();
    return zl::test::waitForLoad(w.form1());
}

void tick(TestWindows& w, int ticks)
{
    TForm1& f = w.form1();
    for (int i = 0; i < ticks; ++i) {
        w.clock.advance(f.UpDown2->position());
        f.T1Timer();
    }
}

// Marks the words of the text (right = true) or the others, and confirms.
int answer(TestWindows& w, const WordText& text, bool right)
{
    ComprehensionDialog* dialog = w.form1().comprehensionMenu().checkDialog();
    if (!dialog || !dialog->isVisible())
        return -1;
    for (QCheckBox* box : dialog->boxes()) {
        const bool inText = text.words.contains(comparableWord(box->accessibleName()));
        if (inText == right)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    if (!dialog->answered())
        return -1;
    const QString result = dialog->findChild<QLabel*>(QStringLiteral("checkResult"))->text();
    dialog->doneButton()->click(); // «Закрыть»
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result.section(u' ', 1, 1).toInt();
}

// Sends a key where the program receives it: the focused control, or the window.
void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key(key), modifiers);
}

} // namespace

class TestReadingTrainer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void threeChecksSetThePaceAndGoIntoTheJournal();
    void stepsBackAreCountedAndDoNotInflateTheSpeed();
};

void TestReadingTrainer::threeChecksSetThePaceAndGoIntoTheJournal()
{
    TestWindows w;
    TForm1& f = w.form1();
    ComprehensionMenu& menu = f.comprehensionMenu();
    f.training().setRandomSeed(7);
    QVERIFY(!menu.checkItem()->isChecked());
    menu.checkItem()->trigger();
    menu.autoPaceItem()->trigger();
    f.UpDown2->setPosition(400);

    const bool answers[] = {true, true, false};
    const int delaysAfter[] = {400, 300, 350};
    for (int i = 0; i < 3; ++i) {
        const WordText text = writeWords(
            w.workDir() + QStringLiteral("/текст%1.txt").arg(i + 1), 600, quint32(100 + i));
        QVERIFY(load(w, text.path));
        f.BtStartClick();
        tick(w, 160);
        QVERIFY(!menu.checkDialog()); // not before the run ends
        f.BtStopClick();
        QVERIFY(menu.checkDialog());
        // Five words of the run and five that are nowhere in the text.
        int inText = 0;
        for (const QCheckBox* box : menu.checkDialog()->boxes())
            inText += text.words.contains(comparableWord(box->accessibleName())) ? 1 : 0;
        QCOMPARE(inText, 5);
        QCOMPARE(answer(w, text, answers[i]), answers[i] ? 100 : 0);
        QCOMPARE(f.UpDown2->position(), delaysAfter[i]);
    }
    // The strip says what the pace did.
    QLabel* notice = f.findChild<StatusStrip*>()->noticeLabel();
    QVERIFY(notice && notice->isVisible());
    QVERIFY(notice->text().contains(QStringLiteral("300 → 350")));

    // The journal: the scores, the pace's changes and the effective speed.
    f.training().finishWrites();
    f.trainingMenu().journalItem()->trigger();
    JournalWindow* journal = f.trainingMenu().journalWindow();
    QVERIFY(journal);
    journal->setPeriod(JournalWindow::Period::All);
    JournalRunsModel* model = journal->model();
    QCOMPARE(model->rowCount(), 3);
    const QList<std::optional<int>> scores = {model->runAt(2).comprehension,
                                              model->runAt(1).comprehension,
                                              model->runAt(0).comprehension};
    QCOMPARE(scores, (QList<std::optional<int>>{100, 100, 0}));
    QCOMPARE(model->runAt(2).pacedDelayMs, std::nullopt);
    QCOMPARE(model->runAt(1).pacedDelayMs, std::optional<int>(300));
    QCOMPARE(model->runAt(0).pacedDelayMs, std::optional<int>(350));
    const JournalRun& best = model->runAt(1);
    QCOMPARE(model->index(1, JournalRunsModel::EffectiveSpeed).data().toString(),
             model->index(1, JournalRunsModel::Speed).data().toString());
    QCOMPARE(model->index(0, JournalRunsModel::EffectiveSpeed).data().toString(),
             QStringLiteral("0"));
    QVERIFY(best.speedIn(SpeedUnit::Chars) > 0);
    journal->setMeasure(JournalWindow::Measure::EffectiveSpeed);
    QCOMPARE(journal->chart()->points().size(), 3);
    QVERIFY(journal->bestText().contains(QStringLiteral("эффективная")));

    // The options outlive the program.
    const QString folder = w.workDir();
    TestWindows again(folder);
    QVERIFY(again.form1().comprehensionMenu().checkItem()->isChecked());
    QVERIFY(again.form1().comprehensionMenu().autoPaceItem()->isChecked());
}

void TestReadingTrainer::stepsBackAreCountedAndDoNotInflateTheSpeed()
{
    TestWindows w;
    TForm1& f = w.form1();
    ComprehensionMenu& menu = f.comprehensionMenu();
    const WordText text = writeWords(w.workDir() + QStringLiteral("/шаги.txt"), 300, 5);
    QVERIFY(load(w, text.path));
    QVERIFY(!menu.stepBackItem()->isEnabled()); // the arrows are the editor's while stopped
    f.BtStartClick();
    QVERIFY(menu.stepBackItem()->isEnabled());
    tick(w, 60);
    const QString before = f.MainLines[1]->text();
    pressKey(&f, Qt::Key_Left);
    QVERIFY(f.MainLines[1]->text() != before);
    QVERIFY(f.BtStop->isVisible()); // still reading
    pressKey(&f, Qt::Key_Left);
    pressKey(&f, Qt::Key_Left, Qt::ControlModifier);
    // With the editor shown (it may open without stopping the run) the arrows are its own.
    f.TEditOnTimer();
    QVERIFY(f.session().running());
    QVERIFY(!menu.stepBackItem()->isEnabled());
    f.ActHideEditExecute();
    QVERIFY(menu.stepBackItem()->isEnabled());
    tick(w, 2000); // to the end of the text
    QVERIFY(!f.session().running());
    f.training().finishWrites();

    Journal journal;
    QVERIFY(journal.open(f.training().journalPath(), JournalOpenMode::ReadOnly).isOpen());
    const QList<JournalRun> runs = journal.runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().stepsBack, std::optional<int>(3));
    QCOMPARE(runs.first().wordsShown, 300); // each word once
    f.trainingMenu().journalItem()->trigger();
    JournalRunsModel* model = f.trainingMenu().journalWindow()->model();
    f.trainingMenu().journalWindow()->setPeriod(JournalWindow::Period::All);
    QCOMPARE(model->index(0, JournalRunsModel::StepsBack).data().toString(),
             QStringLiteral("10,0"));
}

QTEST_MAIN(TestReadingTrainer)
#include "tst_readingtrainer.moc"

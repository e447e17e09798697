// Tests of the reading cycle, the reading controls and the statistics of the main window, driven
// tick by tick on a fake clock.
#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "support/Checks.h"
#include "support/SessionAccess.h"
#include "support/SpeedCounters.h"
#include "support/TestWindows.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::names;
using zl::test::stateOf;
using zl::test::dirtySpeedCounters;
using zl::test::speedCountersReset;
using zl::test::speedCountersUntouched;
using zl::test::TestWindows;

namespace {

// The fake clock and the session's times count in milliseconds, so spans in the tests are written
// as multiples of these two constants.
constexpr qint64 kSecond = 1000;
constexpr qint64 kHour = 3600 * kSecond;

// `count` distinct lowercase words: stem000 stem001 ...
QString wordRun(const QString& stem, int count)
{
    // The index is padded to at least three digits, so a run of up to 1000 words has words of
    // equal length. A count of 0 gives an empty string.
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("%1%2").arg(stem).arg(i, 3, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

// `count` editor lines of `wordsPerLine` words each; the words of line i start with "р<i>с".
QString numberedLines(int count, int wordsPerLine)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << wordRun(QStringLiteral("р%1с").arg(i, 3, 10, QLatin1Char('0')), wordsPerLine);
    return lines.join(QLatin1Char('\n'));
}

// MainLines is indexed from 1 here, as the loop in shownLines also assumes.
QString line1(const TForm1& f)
{
    return f.MainLines[1]->text();
}

QStringList shownLines(const TForm1& f, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << f.MainLines[i]->text();
    return out;
}

// Ticks until line 1 shows `text`; false if it does not within `limit` ticks.
bool tickUntilShown(TForm1& f, const QString& text, int limit = 60)
{
    // The text is looked at only after a tick, so a chunk already on display does not count until
    // a tick has run. On success the tick that showed the chunk is spent, which is the state
    // ticksKept expects. The fake clock is not moved.
    for (int i = 0; i < limit; ++i) {
        f.T1Timer();
        if (line1(f) == text)
            return true;
    }
    return false;
}

// Ticks for which line 1 keeps what it shows now, counting the tick that showed it.
int ticksKept(TForm1& f)
{
    const QString shown = line1(f);
    int ticks = 1;
    for (; ticks < 100; ++ticks) {
        f.T1Timer();
        if (line1(f) != shown)
            return ticks;
    }
    return -1;
}

// A tick that counts down a pause brings no new chunk. Running these off first lets a test say
// that the very next tick must show a particular chunk. The cap of 100 keeps a counter that never
// falls from hanging the test.
void skipPendingPauses(TForm1& f)
{
    for (int i = 0; i < 100 && stateOf(f.session()).PauseTicks > 0; ++i)
        f.T1Timer();
}

// Looks an action up by its object name, so data rows can name menu commands as plain strings. An
// unknown name ends the whole test program instead of returning null, and callers therefore use
// the result without a check.
QAction* action(TForm1& f, const QString& name)
{
    auto* a = f.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", qPrintable(name));
    return a;
}

const QString kText = wordRun(QStringLiteral("слово"), 120);

} // namespace

// Each test function builds its own TestWindows and sets up the text and state it needs. A slot
// with the suffix _data supplies the rows for the slot of the same name, which Qt Test then runs
// once per row, so both names must be changed together. Most tests call the timer handlers
// directly and move the fake clock by hand, so the number of ticks and the time that passes are
// set independently.
class TestReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Reading cycle.
    void startAndStopSwitchButtonsAndTimers();
    void startWithBlankEditorAsksForAFile_data();
    void startWithBlankEditorAsksForAFile();
    void stopPathsKeepOrClearTheLines_data();
    void stopPathsKeepOrClearTheLines();
    void ticksFillTheVisibleWindow();
    void chunksStayForTheirPauseTicks_data();
    void chunksStayForTheirPauseTicks();
    void lateTickShowsOneChunkAndWaitsForTheNextSlot();
    void endOfTextEmptiesTheRestThenStops();
    void restartAfterStopMidPassShowsTheRestThenTheFirstLine();
    void progressShowsTheShareOfLinesFetched();

    // Reading controls.
    void delayStepsAndTimerInterval_data();
    void delayStepsAndTimerInterval();
    void percentPicksTheLine_data();
    void percentPicksTheLine();
    void seekDuringRunContinuesFromTheNewLine_data();
    void seekDuringRunContinuesFromTheNewLine();
    void seekBackAfterTheLastLineWasFetchedKeepsReading();
    void doubleClickResets();
    void optionsAndTheSpeedCounters_data();
    void optionsAndTheSpeedCounters();
    void pauseMenuGreyedWithoutPunctuationReaction();
    void activationRule_data();
    void activationRule();
    void dialogSuspendsAndResumes_data();
    void dialogSuspendsAndResumes();

    // Statistics.
    void speedFigures_data();
    void speedFigures();
    void speedRefreshCadence();
    void readingAndWorkTime();
    void longSpansKeepTheirTrueLength();
    void viewChoicesShowThePanels_data();
    void viewChoicesShowThePanels();
    void hidingTheStripGivesThePanelItsHeight();
};

// Reading cycle ----------------------------------------------------------------------------------

void TestReading::startAndStopSwitchButtonsAndTimers()
{
    TestWindows w;
    TForm1& f = w.form1();
    ReadingState& s = stateOf(f.session());
    f.RichEdit1->setPlainText(kText);

    // The state before any run: t1, which drives the chunks, is off, while T2, which refreshes the
    // statistics, is already on.
    QVERIFY(!f.running());
    QVERIFY(f.BtStart->isVisible() && f.BtStop->isHidden());
    QVERIFY(!f.t1->isActive());
    QVERIFY(f.T2->isActive()); // runs from program start
    QCOMPARE(f.timer1->Tag, 0);

    // Start clears the run flags but keeps the position and pending pauses.
    s.StreamDone = true;
    // Both end flags are set by hand so that Start has something to clear, and the position and
    // pause fields get values that a full reset would visibly lose.
    s.EndOfText = true;
    s.CurLine = 1;
    s.PauseTicks = 2;
    s.SentenceEnded = true;
    // The counters are disturbed and the clock is moved before the click. The later check then
    // needs a real reset at the moment of Start and cannot be met by values left from the window's
    // creation.
    dirtySpeedCounters(f);
    w.clock.advance(kSecond);
    f.BtStart->click();
    QVERIFY(f.running());
    QVERIFY(f.BtStart->isHidden() && f.BtStop->isVisible());
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    QCOMPARE(f.timer1->Tag, 1);
    QVERIFY(!s.StreamDone && !s.EndOfText && !f.editorPosition().TrackSelection);
    // Start resumes at the current line. Going back to the beginning is a separate command,
    // checked in doubleClickResets.
    QCOMPARE(s.CurLine, 1);
    QCOMPARE(s.PauseTicks, 2);
    QVERIFY(s.SentenceEnded);
    QCOMPARE(f.session().readStart(), w.clock.now);
    QVERIFY(speedCountersReset(f, w.clock.now));
    QCOMPARE(f.focusWidget(), f.BtStop);
    // No popup opens in this test, so its handler is called by hand to bring the visibility of the
    // Start and Stop items up to date before they are read.
    f.PopupMenu1Popup();
    QVERIFY(!f.PumStart->isVisible() && f.PumStop->isVisible());

    w.clock.advance(4 * kSecond);
    f.ActBtStop->trigger();
    QVERIFY(!f.running());
    QVERIFY(f.BtStart->isVisible() && f.BtStop->isHidden());
    // Stop switches T2 off as well, so the state after a run differs from the one at program
    // start, where T2 was on.
    QVERIFY(!f.t1->isActive() && !f.T2->isActive());
    // The run began at the click on Start and lasted four seconds. The second that passed before
    // it is not part of the total.
    QCOMPARE(f.session().readTotal(), 4 * kSecond);
    QCOMPARE(f.focusWidget(), f.BtStart);
    QCOMPARE(f.timer1->Tag, 1); // stays once set
    f.PopupMenu1Popup();
    QVERIFY(f.PumStart->isVisible() && !f.PumStop->isVisible());

    // Stop without a run does nothing.
    w.clock.advance(9 * kSecond);
    // Nine seconds have gone by since the run ended. Were a stop without a run to add its span
    // again, the total would no longer be 4 seconds.
    f.ActBtStop->trigger();
    QCOMPARE(f.session().readTotal(), 4 * kSecond);
    QVERIFY(f.BtStart->isVisible());
}

void TestReading::startWithBlankEditorAsksForAFile_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("answer");     // a file is chosen
    QTest::addColumn<QByteArray>("file"); // its content
    QTest::addColumn<bool>("runs");

    QTest::newRow("empty, cancelled") << QString() << false << QByteArray() << false;
    // Spaces, tabs and line breaks alone count as a blank editor, so this row asks for a file just
    // as the empty one does.
    QTest::newRow("blanks, cancelled")
        << QStringLiteral(" \n\t \n  ") << false << QByteArray() << false;
    QTest::newRow("empty, text chosen")
        << QString() << true << QByteArray("Первая строка текста.\nВторая строка.\n") << true;
    // Choosing a file is not enough to start: its content is judged in the same way as the
    // editor's, and a file of blanks leaves the program stopped without a message.
    QTest::newRow("empty, blank file chosen")
        << QString() << true << QByteArray("   \r\n\t\r\n") << false;
}

void TestReading::startWithBlankEditorAsksForAFile()
{
    QFETCH(QString, editor);
    QFETCH(bool, answer);
    QFETCH(QByteArray, file);
    QFETCH(bool, runs);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(editor);
    if (answer) {
        const QString path = w.workDir() + QStringLiteral("/text.txt");
        // The file is written and closed before Start is called, so its whole content is on disk
        // when the dialog answer leads the program to it.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        w.dialogs.openAnswers.enqueue(path);
    } else {
        // An empty optional stands for a cancelled dialog. An answer is queued in every row
        // because every row is expected to open the dialog once.
        w.dialogs.openAnswers.enqueue(std::nullopt);
    }

    f.BtStartClick();
    // One recorded directory means that the dialog was opened exactly once, and the emptied queue
    // that its answer was taken. A blank file must not make the program ask again.
    QCOMPARE(w.dialogs.openDirs.size(), 1);
    QVERIFY(w.dialogs.openAnswers.isEmpty());
    QCOMPARE(f.running(), runs);
    QCOMPARE(f.BtStart->isVisible(), !runs);
    QCOMPARE(f.t1->isActive(), runs);
    QVERIFY(f.T2->isActive()); // on in both cases: on by default, or switched on by the run
    QCOMPARE(f.timer1->Tag, runs ? 1 : 0);
    QVERIFY(w.dialogs.messages.isEmpty());
    if (runs) {
        f.T1Timer();
        QCOMPARE(line1(f), QStringLiteral("Первая"));
    }
}

void TestReading::stopPathsKeepOrClearTheLines_data()
{
    // The column names the way of stopping. Apart from the three words handled by hand in the
    // test, it holds the object name of an action to trigger.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("keeps");

    QTest::newRow("double click on the panel") << QStringLiteral("panel") << true;
    QTest::newRow("double click on the shown line") << QStringLiteral("line") << true;
    QTest::newRow("ActBtStop") << QStringLiteral("ActBtStop") << true;
    QTest::newRow("Stop button") << QStringLiteral("button") << false;
    QTest::newRow("popup Стор") << QStringLiteral("PumStop") << false;
    QTest::newRow("full-screen stop") << QStringLiteral("ActBtStopFull") << false;
}

void TestReading::stopPathsKeepOrClearTheLines()
{
    QFETCH(QString, path);
    QFETCH(bool, keeps);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    f.UpDown4->setPosition(2);
    // The requested count is confirmed because the panel's height also limits how many lines are
    // in use, as hidingTheStripGivesThePanelItsHeight shows.
    QCOMPARE(f.session().lineCount(), 2);
    f.MainPanelDblClick(); // toggles a run on
    QVERIFY(f.running());
    f.T1Timer();
    // One tick fills all lines in use, so after a single call both lines already hold a chunk to
    // compare with later.
    const QStringList shown = shownLines(f, 2);
    QVERIFY(!shown[0].isEmpty() && !shown[1].isEmpty());

    if (path == QStringLiteral("panel")) {
        // Below the display lines.
        QTest::mouseDClick(f.MainPanel, Qt::LeftButton, {}, QPoint(5, f.MainPanel->height() - 5));
    } else if (path == QStringLiteral("line")) {
        QTest::mouseDClick(f.MainLines[1], Qt::LeftButton);
    } else if (path == QStringLiteral("button")) {
        f.BtStop->click();
    } else {
        action(f, path)->trigger();
    }
    QVERIFY(!f.running());
    QVERIFY(!f.t1->isActive() && !f.T2->isActive());
    // After a keeping stop the same two chunks are still on display; after a clearing one both
    // lines are empty.
    QCOMPARE(shownLines(f, 2), keeps ? shown : QStringList({QString(), QString()}));

    // The panel double click toggles the run back on; a tick goes on after the last chunk.
    f.MainPanelDblClick();
    QVERIFY(f.running());
    // Pending pause ticks would leave the lines as they are, so they are spent first and the next
    // tick has to bring text. As the words of kText are distinct, a chunk that differs from both
    // earlier ones shows that the stream went on instead of starting over.
    skipPendingPauses(f);
    f.T1Timer();
    QVERIFY(!line1(f).isEmpty());
    QVERIFY(line1(f) != shown[0] && line1(f) != shown[1]);

    // The Stop command clears the lines even without a run.
    f.ActBtStop->trigger();
    // ActBtStop ends the run but leaves the text standing. The call to BtStopClick that follows
    // therefore finds no run and still has lines to clear.
    QVERIFY(!line1(f).isEmpty());
    f.BtStopClick();
    QCOMPARE(shownLines(f, 2), QStringList({QString(), QString()}));
}

void TestReading::ticksFillTheVisibleWindow()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& full = w.form2();
    // Each of the four lines has 80 words, so the stream still has plenty of text to give
    // throughout the test and no tick below can end the run.
    f.RichEdit1->setPlainText(numberedLines(4, 80));

    // In full screen the main window is hidden: Start cannot give its button the focus and
    // carries on, and the chunks go to the full-screen lines.
    full.show();
    f.hide();
    f.BtStartClick();
    QVERIFY(f.running());
    QVERIFY(f.t1->isActive());
    f.T1Timer();
    QCOMPARE(full.FullLines[1]->text(), QStringLiteral("р000с000"));
    QVERIFY(line1(f).isEmpty());

    // Neither window visible: no chunk is taken, pauses still count down and the progress is
    // set again.
    full.hide();
    ReadingState& s = stateOf(f.session());
    // The first tick with both windows hidden meets a pause: it lowers the counter to 0 and leaves
    // the position at 77. The second finds no pause, takes nothing from the buffer and writes the
    // progress again, so 77 gives way to the share of lines fetched, which is 25 when one line of
    // four has been fetched.
    s.PauseTicks = 1;
    const int buffered = s.ReadBuffer.size();
    // Setting the position from code moves the figure but does not seek. The reading position is
    // unaffected, as the chunk shown at the end of the test confirms.
    f.UpDown1->setPosition(77);
    f.T1Timer();
    QCOMPARE(s.PauseTicks, 0);
    QCOMPARE(f.UpDown1->position(), 77);
    f.T1Timer();
    QCOMPARE(s.ReadBuffer.size(), buffered);
    QCOMPARE(full.FullLines[1]->text(), QStringLiteral("р000с000"));
    QVERIFY(line1(f).isEmpty());
    QCOMPARE(f.UpDown1->position(), s.CurLine * 100 / 4);
    QVERIFY(f.running());

    // Back on the main window the stream goes on where it stopped.
    f.show();
    f.T1Timer();
    // The word after the one last shown in full screen. The ticks that ran while both windows were
    // hidden have cost no text.
    QCOMPARE(line1(f), QStringLiteral("р000с001"));
}

void TestReading::chunksStayForTheirPauseTicks_data()
{
    QTest::addColumn<QString>("mode"); // pause mode chosen, or empty for the default smart pause
    QTest::addColumn<bool>("reactOnSigns");
    QTest::addColumn<QString>("head"); // the text up to the chunk watched
    QTest::addColumn<QString>("chunk");
    // Counts include the tick that shows the chunk, so 1 means no pause and 3 means two pause
    // ticks after it.
    QTest::addColumn<int>("ticks");

    const QString smart;
    QTest::newRow("sentence end") << smart << true << QStringLiteral("альфа")
                                  << QStringLiteral("бета.") << 3;
    // The capital letter adds two ticks to the three of a plain sentence end, which makes 5.
    QTest::newRow("capital, sentence end")
        << smart << true << QStringLiteral("альфа") << QStringLiteral("Бета.") << 5;
    // After a sentence end a capital is expected and adds nothing, so the count falls back to the
    // 3 of the sentence end alone.
    QTest::newRow("capital after a sentence end")
        << smart << true << QStringLiteral("альфа.") << QStringLiteral("Бета.") << 3;
    // A comma does not end a sentence, so the capital after it still counts and the result is 5
    // again.
    QTest::newRow("capital after a comma")
        << smart << true << QStringLiteral("альфа,") << QStringLiteral("Бета.") << 5;
    QTest::newRow("comma") << smart << true << QStringLiteral("альфа") << QStringLiteral("бета,")
                           << 2;
    QTest::newRow("plain word") << smart << true << QStringLiteral("альфа")
                                << QStringLiteral("бета") << 1;
    // The two fixed modes give 2 and 3 ticks. This chunk has a capital as well as a full stop,
    // which would make 5 under the smart pause, so the row also shows that the fixed mode takes
    // over.
    QTest::newRow("short pause") << QStringLiteral("MnShortPause") << true
                                 << QStringLiteral("альфа") << QStringLiteral("Бета.") << 2;
    QTest::newRow("long pause") << QStringLiteral("MnLongPause") << true << QStringLiteral("альфа")
                                << QStringLiteral("бета.") << 3;
    QTest::newRow("without pause") << QStringLiteral("MnWithoutPause") << true
                                   << QStringLiteral("альфа") << QStringLiteral("Бета.") << 1;
    // With the reaction to punctuation off, even the chunk with the longest smart pause stays for
    // a single tick.
    QTest::newRow("no reaction to punctuation")
        << smart << false << QStringLiteral("альфа") << QStringLiteral("Бета.") << 1;
}

void TestReading::chunksStayForTheirPauseTicks()
{
    QFETCH(QString, mode);
    QFETCH(bool, reactOnSigns);
    QFETCH(QString, head);
    QFETCH(QString, chunk);
    QFETCH(int, ticks);

    TestWindows w;
    TForm1& f = w.form1();
    // Enough text after the chunk that no buffer top-up adds a tick of its own.
    f.RichEdit1->setPlainText(head + QStringLiteral(" ") + chunk + QStringLiteral(" гамма ") +
                              wordRun(QStringLiteral("ф"), 80));
    if (!mode.isEmpty())
        action(f, mode)->trigger();
    if (!reactOnSigns)
        f.MnReactOnSigns->trigger();
    // The reaction is on by default, so the single trigger above turns it off. This check guards
    // the assumption.
    QCOMPARE(f.MnReactOnSigns->isChecked(), reactOnSigns);
    QCOMPARE(f.session().lineCount(), 1);
    f.BtStartClick();

    // The head is shown first and may have a pause of its own, as "альфа." does, so the number of
    // ticks before the watched chunk varies between rows.
    QVERIFY(tickUntilShown(f, chunk));
    QCOMPARE(ticksKept(f), ticks);
    // The tick that ended the count in ticksKept has already shown the next chunk.
    QCOMPARE(line1(f), QStringLiteral("гамма"));
}

void TestReading::lateTickShowsOneChunkAndWaitsForTheNextSlot()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText); // lowercase words without punctuation: no pauses
    f.UpDown3->setPosition(1);        // one word per chunk
    f.BtStartClick();
    // Slot n lies n delays after Start. The test takes the delay from the timer, so it does not
    // depend on the default value.
    const int delay = f.t1->interval();

    w.clock.advance(delay); // slot 1, on time
    f.T1Timer();
    QCOMPARE(line1(f), QStringLiteral("слово000"));

    // The tick of slot 2 comes in the middle of slot 4: one chunk, and the timer waits only
    // for slot 5.
    w.clock.advance(3 * delay + delay / 2);
    f.T1Timer();
    QCOMPARE(line1(f), QStringLiteral("слово001"));
    QVERIFY(f.t1->isActive());
    // Written as a difference and not as half the delay so that it also holds for an odd one: with
    // 151 the tick comes 75 after slot 4, and 76 are left.
    QCOMPARE(f.t1->interval(), delay - delay / 2);

    // Slot 5: the full delay runs from here again.
    w.clock.advance(delay - delay / 2);
    // The shortened interval served for one wait. From slot 5 on the timer is back on its regular
    // grid with the full delay.
    f.T1Timer();
    QCOMPARE(line1(f), QStringLiteral("слово002"));
    QCOMPARE(f.t1->interval(), delay);
    w.clock.advance(delay);
    f.T1Timer();
    QCOMPARE(line1(f), QStringLiteral("слово003"));
    QCOMPARE(f.t1->interval(), delay);
}

void TestReading::endOfTextEmptiesTheRestThenStops()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Four words on three lines: the first pass fills every line and the second has just one word
    // left.
    f.RichEdit1->setPlainText(QStringLiteral("один два три четыре"));
    f.UpDown3->setPosition(1); // one word per chunk
    f.UpDown4->setPosition(3);
    QCOMPARE(f.session().lineCount(), 3);
    f.BtStartClick();

    QVERIFY(tickUntilShown(f, QStringLiteral("один")));
    QCOMPARE(shownLines(f, 3),
             QStringList({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")}));
    // The text ends in line 1: lines 2 and 3 are emptied in the same tick.
    QVERIFY(tickUntilShown(f, QStringLiteral("четыре")));
    QCOMPARE(shownLines(f, 3), QStringList({QStringLiteral("четыре"), QString(), QString()}));
    // Reaching the end sets EndOfText but does not stop the run in the same tick, so the last word
    // gets its time on display.
    QVERIFY(f.running());
    QVERIFY(stateOf(f.session()).EndOfText);

    // The next tick stops, although a pause tick is pending, and clears every line.
    QVERIFY(stateOf(f.session()).PauseTicks > 0);
    // An arbitrary position away from 0, so that the return to 0 on the final tick can be seen
    // both in the spinner and in its edit field.
    f.UpDown1->setPosition(42);
    f.T1Timer();
    QVERIFY(!f.running());
    QVERIFY(!f.t1->isActive() && !f.T2->isActive());
    QCOMPARE(shownLines(f, 3), QStringList({QString(), QString(), QString()}));
    QCOMPARE(f.UpDown1->position(), 0);
    QCOMPARE(f.Edit1->text(), QStringLiteral("0"));

    // Start reads from the first line again; the pending pause tick goes first.
    f.BtStartClick();
    QVERIFY(!stateOf(f.session()).EndOfText);
    f.T1Timer();
    QCOMPARE(line1(f), QString());
    f.T1Timer();
    QCOMPARE(shownLines(f, 3),
             QStringList({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")}));
}

void TestReading::restartAfterStopMidPassShowsTheRestThenTheFirstLine()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(QStringLiteral("один два\nтри"));
    f.UpDown3->setPosition(1);
    f.BtStartClick();
    QVERIFY(tickUntilShown(f, QStringLiteral("один")));
    // At this point "два" and "три" are still waiting in the buffer although nothing is left to
    // fetch.
    QVERIFY(stateOf(f.session()).StreamDone); // the whole text is fetched already
    f.MainPanelDblClick();
    QVERIFY(!f.running());

    // Start clears StreamDone, so the run does not end with the words left in the buffer. They are
    // shown first, then the text is fetched from its first line once more, and the end of that
    // full pass stops the run.
    f.MainPanelDblClick();
    QStringList seen{line1(f)}; // the last chunk stays on display until the next one
    for (int i = 0; i < 60 && f.running(); ++i) {
        f.T1Timer();
        // Empty lines and repeats are passed over, so pause ticks and the clearing at the end
        // leave no entries in the list.
        if (!line1(f).isEmpty() && (seen.isEmpty() || seen.last() != line1(f)))
            seen << line1(f);
    }
    QVERIFY(!f.running());
    QCOMPARE(seen,
             QStringList({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"),
                          QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")}));
}

void TestReading::progressShowsTheShareOfLinesFetched()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Three lines longer than one refill: each is fetched on its own.
    f.RichEdit1->setPlainText(numberedLines(3, 60));
    f.BtStartClick();
    // Records each new value once, in order, so the result does not depend on how many ticks a
    // line takes.
    QStringList progress;
    for (int i = 0; i < 1000 && f.running(); ++i) {
        f.T1Timer();
        QCOMPARE(f.Edit1->text(), QString::number(f.UpDown1->position()));
        if (progress.isEmpty() || progress.last() != f.Edit1->text())
            progress << f.Edit1->text();
    }
    QVERIFY(!f.running());
    // One line of three gives 100 / 3, cut to 33, and two give 66. The figure 100 does not appear:
    // after 66 the next value is 0.
    QCOMPARE(progress,
             QStringList({QStringLiteral("33"), QStringLiteral("66"), QStringLiteral("0")}));
}

// Reading controls -------------------------------------------------------------------------------

void TestReading::delayStepsAndTimerInterval_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<bool>("running");

    // The step depends on the position before the click: 50 below 400, 100 from there to below
    // 1100, 300 to below 2300 and 500 from 2300 on. The last step is cut at the upper limit, from
    // 8800 to 9000, and another click at the limit changes nothing.
    QTest::newRow("up from 50, stopped")
        << 50 << int(TUpDown::Button::Up)
        << QList<int>{100,  150,  200,  250,  300,  350,  400,  500,  600,  700,  800,
                      900,  1000, 1100, 1400, 1700, 2000, 2300, 2800, 3300, 3800, 4300,
                      4800, 5300, 5800, 6300, 6800, 7300, 7800, 8300, 8800, 9000, 9000}
        << false;
    // The same bands apply on the way down, so the values differ from those on the way up: 350
    // goes up to 400, but 400 goes down by 100 to 300. The lower limit is 50, where the last click
    // has no effect.
    QTest::newRow("down from 2300, running")
        << 2300 << int(TUpDown::Button::Down)
        << QList<int>{1800, 1500, 1200, 900, 800, 700, 600, 500,
                      400,  300,  250,  200, 150, 100, 50,  50}
        << true;
}

void TestReading::delayStepsAndTimerInterval()
{
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(QList<int>, positions);
    QFETCH(bool, running);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    if (running)
        f.BtStartClick();
    // Setting the position from code reaches the timer at once, without a click.
    f.UpDown2->setPosition(from);
    QCOMPARE(f.t1->interval(), from);
    for (int expected : positions) {
        // Kept to tell a real change from a click at a limit, where no claim is made about the
        // counters.
        const int before = f.UpDown2->position();
        dirtySpeedCounters(f);
        w.clock.advance(kSecond);
        f.UpDown2->click(TUpDown::Button(button));
        QCOMPARE(f.UpDown2->position(), expected);
        QCOMPARE(f.Edit2->text(), QString::number(expected));
        QCOMPARE(f.t1->interval(), expected);
        // A new interval must not start the timer of a stopped program, nor stop that of a running
        // one.
        QCOMPARE(f.t1->isActive(), running);
        // A change of the delay restarts the speed measurement.
        if (expected != before)
            QVERIFY(speedCountersReset(f, w.clock.now));
    }
}

void TestReading::percentPicksTheLine_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("curLine");

    const int up = int(TUpDown::Button::Up);
    const int down = int(TUpDown::Button::Down);
    // The line is the line count times the position, divided by 100: 200 * 1 / 100 = 2.
    QTest::newRow("200 lines, up from 0") << 200 << 0 << up << 1 << 2;
    // Line 198; with no run the caret is put there and backs off 50 characters, into line 195.
    QTest::newRow("200 lines, down from 0 wraps near the end") << 200 << 0 << down << 99 << 195;
    // 50 * 1 / 100 is cut to 0, so the figure moves while the line stays at the start. Position 3
    // in the next row gives 150 / 100, cut to 1.
    QTest::newRow("50 lines, position 1") << 50 << 0 << up << 1 << 0;
    QTest::newRow("50 lines, position 3") << 50 << 2 << up << 3 << 1;
    QTest::newRow("50 lines, up from 99 wraps to the start") << 50 << 99 << up << 0 << 0;
    QTest::newRow("blank editor stays at 0") << 0 << 0 << up << 0 << 0;
}

void TestReading::percentPicksTheLine()
{
    QFETCH(int, lines);
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(int, position);
    QFETCH(int, curLine);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(numberedLines(lines, 2));
    f.UpDown1->setPosition(from);
    ReadingState& s = stateOf(f.session());
    s.CurLine = 7;
    s.ReadBuffer.setText(QStringLiteral("старое "));

    f.UpDown1->click(TUpDown::Button(button));
    QCOMPARE(f.UpDown1->position(), position);
    QCOMPARE(f.Edit1->text(), QString::number(position));
    QCOMPARE(s.CurLine, curLine);
    QVERIFY(s.ReadBuffer.isEmpty());
    // T2 runs from program start, so its being off here is an effect of seeking without a run.
    QVERIFY(!f.t1->isActive() && !f.T2->isActive()); // no run: the ticks stay off
}

void TestReading::seekDuringRunContinuesFromTheNewLine_data()
{
    QTest::addColumn<bool>("panel"); // back to the start by a double click on the panel
    QTest::addColumn<int>("curLine");
    QTest::addColumn<QString>("next");

    QTest::newRow("percent spinner to 50") << false << 50 << QStringLiteral("р050с000");
    QTest::newRow("double click on Прочитано%") << true << 0 << QStringLiteral("р000с000");
}

void TestReading::seekDuringRunContinuesFromTheNewLine()
{
    QFETCH(bool, panel);
    QFETCH(int, curLine);
    QFETCH(QString, next);

    TestWindows w;
    TForm1& f = w.form1();
    ReadingState& s = stateOf(f.session());
    f.RichEdit1->setPlainText(numberedLines(100, 10));
    f.BtStartClick();
    for (int i = 0; i < 5; ++i)
        f.T1Timer();
    // The chunk on display must differ from the expected one beforehand, or the comparison after
    // the seek would prove nothing.
    QVERIFY(!line1(f).isEmpty() && line1(f) != next);
    const qint64 readStart = f.session().readStart();
    const qint64 countStart = f.session().countStart();
    // A marker for the warm-up count of the speed display. A reset of the counters during the seek
    // would lose it.
    f.T2->Tag = 1;
    const int words = s.WordCount;
    QVERIFY(words > 0);

    w.clock.advance(kSecond);
    if (panel) {
        f.Panel7DblClick();
        QCOMPARE(f.UpDown1->position(), 0);
    } else {
        // Setting 49 only moves the figure; the click up to 50 is what performs the seek.
        f.UpDown1->setPosition(49);
        f.UpDown1->click(TUpDown::Button::Up);
    }
    QCOMPARE(s.CurLine, curLine);
    QVERIFY(s.ReadBuffer.isEmpty());
    QVERIFY(f.running());
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    // The speed counters run on.
    QCOMPARE(f.T2->Tag, 1);
    QCOMPARE(f.session().countStart(), countStart);
    QCOMPARE(f.session().readStart(), readStart);

    skipPendingPauses(f);
    f.T1Timer();
    QCOMPARE(line1(f), next);
    // Pause ticks count no words, so the one chunk of one word adds exactly 1.
    QCOMPARE(s.WordCount, words + 1);
}

void TestReading::seekBackAfterTheLastLineWasFetchedKeepsReading()
{
    TestWindows w;
    TForm1& f = w.form1();
    ReadingState& s = stateOf(f.session());
    f.RichEdit1->setPlainText(numberedLines(4, 10));
    f.BtStartClick();
    f.T1Timer();
    QVERIFY(s.StreamDone); // the short text is fetched in one go
    f.UpDown1->setPosition(24);
    f.UpDown1->click(TUpDown::Button::Up); // 25 %: line 1
    QCOMPARE(s.CurLine, 1);
    skipPendingPauses(f);
    f.T1Timer();
    QCOMPARE(line1(f), QStringLiteral("р001с000"));
    QVERIFY(f.running());
    QVERIFY(!s.EndOfText);
}

void TestReading::doubleClickResets()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(numberedLines(10, 5));

    f.UpDown2->setPosition(2300);
    QTest::mouseDClick(f.Panel8, Qt::LeftButton);
    QCOMPARE(f.UpDown2->position(), 150);
    // At 2300 the step is 500, so the reset has to bring the step back to that of the low band
    // together with the position.
    QCOMPARE(f.UpDown2->increment(), 50);
    QCOMPARE(f.t1->interval(), 150);

    f.UpDown3->setPosition(30);
    dirtySpeedCounters(f);
    QTest::mouseDClick(f.Edit3, Qt::LeftButton);
    QCOMPARE(f.UpDown3->position(), 10);
    QVERIFY(speedCountersReset(f, w.clock.now)); // the chunk length changed

    f.UpDown4->setPosition(3);
    QCOMPARE(f.session().lineCount(), 3);
    QTest::mouseDClick(f.Panel10, Qt::LeftButton);
    QCOMPARE(f.UpDown4->position(), 1);
    QCOMPARE(f.session().lineCount(), 1);

    // Back to the start while stopped: position and buffer reset, the ticks stay off.
    ReadingState& s = stateOf(f.session());
    // Position, buffer and figure all get values other than those of a fresh window, so each of
    // them has to be reset by the double click.
    s.CurLine = 6;
    s.ReadBuffer.setText(QStringLiteral("старое "));
    f.UpDown1->setPosition(60);
    QTest::mouseDClick(f.Edit1, Qt::LeftButton);
    QCOMPARE(f.UpDown1->position(), 0);
    QCOMPARE(s.CurLine, 0);
    QVERIFY(s.ReadBuffer.isEmpty());
    // The opposite of a run, where startAndStopSwitchButtonsAndTimers finds this flag cleared.
    QVERIFY(f.editorPosition().TrackSelection);
    QVERIFY(!f.t1->isActive() && !f.T2->isActive());
}

void TestReading::optionsAndTheSpeedCounters_data()
{
    QTest::addColumn<QStringList>("steps"); // actions triggered in turn
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<bool>("resets"); // the last step resets the speed counters

    QTest::newRow("without pause")
        << names({"MnWithoutPause"}) << names({"MnReactOnSigns", "MnWithoutPause"}) << true;
    QTest::newRow("short pause") << names({"MnShortPause"}) << names({"MnReactOnSigns", "MnShortPause"})
                                 << true;
    // The pause modes exclude each other: choosing the long one takes the mark off the short one.
    QTest::newRow("long after short")
        << names({"MnShortPause", "MnLongPause"}) << names({"MnReactOnSigns", "MnLongPause"}) << true;
    // The smart pause is already the chosen mode, yet choosing it again still restarts the
    // measurement.
    QTest::newRow("smart again") << names({"MnSmartPause"}) << names({"MnReactOnSigns", "MnSmartPause"})
                                 << true;
    QTest::newRow("popup twin of a pause mode")
        << names({"PumShortPause"}) << names({"MnReactOnSigns", "MnShortPause"}) << true;
    // Switching the reaction off keeps the mark of the chosen pause mode, so that mode is in force
    // again when the reaction returns.
    QTest::newRow("punctuation reaction off")
        << names({"MnReactOnSigns"}) << names({"MnSmartPause"}) << true;
    QTest::newRow("punctuation reaction from the popup")
        << names({"PumReactOnSigns"}) << names({"MnSmartPause"}) << true;
    QTest::newRow("non-stop reading")
        << names({"MnReadNonStop"}) << names({"MnReactOnSigns", "MnSmartPause", "MnReadNonStop"}) << false;
    QTest::newRow("hyphen removal from the popup")
        << names({"PumDelMin"}) << names({"MnReactOnSigns", "MnSmartPause", "MnDelMin"}) << false;
    QTest::newRow("pause on loss of activity")
        << names({"MnReactOnFocus"}) << names({"MnReactOnSigns", "MnSmartPause", "MnReactOnFocus"})
        << false;
    // The menu item and its popup twin act on one option: the first step sets it and the second
    // clears it.
    QTest::newRow("non-stop reading twice")
        << names({"MnReadNonStop", "PumReadNonStop"}) << names({"MnReactOnSigns", "MnSmartPause"}) << false;
}

void TestReading::optionsAndTheSpeedCounters()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, checked);
    QFETCH(bool, resets);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    f.BtStartClick();
    // All steps but the last run before the counters are disturbed, so the checks below measure
    // the effect of the last step alone.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        action(f, steps[i])->trigger();
    dirtySpeedCounters(f);
    w.clock.advance(kSecond);
    action(f, steps.last())->trigger();

    QStringList actual;
    // The marks are collected in this fixed order, and the lists in the data rows must follow it,
    // because the comparison is sensitive to order.
    for (QAction* option : {f.MnReactOnSigns, f.MnWithoutPause, f.MnShortPause, f.MnLongPause,
                            f.MnSmartPause, f.MnDelMin, f.MnReadNonStop, f.MnReactOnFocus}) {
        if (option->isChecked())
            actual << option->objectName();
    }
    QCOMPARE(actual, checked);
    if (resets)
        QVERIFY(speedCountersReset(f, w.clock.now));
    else
        QVERIFY(speedCountersUntouched(f));
    QVERIFY(f.t1->isActive()); // options never stop the run
}

void TestReading::pauseMenuGreyedWithoutPunctuationReaction()
{
    TestWindows w;
    TForm1& f = w.form1();
    QMenu* settings = f.N22->menu();
    QMenu* popupSettings = f.PumTumes->menu();
    QMenu* popupPause = f.PumPause->menu();

    // The state of the "Пауза" item is worked out when its menu opens. The signal is sent by hand
    // because no menu is really opened here.
    Q_EMIT settings->aboutToShow();
    QVERIFY(f.MnPause->isEnabled());

    f.MnReactOnSigns->trigger();
    // One option is switched off and another on, so the popup check sees a mark of each kind and
    // could not pass with all marks alike.
    f.MnDelMin->trigger();
    Q_EMIT settings->aboutToShow();
    QVERIFY(!f.MnPause->isEnabled());

    // The popup mirrors the main menu's marks when its submenus open, and its "Пауза" stays
    // available: its choices still switch the mode.
    Q_EMIT popupSettings->aboutToShow();
    QVERIFY(!f.PumReactOnSigns->isChecked());
    QVERIFY(f.PumDelMin->isChecked());
    QVERIFY(!f.PumReadNonStop->isChecked() && !f.PumReactOnFocus->isChecked());
    QVERIFY(f.PumPause->isEnabled());
    f.PumLongPause->trigger();
    QVERIFY(f.MnLongPause->isChecked() && !f.MnSmartPause->isChecked());
    Q_EMIT popupPause->aboutToShow();
    QVERIFY(f.PumLongPause->isChecked());
    QVERIFY(!f.PumSmartPause->isChecked() && !f.PumShortPause->isChecked() &&
            !f.PumWithoutPause->isChecked());

    // The popup item toggles the same option back on, and the next opening of the main menu makes
    // the item available again.
    f.PumReactOnSigns->trigger();
    Q_EMIT settings->aboutToShow();
    QVERIFY(f.MnPause->isEnabled());
}

void TestReading::activationRule_data()
{
    QTest::addColumn<bool>("react"); // MnReactOnFocus checked
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("onWhileInactive");
    QTest::addColumn<bool>("onAfter");
    QTest::addColumn<bool>("resets");

    QTest::newRow("reacting, run active") << true << true << false << true << true;
    // Without a run T2 is switched off on loss of activity and does not come back on return, since
    // only a run is resumed.
    QTest::newRow("reacting, no run") << true << false << false << false << false;
    QTest::newRow("not reacting, run active") << false << true << true << true << false;
}

void TestReading::activationRule()
{
    QFETCH(bool, react);
    QFETCH(bool, running);
    QFETCH(bool, onWhileInactive);
    QFETCH(bool, onAfter);
    QFETCH(bool, resets);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    if (react)
        f.MnReactOnFocus->trigger();
    if (running)
        f.BtStartClick();
    QVERIFY(f.T2->isActive());

    f.ApplicationEvents1Deactivate();
    // T2 can be on without a run but t1 cannot, hence the extra condition for t1 alone.
    QCOMPARE(f.t1->isActive(), onWhileInactive && running);
    QCOMPARE(f.T2->isActive(), onWhileInactive);
    // Suspending stops the ticks but does not end the run, which is how the return to the program
    // knows whether to resume.
    QCOMPARE(f.running(), running);

    // Disturbed after the loss of activity, so a reset seen below must come from the return.
    dirtySpeedCounters(f);
    w.clock.advance(kSecond);
    f.ApplicationEvents1Activate();
    QCOMPARE(f.t1->isActive(), onAfter);
    QCOMPARE(f.T2->isActive(), onAfter);
    if (resets)
        QVERIFY(speedCountersReset(f, w.clock.now));
    else
        QVERIFY(speedCountersUntouched(f));
}

void TestReading::dialogSuspendsAndResumes_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("chosen"); // a colour is chosen, else the dialog is cancelled

    QTest::newRow("run, colour chosen") << true << true;
    QTest::newRow("run, cancelled") << true << false;
    QTest::newRow("no run, colour chosen") << false << true;
}

void TestReading::dialogSuspendsAndResumes()
{
    QFETCH(bool, running);
    QFETCH(bool, chosen);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    if (running)
        f.BtStartClick();
    const qint64 readStart = f.session().readStart();
    dirtySpeedCounters(f);

    // Both start as true so that the check below fails if the dialog is never opened and the
    // callback never runs.
    bool t1WhileOpen = true;
    bool t2WhileOpen = true;
    w.dialogs.whileOpen = [&] {
        t1WhileOpen = f.t1->isActive();
        t2WhileOpen = f.T2->isActive();
        w.clock.advance(30 * kSecond); // the user takes time to choose
    };
    w.dialogs.colorAnswers.enqueue(chosen ? std::optional<QColor>(Qt::darkBlue) : std::nullopt);
    f.N14Click();

    QVERIFY(!t1WhileOpen && !t2WhileOpen);
    // Black is the colour before the choice, so a cancelled dialog leaves the panel as it was.
    QCOMPARE(f.MainPanel->color(), chosen ? QColor(Qt::darkBlue) : QColor(Qt::black));
    QCOMPARE(f.running(), running);
    QCOMPARE(f.t1->isActive(), running);
    // As with the activation rule, T2 is on before the dialog even without a run, but afterwards
    // it is on only if a run is resumed.
    QCOMPARE(f.T2->isActive(), running);
    // The speed measurement starts anew after the dialog, so the 30 seconds without any words do
    // not pull the figure down.
    if (running)
        QVERIFY(speedCountersReset(f, w.clock.now));
    else
        QVERIFY(speedCountersUntouched(f));

    // The time with the dialog open counts as reading time.
    QCOMPARE(f.session().readStart(), readStart);
    if (running) {
        f.T2Timer();
        QCOMPARE(f.PnReading->caption(), QStringLiteral("0:00:30"));
    }
}

// Statistics -------------------------------------------------------------------------------------

void TestReading::speedFigures_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("chars");
    QTest::addColumn<qint64>("ms"); // since the counters were reset
    QTest::addColumn<QString>("wordsShown");
    QTest::addColumn<QString>("charsShown");

    // 123 * 60 / 47 is 157, cut to the tens: 150. 800 * 60 / 47 is 1021, cut to the hundreds:
    // 1000.
    QTest::newRow("123 words, 800 characters in 47 s")
        << 123 << 800 << 47 * kSecond << QStringLiteral("150") << QStringLiteral("1000");
    // 15 characters in 10 seconds make 90 a minute. Below 100 characters a minute neither figure
    // is shown.
    QTest::newRow("15 one-letter words in 10 s")
        << 15 << 15 << 10 * kSecond << QString() << QString();
    QTest::newRow("exactly 100 characters a minute")
        << 10 << 100 << 60 * kSecond << QStringLiteral("10") << QStringLiteral("100");
    QTest::newRow("99 characters a minute") << 20 << 99 << 60 * kSecond << QString() << QString();
    // The limit looks at the characters alone: 200 is enough to show both figures, and 3 words a
    // minute are cut to 0.
    QTest::newRow("fewer than ten words a minute")
        << 3 << 200 << 60 * kSecond << QStringLiteral("0") << QStringLiteral("200");
    QTest::newRow("fractions of a second dropped")
        << 123 << 800 << 47 * kSecond + 999 << QStringLiteral("150") << QStringLiteral("1000");
    // 999 ms hold no whole second to divide by, so both figures stay empty.
    QTest::newRow("no whole second") << 100 << 1000 << qint64(999) << QString() << QString();
}

void TestReading::speedFigures()
{
    QFETCH(int, words);
    QFETCH(int, chars);
    QFETCH(qint64, ms);
    QFETCH(QString, wordsShown);
    QFETCH(QString, charsShown);

    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    f.BtStartClick();
    // The counts are set after Start because Start resets the counters.
    stateOf(f.session()).WordCount = words;
    stateOf(f.session()).CharCount = chars;
    // Eight ticks of warm-up, the ninth computes.
    for (int tick = 1; tick <= 8; ++tick) {
        f.T2Timer();
        QVERIFY(f.PnWords1->caption().isEmpty() && f.PnSigns1->caption().isEmpty());
    }
    w.clock.advance(ms);
    f.T2Timer();
    QCOMPARE(f.PnWords1->caption(), wordsShown);
    QCOMPARE(f.PnSigns1->caption(), charsShown);
}

void TestReading::speedRefreshCadence()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    f.BtStartClick();
    ReadingState& s = stateOf(f.session());

    // A probe in the figure shows which ticks write it.
    const QString probe = QStringLiteral("-");
    QList<int> refreshed;
    for (int tick = 1; tick <= 21; ++tick) {
        w.clock.advance(kSecond);
        // 10 words and 60 characters a second give steady figures of 600 and 3600 a minute,
        // whichever tick computes them.
        s.WordCount += 10;
        s.CharCount += 60;
        f.PnSigns1->setCaption(probe);
        f.T2Timer();
        if (f.PnSigns1->caption() != probe)
            refreshed << tick;
    }
    // The first refresh comes after the eight ticks of warm-up, then every fourth tick writes the
    // figures.
    QCOMPARE(refreshed, QList<int>({9, 13, 17, 21}));
    QCOMPARE(f.PnSigns1->caption(), QStringLiteral("3600"));
    QCOMPARE(f.PnWords1->caption(), QStringLiteral("600"));

    // A refresh whose characters figure is below 100 leaves both figures as they are.
    s.WordCount = 1000;
    s.CharCount = 1;
    for (int tick = 0; tick < 4; ++tick) {
        // These are ticks 22 to 25, and 25 is the next refresh. One character in 25 seconds is far
        // below 100 a minute, so the figures stay because of the limit and not because no refresh
        // was due.
        w.clock.advance(kSecond);
        f.T2Timer();
    }
    QCOMPARE(f.T2->Tag, 3);
    QCOMPARE(f.PnSigns1->caption(), QStringLiteral("3600"));
    QCOMPARE(f.PnWords1->caption(), QStringLiteral("600"));

    // A change of pace empties both and starts the warm-up again.
    f.UpDown3->setPosition(12);
    QVERIFY(f.PnWords1->caption().isEmpty() && f.PnSigns1->caption().isEmpty());
    s.CharCount = 6000;
    for (int tick = 1; tick <= 8; ++tick) {
        w.clock.advance(kSecond);
        f.T2Timer();
        QVERIFY(f.PnSigns1->caption().isEmpty());
    }
    w.clock.advance(kSecond);
    f.T2Timer();
    QCOMPARE(f.PnSigns1->caption(), QStringLiteral("40000"));
}

void TestReading::readingAndWorkTime()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);

    // Before the first Start the reading time is not refreshed, though T2 runs.
    w.clock.advance(5 * kSecond);
    f.T2Timer();
    // The caption still has its initial text, trailing spaces included, which shows that the tick
    // has not written it.
    QCOMPARE(f.PnReading->caption(), QStringLiteral("0:00:00   "));

    f.BtStartClick();
    w.clock.advance(65 * kSecond);
    f.T2Timer();
    QCOMPARE(f.PnReading->caption(), QStringLiteral("0:01:05"));
    w.clock.advance(500);
    f.ActBtStop->trigger();
    QCOMPARE(f.session().readTotal(), 65 * kSecond + 500);

    // Time between runs does not count.
    w.clock.advance(1000 * kSecond);
    f.BtStartClick();
    // The earlier 65.5 seconds and these 9.6 make 75.1, shown as 0:01:15. Cutting each run to
    // whole seconds before adding would give 74, so this checks that the total keeps its
    // fractions.
    w.clock.advance(9 * kSecond + 600);
    f.T2Timer();
    QCOMPARE(f.PnReading->caption(), QStringLiteral("0:01:15"));

    // A double click during a run shows zero at once and counts on from there.
    QTest::mouseDClick(f.PnReading, Qt::LeftButton);
    QCOMPARE(f.PnReading->caption(), QStringLiteral("0:00:00"));
    // Both parts of the reading time begin again: the stored total is 0, and the span of the
    // current run counts from the double click, not from the last Start.
    QCOMPARE(f.session().readTotal(), 0);
    w.clock.advance(5 * kSecond);
    f.T2Timer();
    QCOMPARE(f.PnReading->caption(), QStringLiteral("0:00:05"));

    // The work time runs from the window's creation, and from a double click on it.
    f.Timer1Timer();
    // All time counts here, between runs as well: 5 + 65 + 0.5 + 1000 + 9.6 + 5 = 1085.1 seconds,
    // which is 18 minutes and 5 seconds.
    QCOMPARE(f.PnWork->caption(), QStringLiteral("0:18:05"));
    w.clock.advance(2 * kHour);
    f.Timer1Timer();
    QCOMPARE(f.PnWork->caption(), QStringLiteral("2:18:05"));
    // The work time panel is hidden by default, so it is brought into view before it is
    // double-clicked. Its caption was refreshed all the same while hidden.
    f.MnShowTimeOfWorkClick();
    QTest::mouseDClick(f.PnWork, Qt::LeftButton);
    w.clock.advance(2 * kSecond);
    f.Timer1Timer();
    QCOMPARE(f.PnWork->caption(), QStringLiteral("0:00:02"));
}

void TestReading::longSpansKeepTheirTrueLength()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.RichEdit1->setPlainText(kText);
    f.BtStartClick();

    // The figure shows the part below 24 hours; the total keeps the whole span.
    w.clock.advance(25 * kHour + 5 * kSecond);
    f.T2Timer();
    // Whole days are dropped from the display: 25 hours and 5 seconds appear as 1:00:05.
    QCOMPARE(f.PnReading->caption(), QStringLiteral("1:00:05"));
    f.Timer1Timer();
    QCOMPARE(f.PnWork->caption(), QStringLiteral("1:00:05"));
    f.ActBtStop->trigger();
    QCOMPARE(f.session().readTotal(), 25 * kHour + 5 * kSecond);

    f.BtStartClick();
    w.clock.advance(23 * kHour);
    f.T2Timer();
    // The stored 25 hours and 5 seconds plus the 23 hours of this run make 48 hours and 5 seconds,
    // two whole days and the 5 seconds shown.
    QCOMPARE(f.PnReading->caption(), QStringLiteral("0:00:05"));
    f.ActBtStop->trigger();
    QCOMPARE(f.session().readTotal(), 48 * kHour + 5 * kSecond);
}

void TestReading::viewChoicesShowThePanels_data()
{
    QTest::addColumn<QStringList>("steps"); // actions, or "dbl:" and a panel double-clicked
    QTest::addColumn<QStringList>("shown");

    // One time panel and one speed panel are visible at once, so each row names one of each kind.
    QTest::newRow("defaults") << QStringList() << names({"PnReading", "PnSigns"});
    QTest::newRow("words from the menu")
        << names({"MnShowSpeedInWords"}) << names({"PnReading", "PnWords"});
    // PnSigns1 holds the figure itself. A double click on it switches the display just as one on
    // the surrounding panel does.
    QTest::newRow("double click on the characters figure")
        << names({"dbl:PnSigns1"}) << names({"PnReading", "PnWords"});
    QTest::newRow("double click on the words panel")
        << names({"MnShowSpeedInWords", "dbl:PnWords"}) << names({"PnReading", "PnSigns"});
    QTest::newRow("work time from the popup")
        << names({"PumShowTimeOfWork"}) << names({"PnWork", "PnSigns"});
    QTest::newRow("reading time again")
        << names({"MnShowTimeOfWork", "PumShowTimeOfReading"}) << names({"PnReading", "PnSigns"});
    QTest::newRow("the chosen item again stays chosen")
        << names({"MnShowSpeedInSigns", "PumShowTimeOfReading"}) << names({"PnReading", "PnSigns"});
    QTest::newRow("work time and words")
        << names({"dbl:PnSigns", "MnShowTimeOfWork"}) << names({"PnWork", "PnWords"});
}

void TestReading::viewChoicesShowThePanels()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);

    TestWindows w;
    TForm1& f = w.form1();
    for (const QString& step : steps) {
        if (step.startsWith(QStringLiteral("dbl:"))) {
            auto* panel = f.findChild<TPanel*>(step.mid(4));
            // The name must belong to a panel that is in view, since the user could not
            // double-click a hidden one. The row therefore has to show a panel before clicking it.
            QVERIFY(panel && panel->isVisible());
            QTest::mouseDClick(panel, Qt::LeftButton);
        } else {
            action(f, step)->trigger();
        }
    }

    QStringList actual;
    for (TPanel* panel : {f.PnReading, f.PnWork, f.PnSigns, f.PnWords}) {
        if (panel->isVisible())
            actual << panel->objectName();
    }
    // The order of the names has no meaning here, so both lists are sorted before they are
    // compared.
    actual.sort();
    shown.sort();
    QCOMPARE(actual, shown);
    QCOMPARE(f.MnShowTimeOfReading->isChecked(), f.PnReading->isVisible());
    QCOMPARE(f.MnShowTimeOfWork->isChecked(), f.PnWork->isVisible());
    QCOMPARE(f.MnShowSpeedInSigns->isChecked(), f.PnSigns->isVisible());
    QCOMPARE(f.MnShowSpeedInWords->isChecked(), f.PnWords->isVisible());

    // The strip's popup mirrors the main menu's marks when it opens.
    Q_EMIT f.PopupMenu3->aboutToShow();
    const std::pair<QAction*, QAction*> twins[] = {
        {f.PumShowTimeOfReading, f.MnShowTimeOfReading},
        {f.PumShowTimeOfWork, f.MnShowTimeOfWork},
        {f.PumShowTimeAndSpeed, f.MnShowTimeAndSpeed},
        {f.PumShowSpeedInSigns, f.MnShowSpeedInSigns},
        {f.PumShowSpeedInWords, f.MnShowSpeedInWords},
    };
    for (const auto& [popup, menu] : twins)
        QCOMPARE(popup->isChecked(), menu->isChecked());
}

void TestReading::hidingTheStripGivesThePanelItsHeight()
{
    TestWindows w;
    TForm1& f = w.form1();
    // Nine lines are asked for, more than the panel will have room for, so its height alone
    // decides how many are in use.
    f.UpDown4->setPosition(9);
    const int lineHeight = f.MainLines[10]->height();
    // Hiding the strip frees 17 pixels. A line must be taller than that, so that the gain can
    // never amount to a whole line by itself.
    QVERIFY(lineHeight > 17);

    // Size the window so that the panel lacks 8 pixels for one more line.
    const int available = f.MainPanel->height() - 33;
    const int more = available / lineHeight + 1;
    // Above 9 the requested number of lines would be the limit instead of the height, and hiding
    // the strip could not add one.
    QVERIFY(more <= 9);
    f.resize(f.width(), f.height() + more * lineHeight - 8 - available);
    // Confirms that the whole change of the window's height went to the panel, which the rest of
    // the calculation relies on.
    QCOMPARE(f.MainPanel->height() - 33, more * lineHeight - 8);
    QCOMPARE(f.session().lineCount(), more - 1);
    const int panelHeight = f.MainPanel->height();

    dirtySpeedCounters(f);
    f.MnShowTimeAndSpeed->trigger();
    QVERIFY(!f.MnShowTimeAndSpeed->isChecked());
    QVERIFY(f.PnTimeAndSpeed->isHidden());
    QCOMPARE(f.MainPanel->height(), panelHeight + 17);
    QCOMPARE(f.session().lineCount(), more);
    QVERIFY(f.MainLines[more]->isVisible());
    // The number of lines has changed, and with it the amount of text shown per tick, so the speed
    // is measured anew.
    QVERIFY(speedCountersReset(f, w.clock.now));

    // The popup twin undoes what the menu item did, and the panel height, line count and visible
    // lines all return to their earlier values.
    f.PumShowTimeAndSpeed->trigger();
    QVERIFY(f.MnShowTimeAndSpeed->isChecked());
    QVERIFY(f.PnTimeAndSpeed->isVisible());
    QCOMPARE(f.MainPanel->height(), panelHeight);
    QCOMPARE(f.session().lineCount(), more - 1);
    QVERIFY(!f.MainLines[more]->isVisible());
}

// Supplies the main function that creates the application object and runs the slots. The include
// after it is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestReading)
#include "tst_reading.moc"

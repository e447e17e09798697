// Tests of the display lines on the real windows: layout, line clamp, fit measurement and its
// timers, the reading font and background dialogs.
#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"
#include "support/SessionAccess.h"
#include "support/TestWindows.h"
#include "ui/panels/ReadingPanel.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/FontRecords.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::stateOf;
using zl::test::TestWindows;

namespace {

// Eleven characters repeated five times, 55 in all. A window that holds the whole sample therefore
// gives a fit of 54, since the fit is one less than the number of characters that go in.
const QString Sample = QStringLiteral("0g2345678900g2345678900g2345678900g2345678900g234567890");

// Gives the main window's reading panel the height `p`, growing the window when it needs room.
void setPanelHeight(TForm1& f, int p)
{
    // The 120 pixels are for what surrounds the panel in the window. Growing the window first
    // keeps the layout from being asked for more height than it has.
    if (f.height() < p + 120)
        f.resize(f.width(), p + 120);
    f.MainPanel->setFixedHeight(p);
    // Applies the new height at once instead of on a later pass of the event loop, so callers can
    // check the effects of the resize straight away.
    f.centralWidget()->layout()->activate();
    QCOMPARE(f.MainPanel->height(), p);
}

// Each line gets a text of its own, and the two windows differ by letter, so a line emptied on the
// wrong window or at the wrong place shows up. The measuring label at index 10 keeps its sample.
void fillLines(TestWindows& w)
{
    for (int i = 1; i <= 9; ++i) {
        w.form1().MainLines[i]->setText(QStringLiteral("m%1").arg(i));
        w.form2().FullLines[i]->setText(QStringLiteral("f%1").arg(i));
    }
}

// The text has to be set before the start, so that there is something to read.
void startRun(TForm1& f)
{
    f.RichEdit1->setPlainText(QStringLiteral("Раз два три четыре пять."));
    f.ActBtStart->trigger();
    QVERIFY(f.running());
}

// The line tops a block of `n` lines `h` high centred in a panel `p` high, `offset` lower.
QList<int> tops(int p, int n, int h, int offset)
{
    // For example, three lines of 20 in a panel of 100 with offset 6 leave 40 free: the first top
    // is 20 + 6 = 26, then 46 and 66. The division drops the fraction towards zero, which matters
    // for blocks taller than the panel.
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out << (p - n * h) / 2 + (i - 1) * h + offset;
    return out;
}

// Index 0 is not used. The loop goes on to 10 on purpose: a measuring label left visible would add
// a surplus top and fail the comparison.
QList<int> shownTops(const std::array<QLabel*, 11>& lines)
{
    QList<int> out;
    for (int i = 1; i <= 10; ++i) {
        // Asks whether the line would show if its panel did, so this works for a window that is
        // hidden.
        if (lines[i]->isVisibleTo(lines[i]->parentWidget()))
            out << lines[i]->y();
    }
    return out;
}

// Covers the nine display lines only, because the measuring label always has text.
QStringList texts(const std::array<QLabel*, 11>& lines)
{
    QStringList out;
    for (int i = 1; i <= 9; ++i)
        out << lines[i]->text();
    return out;
}

// Characters of the sample that fit in `width` pixels, by the font's advances.
int charsThatFit(const QFont& font, qreal width)
{
    // Adds one character at a time and measures the whole prefix, so spacing between neighbouring
    // characters is counted. The result is 0 when not even the first fits, and at most the
    // sample's 55.
    const QFontMetricsF metrics(font);
    int n = 0;
    while (n < Sample.size() && metrics.horizontalAdvance(Sample.left(n + 1)) <= width)
        ++n;
    return n;
}

} // namespace

// Each test builds its own TestWindows and so begins with freshly armed measuring timers. Tests
// that count resets or look at the timers first call settleMeasurements where a leftover
// measurement would blur the result.
class TestDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesAreCreatedOnThePanel();
    void linesClampedAndCentred_data();
    void linesClampedAndCentred();
    void spinnerMoveReclampsLines();
    void fontTooTallForOneLineShowsNone();
    void fullScreenLinesCentredWithoutOffset_data();
    void fullScreenLinesCentredWithoutOffset();
    void fullScreenResizeTakesReadingFont();
    void resizeBurstMeasuresOnce();
    void fitIsMeasuredAfterStart();
    void fitFollowsWindowWidth();
    void fitMeasuredOnlyOnVisibleWindow_data();
    void fitMeasuredOnlyOnVisibleWindow();
    void fontChosenAppliesToBothPanels();
    void fontCancelledChangesNothing();
    void topBarKeepsTheFormFont_data();
    void topBarKeepsTheFormFont();
    void fontChosenInFullScreenMeasuresThere();
    void editorFollowsThePanelOnResize();
    void linesToggleTheRunAndOpenThePanelMenu();
    void backgroundDialog_data();
    void backgroundDialog();
    void dialogsSuspendAndResumeReading_data();
    void dialogsSuspendAndResumeReading();
    void bothWindowsUseTheReadingPanel();
    void measuringLabelHiddenFromAssistiveTools();
};

void TestDisplay::linesAreCreatedOnThePanel()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(f.MainLines[i]->parentWidget(), f.MainPanel);
        QCOMPARE(g.FullLines[i]->parentWidget(), g.MainPanel);
        QCOMPARE(f.MainLines[i]->x(), 1);
        QVERIFY(!f.MainLines[i]->autoFillBackground());
        // The alignment value also holds the vertical flags, so they are masked off before the
        // comparison.
        QCOMPARE(f.MainLines[i]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(f.MainLines[i]->font(), f.MainPanel->font());
    }
    // Only the nine display lines take the panel's width less a pixel on each side; the tenth
    // label is sized by its own text.
    for (int i = 1; i <= 9; ++i)
        QCOMPARE(f.MainLines[i]->width(), f.MainPanel->width() - 2);
    QCOMPARE(f.MainLines[10]->text(), Sample);
    QCOMPARE(g.FullLines[10]->text(), QStringLiteral("Hg"));
    // The measuring labels size themselves to the line height of the panel's font.
    QCOMPARE(f.MainLines[10]->height(), f.MainLines[10]->sizeHint().height());
    QVERIFY(f.MainLines[10]->height() > 0);
    // The labels measure while hidden, so they must never count among the shown lines.
    QVERIFY(!f.MainLines[10]->isVisibleTo(f.MainPanel));
    QVERIFY(!g.FullLines[10]->isVisibleTo(g.MainPanel));
}

void TestDisplay::linesClampedAndCentred_data()
{
    QTest::addColumn<int>("room");  // whole lines that fit below the 33-pixel band
    QTest::addColumn<int>("spare"); // pixels left over
    QTest::addColumn<int>("spinner");
    QTest::addColumn<int>("expected");

    QTest::newRow("one line") << 3 << 20 << 1 << 1;
    QTest::newRow("nine wanted, room for three") << 3 << 30 << 9 << 3;
    QTest::newRow("three wanted, room for five") << 5 << 1 << 3 << 3;
    // With a height of 33 + 4h all four lines just fit. Centring uses the whole panel and not only
    // the part below the band: the 33 left over give 16, and the offset of 6 puts the first top at
    // 22.
    QTest::newRow("exact fit") << 4 << 0 << 9 << 4;
    // One pixel less than four whole lines leaves room for three, because a line is never shown in
    // part.
    QTest::newRow("one pixel short") << 4 << -1 << 9 << 3;
    QTest::newRow("odd leftover") << 2 << 7 << 2 << 2;
}

void TestDisplay::linesClampedAndCentred()
{
    QFETCH(int, room);
    QFETCH(int, spare);
    QFETCH(int, spinner);
    QFETCH(int, expected);

    TestWindows w;
    TForm1& f = w.form1();
    // The hidden measuring label gives the line height in the current font; the panel height is
    // built from it so that the rows hold for any font size.
    const int h = f.MainLines[10]->height();
    const int p = 33 + room * h + spare;
    f.UpDown4->setPosition(spinner);
    setPanelHeight(f, p);
    // Filled after the resize and before the explicit check, so that the emptied lines below are
    // the work of ActCheckLines alone.
    fillLines(w);
    f.ActCheckLines->trigger();

    QCOMPARE(f.session().lineCount(), expected);
    QCOMPARE(f.UpDown4->position(), spinner); // the spinner keeps the user's choice
    // The top of every shown line is compared, and since hidden lines are left out of the list,
    // their number is checked as well.
    QCOMPARE(shownTops(f.MainLines), tops(p, expected, h, 6));
    for (int i = 1; i <= expected; ++i)
        QCOMPARE(f.MainLines[i]->height(), h);

    // Lines past the count are emptied on both windows; the others keep their text.
    QStringList main, full;
    for (int i = 1; i <= 9; ++i) {
        main << (i <= expected ? QStringLiteral("m%1").arg(i) : QString());
        full << (i <= expected ? QStringLiteral("f%1").arg(i) : QString());
    }
    QCOMPARE(texts(f.MainLines), main);
    QCOMPARE(texts(w.form2().FullLines), full);
    QCOMPARE(f.MainLines[10]->text(), Sample);
}

void TestDisplay::spinnerMoveReclampsLines()
{
    TestWindows w;
    TForm1& f = w.form1();
    const int h = f.MainLines[10]->height();
    // The 5 spare pixels are too few for a third line, so the panel holds exactly two.
    setPanelHeight(f, 33 + 2 * h + 5);
    // Created after the panel got its height, so that it counts only what the spinner causes.
    QSignalSpy resets(&f.session(), &ReadingSession::countersReset);
    f.UpDown4->setPosition(5);
    QCOMPARE(f.session().lineCount(), 2);
    // One move of the spinner resets the counters once.
    QCOMPARE(resets.size(), 1);
    f.UpDown4->setPosition(1);
    QCOMPARE(f.session().lineCount(), 1);
    QCOMPARE(shownTops(f.MainLines), tops(f.MainPanel->height(), 1, h, 6));

    // Growing the panel lets more of the wanted lines in.
    f.UpDown4->setPosition(5);
    // There is now room for six lines, but the spinner asks for five: the smaller of the two
    // numbers wins.
    setPanelHeight(f, 33 + 6 * h);
    QCOMPARE(f.session().lineCount(), 5);
    QCOMPARE(shownTops(f.MainLines), tops(f.MainPanel->height(), 5, h, 6));
}

void TestDisplay::fontTooTallForOneLineShowsNone()
{
    TestWindows w;
    TForm1& f = w.form1();
    setPanelHeight(f, 323);
    f.UpDown4->setPosition(4);
    fillLines(w);
    // The panel leaves 323 - 33 = 290 pixels for lines. One line of a 400-pixel font is taller
    // than that, so the number of whole lines is 0.
    QFont huge = f.MainPanel->font();
    huge.setPixelSize(400);
    w.dialogs.fontAnswers.enqueue(FontChoice{huge, Qt::yellow});
    f.N13->trigger();

    QVERIFY(f.MainLines[10]->height() > 323 - 33);
    QCOMPARE(f.session().lineCount(), 0);
    QCOMPARE(shownTops(f.MainLines), QList<int>());
    QCOMPARE(texts(f.MainLines), QStringList(9, QString()));
    QCOMPARE(texts(w.form2().FullLines), QStringList(9, QString()));
    // The wish for four lines survives, ready for a smaller font.
    QCOMPARE(f.UpDown4->position(), 4);
}

void TestDisplay::fullScreenLinesCentredWithoutOffset_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("shortfall"); // panel height = 768, or lineCount × H − shortfall
    QTest::addColumn<int>("firstTop");  // -1000: by the centring formula

    QTest::newRow("three lines on 768") << 3 << 0 << -1000;
    QTest::newRow("one line on 768") << 1 << 0 << -1000;
    // The free height is -5, and halving it towards zero gives -2; with 6 it is an exact -3. Lines
    // start above the panel's top edge instead of being dropped.
    QTest::newRow("block 5 px taller than the panel") << 3 << 5 << -2;
    QTest::newRow("block 6 px taller than the panel") << 3 << 6 << -3;
}

void TestDisplay::fullScreenLinesCentredWithoutOffset()
{
    QFETCH(int, lineCount);
    QFETCH(int, shortfall);
    QFETCH(int, firstTop);

    TestWindows w;
    TForm2& g = w.form2();
    // The panel takes the main window's font on resize; H follows it.
    g.resize(1024, 768);
    // Called directly because Qt holds back the resize event of a hidden window until it is shown.
    g.FormResize();
    const int h = g.FullLines[10]->height();
    QCOMPARE(h, w.form1().MainLines[10]->height());
    // The height can be worked out only now, since the line height is known only after the first
    // resize has brought in the reading font.
    const int p = shortfall ? lineCount * h - shortfall : 768;
    g.resize(1024, p);
    g.FormResize();
    QCOMPARE(g.MainPanel->height(), p);
    // The line count is set on the session and not through the spinner, so the main window's limit
    // plays no part, and the layout then has to be asked for explicitly.
    w.form1().session().setLineCount(lineCount);
    g.LayoutFullLines();

    const QList<int> shown = shownTops(g.FullLines);
    QCOMPARE(shown, tops(p, lineCount, h, 0));
    // The value -1000 only marks rows without a fixed first top; no layout here comes near it.
    if (firstTop != -1000)
        QCOMPARE(shown.first(), firstTop);
    for (int i = 1; i <= lineCount; ++i) {
        QCOMPARE(g.FullLines[i]->height(), h);
        QCOMPARE(g.FullLines[i]->width(), 1024 - 2);
    }
}

void TestDisplay::fullScreenResizeTakesReadingFont()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    // The full-screen window is given its size without any font being chosen, so the resize alone
    // must bring over the main window's font and colours.
    g.resize(1024, 768);
    g.FormResize();
    // The default reading font, yellow on black: the lines must not vanish into the panel.
    QCOMPARE(g.MainPanel->font(), f.MainPanel->font());
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(g.FullLines[i]->font(), f.MainPanel->font());
        QCOMPARE(g.FullLines[i]->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    }
    QCOMPARE(g.MainPanel->color(), QColor(Qt::black));
}

void TestDisplay::resizeBurstMeasuresOnce()
{
    TestWindows w;
    TForm1& f = w.form1();
    // At 500 the window already has room for the tallest panel used below, 300 + 120 = 420. The
    // helper then never resizes the window itself, and each call is one resize of the panel.
    f.resize(f.width(), 500);
    // The measurement armed at start-up has to be over, so that the timer found active later was
    // armed by the resizes.
    QVERIFY(w.settleMeasurements());
    QSignalSpy resets(&f.session(), &ReadingSession::countersReset);

    for (int p : {300, 280, 260, 240})
        setPanelHeight(f, p);
    // The measurement never runs inside the resize handler; each resize re-clamps the lines and
    // resets the counters at once, and arms the one measurement.
    QCOMPARE(resets.size(), 4);
    QVERIFY(f.TMaxLength->isActive());

    // A trigger while armed does not postpone the measurement: the time left only shrinks.
    QTest::qSleep(15); // no events run: the armed timer cannot fire, its time left drops
    const int left = f.TMaxLength->remainingTime();
    // The height differs from the last one, 240, since an unchanged size would cause no resize at
    // all.
    setPanelHeight(f, 250);
    QVERIFY2(f.TMaxLength->remainingTime() <= left,
             qPrintable(QStringLiteral("%1 > %2").arg(f.TMaxLength->remainingTime()).arg(left)));
    QCOMPARE(resets.size(), 5);

    // The timer's tick measures once and disarms it.
    f.TMaxLengthTimer();
    QCOMPARE(resets.size(), 6); // five resizes, one measurement
    QVERIFY(!f.TMaxLength->isActive());
}

void TestDisplay::fitIsMeasuredAfterStart()
{
    TestWindows w;
    TForm1& f = w.form1();
    // The value 50 is the one in force until something has been measured. The timers of both
    // windows are armed at the start, and the last check asks for a value that is no longer 50.
    QCOMPARE(stateOf(f.session()).MaxFit, 50);
    QVERIFY(f.TMaxLength->isActive());
    QVERIFY(w.form2().Timer1->isActive());
    QVERIFY(w.settleMeasurements());
    QVERIFY(stateOf(f.session()).MaxFit != 50);
}

void TestDisplay::fitFollowsWindowWidth()
{
    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(w.settleMeasurements());

    // At this width all 55 characters of the sample go on one line, so the fit reaches its upper
    // limit of 54.
    f.resize(4000, f.height());
    QVERIFY(f.TMaxLength->isActive());
    QVERIFY(w.settleMeasurements());
    QCOMPARE(stateOf(f.session()).MaxFit, 54);
    for (int i = 1; i <= 9; ++i)
        QCOMPARE(f.MainLines[i]->width(), f.MainPanel->width() - 2);

    // The narrowest window gives a fit between the extremes, where a mistake of one character can
    // be seen. At the upper limit such a mistake could be hidden.
    f.resize(f.minimumWidth(), f.height());
    QVERIFY(w.settleMeasurements());
    const int fit = stateOf(f.session()).MaxFit;
    // The comparison uses the width of the central widget and not that of the slightly narrower
    // line labels.
    const int width = f.centralWidget()->width();
    QVERIFY2(fit > 0 && fit < 54, qPrintable(QString::number(fit)));
    // One more than the fit is what the first wrapped line holds.
    QCOMPARE(fit + 1, charsThatFit(f.MainPanel->font(), width));

    // A larger reading font fits fewer characters.
    QFont larger = f.MainPanel->font();
    // Doubling the size leaves the window's width alone, so the drop in the fit comes from the
    // font only.
    larger.setPixelSize(larger.pixelSize() * 2);
    w.dialogs.fontAnswers.enqueue(FontChoice{larger, Qt::yellow});
    f.N13->trigger();
    QVERIFY(f.TMaxLength->isActive());
    QVERIFY(w.settleMeasurements());
    QCOMPARE(stateOf(f.session()).MaxFit + 1, charsThatFit(larger, width));
    QVERIFY(stateOf(f.session()).MaxFit < fit);
}

void TestDisplay::fitMeasuredOnlyOnVisibleWindow_data()
{
    QTest::addColumn<bool>("mainVisible");
    QTest::addColumn<bool>("fullScreenTimer");
    QTest::addColumn<QString>("measuredOn"); // "main", "full" or "" (left as it was)

    // A measurement counts only when the timer belongs to the window in view; the two mixed rows
    // must leave the value untouched.
    QTest::newRow("main visible, main timer") << true << false << QStringLiteral("main");
    QTest::newRow("main hidden, main timer") << false << false << QString();
    QTest::newRow("main visible, full-screen timer") << true << true << QString();
    QTest::newRow("main hidden, full-screen timer") << false << true << QStringLiteral("full");
}

void TestDisplay::fitMeasuredOnlyOnVisibleWindow()
{
    QFETCH(bool, mainVisible);
    QFETCH(bool, fullScreenTimer);
    QFETCH(QString, measuredOn);

    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    // The main window holds the whole sample; the full-screen window, as wide as the screen,
    // holds less.
    f.resize(4000, f.height());
    if (!mainVisible) {
        f.hide();
        g.show();
    }
    // Measurements armed at start-up or by the resize must finish first, or they would overwrite
    // the marker set on the next line.
    QVERIFY(w.settleMeasurements());
    // A marker that no real measurement here would give: finding 7 at the end means that nothing
    // was measured.
    stateOf(f.session()).MaxFit = 7;

    QSignalSpy resets(&f.session(), &ReadingSession::countersReset);
    if (fullScreenTimer)
        f.ActMaxLength2->trigger();
    else
        f.actmaxlength1->trigger();
    QVERIFY(w.settleMeasurements());
    int expected = 7;
    if (measuredOn == QStringLiteral("main"))
        expected = 54;
    else if (measuredOn == QStringLiteral("full"))
        expected = charsThatFit(f.MainPanel->font(), g.width()) - 1;
    // Guards the test itself: unless the main window was measured, the expected value must lie
    // well below 54, or measuring on the wrong window could pass unnoticed.
    QVERIFY(measuredOn == QStringLiteral("main") || expected < 50);
    QCOMPARE(stateOf(f.session()).MaxFit, expected);
    // The counters are reset whether or not the timer measured.
    QCOMPARE(resets.size(), 1);
}

void TestDisplay::fontChosenAppliesToBothPanels()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    setPanelHeight(f, 323);
    // Asking for all nine lines leaves the panel's height as the only limit, so the count follows
    // the line height.
    f.UpDown4->setPosition(9);
    QVERIFY(w.settleMeasurements());
    const int oldH = f.MainLines[10]->height();
    const QFont oldFont = f.MainPanel->font();
    const int oldCount = f.session().lineCount();
    // Whole-number division: a remainder smaller than a line is left empty.
    QCOMPARE(oldCount, (323 - 33) / oldH);

    // Family, size, slant and colour all differ from the starting ones, so each must really reach
    // both panels.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(30);
    font.setItalic(true);
    const QColor color(0x12, 0xC0, 0xF0);
    w.dialogs.fontAnswers.enqueue(FontChoice{font, color});
    QSignalSpy resets(&f.session(), &ReadingSession::countersReset);
    f.PumFont->trigger();

    QCOMPARE(w.dialogs.fontsOffered.size(), 1);
    // The dialog has to open on the font and colour in use, so that confirming it unchanged keeps
    // them.
    QCOMPARE(w.dialogs.fontsOffered[0].font, oldFont);
    QCOMPARE(w.dialogs.fontsOffered[0].color, QColor(Qt::yellow));

    for (QWidget* panel : {static_cast<QWidget*>(f.MainPanel), static_cast<QWidget*>(g.MainPanel)})
        QCOMPARE(panel->font(), font);
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(f.MainLines[i]->font(), font);
        QCOMPARE(g.FullLines[i]->font(), font);
        QCOMPARE(f.MainLines[i]->palette().color(QPalette::WindowText), color);
        QCOMPARE(g.FullLines[i]->palette().color(QPalette::WindowText), color);
    }
    // The measuring labels follow the font, so the line height and the clamp change with it.
    const int h = f.MainLines[10]->height();
    // The chosen font is lower than the starting one, so more lines may fit, and never more than
    // the nine there are.
    QVERIFY(h < oldH);
    QCOMPARE(h, f.MainLines[10]->sizeHint().height());
    QCOMPARE(f.session().lineCount(), std::min(9, (323 - 33) / h));
    QCOMPARE(shownTops(f.MainLines), tops(323, f.session().lineCount(), h, 6));
    // The full-screen lines are laid out before the clamp, with the count they had.
    QCOMPARE(shownTops(g.FullLines),
             tops(g.MainPanel->height(), oldCount, g.FullLines[10]->height(), 0));

    // Measured again on the visible main window only; ActCheckLines reset the counters.
    QVERIFY(f.TMaxLength->isActive());
    // The full-screen window is hidden, so its timer must stay off.
    QVERIFY(!g.Timer1->isActive());
    QCOMPARE(resets.size(), 1);
    QVERIFY(w.settleMeasurements());
    QCOMPARE(resets.size(), 2);
}

void TestDisplay::fontCancelledChangesNothing()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    setPanelHeight(f, 323);
    f.UpDown4->setPosition(9);
    // Lets the earlier measurements run out, so that a timer found active at the end could have
    // been armed only by the cancelled dialog.
    QVERIFY(w.settleMeasurements());
    const QFont font = f.MainPanel->font();
    const QFont fullFont = g.MainPanel->font();
    const QList<int> before = shownTops(f.MainLines);
    const int lineCount = f.session().lineCount();

    // The empty answer stands for a cancelled dialog.
    w.dialogs.fontAnswers.enqueue(std::nullopt);
    f.N13->trigger();

    QCOMPARE(f.MainPanel->font(), font);
    QCOMPARE(g.MainPanel->font(), fullFont);
    QCOMPARE(f.MainPanel->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QCOMPARE(f.session().lineCount(), lineCount);
    QCOMPARE(shownTops(f.MainLines), before);
    QVERIFY(!f.TMaxLength->isActive());
    QVERIFY(!g.Timer1->isActive());
}

void TestDisplay::topBarKeepsTheFormFont_data()
{
    QTest::addColumn<quint8>("style"); // TFontRec style bits
    QTest::addColumn<bool>("stored");  // from the settings file at start-up, else from the dialog

    const quint8 boldItalic = TFontRec::Bold | TFontRec::Italic;
    const quint8 lines = TFontRec::Underline | TFontRec::StrikeOut;
    QTest::newRow("bold italic, chosen") << boldItalic << false;
    QTest::newRow("underlined, struck out, chosen") << lines << false;
    // The two style sets joined by "or" have the type int, so the cast brings the value back to
    // the column's type; a different type would not match the QFETCH.
    QTest::newRow("every style, stored") << quint8(boldItalic | lines) << true;
}

// The reading font is the panel's; the buttons, spinner captions and edits on the panel and the
// full-screen corner button keep the form's plain font whatever its style.
void TestDisplay::topBarKeepsTheFormFont()
{
    QFETCH(quint8, style);
    QFETCH(bool, stored);

    QTemporaryDir dir;
    // Only the style of the default panel font is changed, so a control that picked it up would
    // differ from the form's font in just that respect.
    TSettingsRec rec = defaultSettingsRecord();
    TFontRec panelFont = rec.PanelFont();
    panelFont.setStyle(style);
    rec.setPanelFont(panelFont);
    // The settings must be on disk before TestWindows is built on the folder below, because the
    // stored rows test what is read at start-up.
    if (stored)
        QVERIFY(writeSettingsFile(dir.filePath(QStringLiteral("ZLData")), rec));
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    // Both ways of setting the font are compared with the same converted value, whether it came
    // from the file or from the dialog.
    const FontChoice reading = fontChoice(rec.PanelFont());
    if (!stored) {
        w.dialogs.fontAnswers.enqueue(reading);
        f.N13Click();
    }
    // Confirms first that the reading font did arrive; otherwise plain controls would prove
    // nothing.
    QCOMPARE(f.MainPanel->font(), reading.font);
    QCOMPARE(f.MainLines[1]->font(), reading.font);

    QList<QWidget*> controls{w.form2().Panel1};
    // The controls are children of the panel, and Qt hands a widget's font down to children that
    // have none of their own. Without a font set on them they would turn bold or italic together
    // with the lines.
    for (const char* name : {"BtStart", "BtStop", "Panel7", "Panel8", "Panel9", "Panel10", "Edit1",
                             "Edit2", "Edit3", "Edit4", "UpDown1", "UpDown2", "UpDown3", "UpDown4"})
        controls << f.MainPanel->findChild<QWidget*>(QLatin1String(name));
    // The search by name gives null for a missing control, so this must come before the loop that
    // uses the pointers.
    QVERIFY(!controls.contains(nullptr));
    const QFont form = formFont();
    for (const QWidget* control : controls) {
        const QFont font = control->font();
        QVERIFY2(!font.bold() && !font.italic() && !font.underline() && !font.strikeOut(),
                 qPrintable(control->objectName()));
        QCOMPARE(font.family(), form.family());
        QCOMPARE(font.pixelSize(), form.pixelSize());
    }
}

void TestDisplay::fontChosenInFullScreenMeasuresThere()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    g.show();
    f.hide();
    QVERIFY(w.settleMeasurements());
    // Set by hand so that a count of 2 at the end shows that the hidden main window did not change
    // it.
    f.session().setLineCount(2);
    QFont font = f.MainPanel->font();
    font.setPixelSize(30);
    w.dialogs.fontAnswers.enqueue(FontChoice{font, Qt::green});
    f.PumFont->trigger();

    QCOMPARE(g.MainPanel->font(), font);
    QVERIFY(g.Timer1->isActive());
    QVERIFY(!f.TMaxLength->isActive());
    QCOMPARE(f.session().lineCount(), 2); // the main window's clamp does not run while it is hidden
    QCOMPARE(shownTops(g.FullLines), tops(g.MainPanel->height(), 2, g.FullLines[10]->height(), 0));
    QVERIFY(w.settleMeasurements());
    // The width is that of the full-screen window, which proves where the measurement took place.
    QCOMPARE(stateOf(f.session()).MaxFit + 1, charsThatFit(font, g.width()));
}

void TestDisplay::editorFollowsThePanelOnResize()
{
    TestWindows w;
    TForm1& f = w.form1();
    const int hiddenWidth = f.RichEdit1->width();
    setPanelHeight(f, 300);
    // The editor begins below the band of controls at the top of the panel, the same 33 pixels
    // that the line count leaves out, and fills the rest.
    QCOMPARE(f.RichEdit1->y(), 33);
    QCOMPARE(f.RichEdit1->height(), 300 - 33);
    QCOMPARE(f.RichEdit1->width(), hiddenWidth); // a hidden editor keeps its width

    // Once visible, the editor also follows the width, so it has to be shown before the resize.
    f.RichEdit1->show();
    f.resize(700, f.height());
    QCOMPARE(f.RichEdit1->width(), f.centralWidget()->width() - 3);
    QCOMPARE(f.RichEdit1->height(), f.MainPanel->height() - 33);
}

void TestDisplay::linesToggleTheRunAndOpenThePanelMenu()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    f.RichEdit1->setPlainText(QStringLiteral("Раз два три."));
    QVERIFY(f.MainLines[1]->isVisible());
    // A double click on a main line, a single click on a full-screen line.
    QTest::mouseDClick(f.MainLines[1], Qt::LeftButton);
    // The run must change state once per double click. If the line and the panel beneath it both
    // reacted, the two changes would cancel out and the run would still be stopped.
    QVERIFY(f.running());
    QTest::mouseDClick(f.MainLines[1], Qt::LeftButton);
    QVERIFY(!f.running());
    // On the main window a single click changes nothing; only the full-screen lines react to it.
    QTest::mouseClick(f.MainLines[1], Qt::LeftButton);
    QVERIFY(!f.running());
    // The panel around the lines toggles once as well.
    const QPoint belowLines(f.MainPanel->width() / 2, f.MainPanel->height() - 5);
    QCOMPARE(f.MainPanel->childAt(belowLines), nullptr);
    QTest::mouseDClick(f.MainPanel, Qt::LeftButton, {}, belowLines);
    QVERIFY(f.running());
    QTest::mouseDClick(f.MainPanel, Qt::LeftButton, {}, belowLines);
    QVERIFY(!f.running());

    g.show();
    // Lays the lines out for the window as it is now, so that the first one is in view and can be
    // clicked.
    g.LayoutFullLines();
    QVERIFY(g.FullLines[1]->isVisible());
    QTest::mouseClick(g.FullLines[1], Qt::LeftButton);
    QVERIFY(f.running());
    QTest::mouseClick(g.FullLines[1], Qt::LeftButton);
    QVERIFY(!f.running());
    // Pressing on the line but letting go 20 pixels below it is not a click, so the run stays
    // stopped.
    QTest::mousePress(g.FullLines[1], Qt::LeftButton);
    QTest::mouseRelease(g.FullLines[1], Qt::LeftButton, {},
                        QPoint(g.FullLines[1]->width() / 2, g.FullLines[1]->height() + 20));
    QVERIFY(!f.running());

    // The measuring label is included, so all ten labels of each window share the one menu.
    for (int i = 1; i <= 10; ++i) {
        for (QLabel* line : {f.MainLines[i], g.FullLines[i]}) {
            QCOMPARE(line->contextMenuPolicy(), Qt::CustomContextMenu);
            QCOMPARE(ContextMenus::of(line), f.PopupMenu1);
        }
    }
}

void TestDisplay::backgroundDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestDisplay::backgroundDialog()
{
    QFETCH(bool, confirm);

    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    const QColor chosen(0x20, 0x40, 0x10);
    // A cancelled dialog answers with no colour at all, which is different from answering with
    // black.
    w.dialogs.colorAnswers.enqueue(confirm ? std::optional<QColor>(chosen) : std::nullopt);
    f.PumBackGround->trigger();

    // The dialog is offered the present colour, and it is opened only once.
    QCOMPARE(w.dialogs.colorsOffered, QList<QColor>{QColor(Qt::black)});
    const QColor expected = confirm ? chosen : QColor(Qt::black);
    QCOMPARE(f.MainPanel->color(), expected);
    QCOMPARE(g.MainPanel->color(), expected);
    // The lines are transparent, so the panel's colour shows behind them.
    QVERIFY(!f.MainLines[1]->autoFillBackground());
    QVERIFY(!g.FullLines[1]->autoFillBackground());
    // The text colour is not the background's business.
    QCOMPARE(f.MainPanel->palette().color(QPalette::WindowText), QColor(Qt::yellow));
}

void TestDisplay::dialogsSuspendAndResumeReading_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("running");

    // Two dialogs, confirmed or cancelled, during a run or idle, give eight rows. Their names are
    // built from the values, so a failure tells which case it was.
    for (const char* dialog : {"font", "background"}) {
        for (bool confirm : {true, false}) {
            for (bool running : {true, false}) {
                QTest::addRow("%s %s %s", dialog, confirm ? "confirmed" : "cancelled",
                              running ? "during a run" : "idle")
                    << QString::fromLatin1(dialog) << confirm << running;
            }
        }
    }
}

void TestDisplay::dialogsSuspendAndResumeReading()
{
    QFETCH(QString, dialog);
    QFETCH(bool, confirm);
    QFETCH(bool, running);

    TestWindows w;
    TForm1& f = w.form1();
    if (running)
        startRun(f);
    const bool font = dialog == QStringLiteral("font");
    if (font) {
        QFont chosen = f.MainPanel->font();
        chosen.setPixelSize(40);
        w.dialogs.fontAnswers.enqueue(confirm ? std::optional(FontChoice{chosen, Qt::white})
                                              : std::nullopt);
    } else {
        w.dialogs.colorAnswers.enqueue(confirm ? std::optional<QColor>(Qt::blue) : std::nullopt);
    }
    bool timersWereOff = false;
    w.dialogs.whileOpen = [&] {
        timersWereOff = !f.t1->isActive() && !f.T2->isActive();
        w.clock.advance(5000);
    };
    const qint64 countStart = f.session().countStart();
    (font ? f.N13 : f.N14)->trigger();

    // Also catches a dialog that never opened, since the flag would then still be false.
    QVERIFY(timersWereOff);
    // Reading goes on only if it was going on before: an idle window must not be started by
    // closing a dialog.
    QCOMPARE(f.t1->isActive(), running);
    QCOMPARE(f.T2->isActive(), running);
    QCOMPARE(f.running(), running);
    // After a run the counters start afresh, so time spent in the dialog does not count as
    // reading. When idle they stay as they were, except after a confirmed font: that checks the
    // lines again, which resets the counters, so this case is left out.
    if (running)
        QCOMPARE(f.session().countStart(), w.clock.now); // fresh speed counters after the dialog
    else if (!(font && confirm))
        QCOMPARE(f.session().countStart(), countStart);
}

void TestDisplay::bothWindowsUseTheReadingPanel()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    // Each window offers the same panel twice, as a plain TPanel and as a ReadingPanel; both
    // pointers must lead to one object.
    const std::pair<TPanel*, ReadingPanel*> panels[] = {{f.MainPanel, f.readingPanel()},
                                                        {g.MainPanel, g.readingPanel()}};
    for (const auto& [panel, reading] : panels) {
        QCOMPARE(qobject_cast<ReadingPanel*>(panel), reading);
        QCOMPARE(panel->objectName(), QStringLiteral("MainPanel"));
    }
    for (int i = 1; i <= 10; ++i) {
        // The windows' line arrays hold the panel's own labels and not copies, so a text set
        // through one is seen through the other.
        QCOMPARE(f.MainLines[i], f.readingPanel()->lines()[i]);
        QCOMPARE(g.FullLines[i], g.readingPanel()->lines()[i]);
        QCOMPARE(f.MainLines[i]->parentWidget(), f.MainPanel);
        QCOMPARE(g.FullLines[i]->parentWidget(), g.MainPanel);
    }
    QCOMPARE(f.MainLines[3]->objectName(), QStringLiteral("Line3"));
    QCOMPARE(g.FullLines[10]->objectName(), QStringLiteral("MeasureLabel"));

    // A chunk list fills the lines from the first; clearing from a line leaves those above.
    ReadingPanel* panel = f.readingPanel();
    panel->showChunks({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")});
    QCOMPARE(f.MainLines[2]->text(), QStringLiteral("два"));
    // The line given is itself emptied: clearing from 2 keeps the first line and empties the
    // second and third.
    panel->clearLines(2);
    QCOMPARE(f.MainLines[1]->text(), QStringLiteral("один"));
    QVERIFY(f.MainLines[2]->text().isEmpty() && f.MainLines[3]->text().isEmpty());
}

// The measuring label is never shown; assistive tools must neither read its sample text nor
// reach it, while the display lines stay readable.
void TestDisplay::measuringLabelHiddenFromAssistiveTools()
{
    TestWindows w;
    TForm1& f = w.form1();
    for (QLabel* measure : {f.MainLines[10], w.form2().FullLines[10]}) {
        // Qt keeps and owns this interface, so the test must not delete it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(measure);
        QVERIFY(iface);
        QVERIFY(iface->state().invisible);
        QVERIFY(!iface->state().focusable);
        // Name and description must both be empty, because a screen reader may speak either of
        // them.
        QVERIFY(iface->text(QAccessible::Name).isEmpty());
        QVERIFY(iface->text(QAccessible::Description).isEmpty());
        QVERIFY(!measure->text().isEmpty()); // the label itself still measures
    }
    // The counter-check: an ordinary line still gives its text as its name, so the hiding applies
    // to the measuring labels alone.
    f.MainLines[1]->setText(QStringLiteral("слово"));
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(f.MainLines[1]);
    QVERIFY(line);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("слово"));
    QVERIFY(!line->state().invisible);
}

// Creates the QApplication before any window is built, then runs the slots in order.
QTEST_MAIN(TestDisplay)
#include "tst_display.moc"

// Tests of the full-screen window and the switch between the two windows: lines carried both
// ways, the line clamp on the screen, reading, keys and clicks there, closing, the speed counters,
// the fit measurement and the session that opens in full screen.
#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"
#include "support/SessionAccess.h"
#include "support/TestWindows.h"
#include "ui/panels/ReadingPanel.h"
#include "ui/panels/ReadingSources.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::stateOf;
using zl::test::TestWindows;

namespace {

const QString Sample = QStringLiteral("0g2345678900g2345678900g2345678900g2345678900g234567890");

// Gives the main window's reading panel room for `lines` lines of its font and a few pixels more.
void fitMainPanelTo(TForm1& f, int lines)
{
    const int p = 33 + lines * f.MainLines[10]->height() + 5;
    if (f.height() < p + 120)
        f.resize(f.width(), p + 120);
    f.MainPanel->setFixedHeight(p);
    f.centralWidget()->layout()->activate();
    QCOMPARE(f.MainPanel->height(), p);
}

QStringList texts(const std::array<QLabel*, 11>& lines)
{
    QStringList out;
    for (int i = 1; i <= 9; ++i)
        out << lines[i]->text();
    return out;
}

// Indexes of the lines laid out as shown (their own flag; the window may be hidden).
QList<int> shownLines(const std::array<QLabel*, 11>& lines)
{
    QList<int> out;
    for (int i = 1; i <= 10; ++i) {
        if (!lines[i]->isHidden())
            out << i;
    }
    return out;
}

QList<int> oneTo(int n)
{
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out << i;
    return out;
}

// The full-screen line count: the spinner's value lowered to the lines the screen holds.
int screenLines(TestWindows& w)
{
    const int h = w.form1().MainLines[10]->height();
    return std::min(w.form1().UpDown4->position(), w.form2().screen()->geometry().height() / h);
}

int charsThatFit(const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    int n = 0;
    while (n < Sample.size() && metrics.horizontalAdvance(Sample.left(n + 1)) <= width)
        ++n;
    return n;
}

QString manyWords()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("строка%1 первое второе третье четвёртое").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Reading ticks until line 1 of `lines` changes; pause ticks keep the lines for a while.
bool tickUntilLineChanges(TForm1& f, const std::array<QLabel*, 11>& lines)
{
    const QString before = lines[1]->text();
    for (int i = 0; i < 10; ++i) {
        f.T1Timer();
        if (lines[1]->text() != before)
            return true;
    }
    return false;
}

// Sends a key where the program receives it: the window's focused control, or the window.
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, key, modifiers);
}

void enterFullScreen(TestWindows& w)
{
    w.form1().ActFulScreen->trigger();
    QVERIFY(w.form2().isVisible());
    QVERIFY(!w.form1().isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&w.form2()));
}

} // namespace

class TestFullScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowCoversItsScreen();
    void switchCarriesTheLinesBothWays_data();
    void switchCarriesTheLinesBothWays();
    void lineCountClampedToTheScreen_data();
    void lineCountClampedToTheScreen();
    void showTakesTheReadingLook();
    void readingGoesOnInFullScreen();
    void spaceBarStartsAndStops_data();
    void spaceBarStartsAndStops();
    void clickOnAShownLineToggles();
    void functionKeysReachTheMainWindow();
    void closingEndsTheProgramInFullScreen();
    void speedCountersResetByShowAndMeasurement();
    void fitMeasuredForTheScreenLater();
    void sessionOpensInFullScreen_data();
    void sessionOpensInFullScreen();
    void standsOnTheSessionAndThePanelAlone();
};

void TestFullScreen::windowCoversItsScreen()
{
    TestWindows w;
    TForm2& g = w.form2();
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        QCOMPARE(g.screen()->geometry(), QRect(0, 0, 1024, 600));
    QVERIFY(g.windowFlags() & Qt::FramelessWindowHint);
    w.form1().ActFulScreen->trigger();
    // Maximized: the window and its panel cover the screen, the corner button sits top right.
    const QSize screen = g.screen()->availableGeometry().size();
    QTRY_COMPARE(g.size(), screen);
    QCOMPARE(g.MainPanel->size(), screen);
    QCOMPARE(g.Panel1->geometry(), QRect(screen.width() - 24, 4, 20, 17));
    QVERIFY(g.Panel1->isVisible());
}

void TestFullScreen::switchCarriesTheLinesBothWays_data()
{
    QTest::addColumn<QString>("back"); // how the main window comes back

    QTest::newRow("F3 corner button") << QStringLiteral("button");
    QTest::newRow("F3 key") << QStringLiteral("key");
    QTest::newRow("popup item Окно") << QStringLiteral("popup");
    QTest::newRow("view menu item") << QStringLiteral("menu");
}

void TestFullScreen::switchCarriesTheLinesBothWays()
{
    QFETCH(QString, back);

    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    f.UpDown4->setPosition(9);
    fitMainPanelTo(f, 3);
    QCOMPARE(f.session().lineCount(), 3);
    for (int i = 1; i <= 9; ++i) {
        f.MainLines[i]->setText(i <= 3 ? QStringLiteral("m%1").arg(i) : QString());
        g.FullLines[i]->setText(QStringLiteral("old%1").arg(i));
    }

    // Out: the main window's lines go over; the full-screen window has room for more of them.
    QVERIFY(!f.Settings.FullScreen());
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    pressKey(&f, Qt::Key_F3);
    QVERIFY(g.isVisible());
    QVERIFY(!f.isVisible());
    QVERIFY(f.Settings.FullScreen());
    const int full = screenLines(w);
    QVERIFY2(full > 3, qPrintable(QString::number(full)));
    QCOMPARE(f.session().lineCount(), full);
    QCOMPARE(shownLines(g.FullLines), oneTo(full));
    QStringList expected;
    for (int i = 1; i <= 9; ++i) {
        if (i <= 3)
            expected << QStringLiteral("m%1").arg(i);
        else if (i <= full)
            expected << QString(); // the main window's empty lines
        else
            expected << QStringLiteral("old%1").arg(i); // beyond the count: not copied
    }
    QCOMPARE(texts(g.FullLines), expected);

    // Back: the full-screen lines come over, those past the main window's count are emptied.
    for (int i = 1; i <= full; ++i)
        g.FullLines[i]->setText(QStringLiteral("f%1").arg(i));
    QVERIFY(QTest::qWaitForWindowActive(&g));
    if (back == QStringLiteral("button")) {
        QTest::mouseClick(g.Panel1, Qt::LeftButton);
    } else if (back == QStringLiteral("key")) {
        QTest::keyClick(&g, Qt::Key_F3);
    } else if (back == QStringLiteral("popup")) {
        f.PopupMenu1Popup();
        QVERIFY(f.PumWindow->isVisible());
        f.PumWindow->trigger();
    } else {
        f.MnFulScreen->trigger();
    }
    QVERIFY(f.isVisible());
    QVERIFY(!g.isVisible());
    QVERIFY(!f.Settings.FullScreen());
    QCOMPARE(f.session().lineCount(), 3);
    QCOMPARE(shownLines(f.MainLines), oneTo(3));
    const QStringList main{QStringLiteral("f1"),
                           QStringLiteral("f2"),
                           QStringLiteral("f3"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString()};
    QCOMPARE(texts(f.MainLines), main);
    QCOMPARE(texts(g.FullLines), main);
    QCOMPARE(f.MainLines[10]->text(), Sample);
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

void TestFullScreen::lineCountClampedToTheScreen_data()
{
    QTest::addColumn<int>("spinner");
    QTest::addColumn<int>("fontPixels"); // 0: the default reading font

    QTest::newRow("nine wanted, default font") << 9 << 0;
    QTest::newRow("two wanted, default font") << 2 << 0;
    QTest::newRow("nine wanted, font for two lines") << 9 << 220;
    QTest::newRow("one wanted, small font") << 1 << 12;
    QTest::newRow("nine wanted, small font") << 9 << 12;
}

void TestFullScreen::lineCountClampedToTheScreen()
{
    QFETCH(int, spinner);
    QFETCH(int, fontPixels);

    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    if (fontPixels) {
        QFont font = f.MainPanel->font();
        font.setPixelSize(fontPixels);
        w.dialogs.fontAnswers.enqueue(FontChoice{font, Qt::yellow});
        f.N13->trigger();
    }
    f.UpDown4->setPosition(spinner);
    const int h = f.MainLines[10]->height();
    const int screenHeight = g.screen()->geometry().height();
    const int expected = std::min(spinner, screenHeight / h);
    if (fontPixels == 220)
        QCOMPARE(expected, 2);

    f.ActFulScreen->trigger();
    QCOMPARE(f.session().lineCount(), expected);
    QCOMPARE(f.UpDown4->position(), spinner);
    // Laid out centred in the panel, which covers the screen once the window is maximized.
    QTRY_COMPARE(g.MainPanel->height(), screenHeight);
    QCOMPARE(shownLines(g.FullLines), oneTo(expected));
    QCOMPARE(g.FullLines[1]->y(), (screenHeight - expected * h) / 2);
    QCOMPARE(g.FullLines[expected]->y(), (screenHeight - expected * h) / 2 + (expected - 1) * h);
}

void TestFullScreen::showTakesTheReadingLook()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    // Once maximized, the window is not resized by later shows: the look comes from the show.
    f.ActFulScreen->trigger();
    QTRY_COMPARE(g.size(), g.screen()->availableGeometry().size());
    f.ActFulScreen->trigger();
    QVERIFY(!g.isVisible());

    // Changed behind the full-screen window's back: the show takes them over.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(33);
    f.setReadingFont(font, QColor(Qt::cyan));
    f.MainPanel->setColor(QColor(0x10, 0x20, 0x30));
    g.MainPanel->setFont(QFont());
    g.MainPanel->setColor(Qt::white);

    f.ActFulScreen->trigger();
    QCOMPARE(g.MainPanel->color(), QColor(0x10, 0x20, 0x30));
    QCOMPARE(g.MainPanel->font(), font);
    QCOMPARE(g.FullLines[1]->font(), font);
    QCOMPARE(g.FullLines[1]->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    QCOMPARE(g.FullLines[10]->height(), f.MainLines[10]->height());
}

void TestFullScreen::readingGoesOnInFullScreen()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    f.UpDown4->setPosition(2);
    f.RichEdit1->setPlainText(manyWords());
    f.ActBtStart->trigger();
    QVERIFY(f.running());
    f.T1Timer();
    const QStringList before = texts(f.MainLines);
    QVERIFY(!before[0].isEmpty());

    enterFullScreen(w);
    QVERIFY(f.running()); // the run goes on across the switch
    QVERIFY(f.t1->isActive());
    QCOMPARE(texts(g.FullLines).mid(0, 2), before.mid(0, 2));
    QVERIFY(tickUntilLineChanges(f, g.FullLines));
    const QStringList shown = texts(g.FullLines);
    QVERIFY(!shown[0].isEmpty() && !shown[1].isEmpty());
    QVERIFY(shown[0] != before[0]);
    QCOMPARE(texts(f.MainLines), before); // the hidden window's lines are left alone

    f.ActFulScreen->trigger();
    QVERIFY(f.running());
    QCOMPARE(texts(f.MainLines).mid(0, 2), shown.mid(0, 2));
    QVERIFY(tickUntilLineChanges(f, f.MainLines));
    QCOMPARE(texts(g.FullLines).mid(0, 2), shown.mid(0, 2));
}

void TestFullScreen::spaceBarStartsAndStops_data()
{
    QTest::addColumn<bool>("emptyEditor");
    QTest::newRow("text in the editor") << false;
    QTest::newRow("empty editor asks for a file") << true;
}

void TestFullScreen::spaceBarStartsAndStops()
{
    QFETCH(bool, emptyEditor);

    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    if (emptyEditor) {
        const QString path = w.workDir() + QStringLiteral("/text.txt");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(manyWords().toUtf8());
        out.close();
        w.dialogs.openAnswers.enqueue(path);
    } else {
        f.RichEdit1->setPlainText(manyWords());
    }
    enterFullScreen(w);

    // Other typed characters do nothing here.
    QTest::keyClick(&g, Qt::Key_A);
    QTest::keyClick(&g, Qt::Key_Return);
    QVERIFY(!f.running());
    QVERIFY(w.dialogs.openDirs.isEmpty());

    QTest::keyClick(&g, Qt::Key_Space);
    QVERIFY(f.running());
    QVERIFY(f.t1->isActive());
    QCOMPARE(w.dialogs.openDirs.size(), emptyEditor ? 1 : 0);
    QVERIFY(w.dialogs.openAnswers.isEmpty());
    QVERIFY(g.isVisible() && !f.isVisible());
    QVERIFY(tickUntilLineChanges(f, g.FullLines));

    // Stopping with the space bar empties the lines.
    QTest::keyClick(&g, Qt::Key_Space);
    QVERIFY(!f.running());
    QVERIFY(!f.t1->isActive());
    QCOMPARE(texts(g.FullLines), QStringList(9, QString()));

    QTest::keyClick(&g, Qt::Key_Space);
    QVERIFY(f.running());
    QCOMPARE(w.dialogs.openDirs.size(), emptyEditor ? 1 : 0);
}

void TestFullScreen::clickOnAShownLineToggles()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    f.RichEdit1->setPlainText(manyWords());
    enterFullScreen(w);
    QVERIFY(g.FullLines[1]->isVisible());

    QTest::mouseClick(g.FullLines[1], Qt::LeftButton);
    QVERIFY(f.running());
    QVERIFY(tickUntilLineChanges(f, g.FullLines));
    const QStringList shown = texts(g.FullLines);
    QVERIFY(!shown[0].isEmpty());
    // Stopping by a click leaves the chunks on screen.
    QTest::mouseClick(g.FullLines[1], Qt::LeftButton);
    QVERIFY(!f.running());
    QCOMPARE(texts(g.FullLines), shown);

    // A double click on the panel beside the lines toggles once too.
    const QPoint beside(g.MainPanel->width() / 2, g.MainPanel->height() - 5);
    QCOMPARE(g.MainPanel->childAt(beside), nullptr);
    QTest::mouseDClick(g.MainPanel, Qt::LeftButton, {}, beside);
    QVERIFY(f.running());
    QTest::mouseDClick(g.MainPanel, Qt::LeftButton, {}, beside);
    QVERIFY(!f.running());

    // The corner button is no line: clicking it leaves the run alone and goes back.
    QTest::mouseClick(g.FullLines[1], Qt::LeftButton);
    QVERIFY(f.running());
    QTest::mouseClick(g.Panel1, Qt::LeftButton);
    QVERIFY(f.running());
    QVERIFY(f.isVisible() && !g.isVisible());
}

void TestFullScreen::functionKeysReachTheMainWindow()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    enterFullScreen(w);
    QCOMPARE(QApplication::focusWidget(), nullptr); // nothing on the window takes the focus

    QSignalSpy help(f.ActHelp, &QAction::triggered);
    QSignalSpy showEdit(f.MnShowEdit, &QAction::triggered);
    QTest::keyClick(&g, Qt::Key_F1);
    QCOMPARE(help.size(), 1);
    QTest::keyClick(&g, Qt::Key_F2);
    QCOMPARE(showEdit.size(), 1);
    QVERIFY(g.isVisible());

    QSignalSpy switched(f.MnFulScreen, &QAction::triggered);
    QTest::keyClick(&g, Qt::Key_F3);
    QCOMPARE(switched.size(), 1);
    QVERIFY(f.isVisible() && !g.isVisible());
    // And out again from the main window.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    pressKey(&f, Qt::Key_F3);
    QVERIFY(g.isVisible() && !f.isVisible());
}

void TestFullScreen::closingEndsTheProgramInFullScreen()
{
    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        f.MnRemAll->trigger();
        f.RichEdit1->setPlainText(manyWords());
        f.UpDown4->setPosition(4);
        enterFullScreen(w);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ZLData"))));
        QVERIFY(w.form2().close());
        const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
        QVERIFY(saved);
        QVERIFY(saved->FullScreen());
        QVERIFY(saved->RemAll());
        QVERIFY(!saved->Reading());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("LastEdit"))));
    }
    // The next start opens directly in full screen, with the saved text.
    TestWindows w(dir.path());
    QVERIFY(w.form2().isVisible());
    QVERIFY(!w.form1().isVisible());
    QCOMPARE(w.form1().session().lineCount(), screenLines(w));
    QCOMPARE(w.form1().UpDown4->position(), 4);
    QCOMPARE(w.form1().RichEdit1->toPlainText(), manyWords());
}

void TestFullScreen::speedCountersResetByShowAndMeasurement()
{
    TestWindows w;
    TForm1& f = w.form1();
    QVERIFY(w.settleMeasurements());
    QSignalSpy resets(&f.session(), &ReadingSession::countersReset);
    stateOf(f.session()).WordCount = 12;
    stateOf(f.session()).CharCount = 80;
    w.clock.advance(7000);

    f.ActFulScreen->trigger();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(f.session().countStart(), w.clock.now);
    QCOMPARE(stateOf(f.session()).WordCount, 0);
    QCOMPARE(stateOf(f.session()).CharCount, 0);
    QVERIFY(w.form2().Timer1->isActive());
    QVERIFY(w.settleMeasurements());
    QCOMPARE(resets.size(), 2); // the measurement resets them again

    // Coming back: the main window's clamp at once, its measurement later.
    resets.clear();
    f.ActFulScreen->trigger();
    QCOMPARE(resets.size(), 1);
    QVERIFY(f.TMaxLength->isActive());
    QVERIFY(w.settleMeasurements());
    QCOMPARE(resets.size(), 2);
}

void TestFullScreen::fitMeasuredForTheScreenLater()
{
    TestWindows w;
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    f.resize(4000, f.height()); // the whole sample fits on the main window
    QVERIFY(w.settleMeasurements());
    QCOMPARE(stateOf(f.session()).MaxFit, 54);

    f.ActFulScreen->trigger();
    QCOMPARE(stateOf(f.session()).MaxFit, 54); // not inside the show
    QVERIFY(g.Timer1->isActive());
    QCOMPARE(g.Timer1->interval(), 110); // measured a moment after the show, not at once
    g.Timer1Timer();
    QVERIFY(!g.Timer1->isActive());
    const int fit = charsThatFit(f.MainPanel->font(), g.width()) - 1;
    QVERIFY2(fit < 54, qPrintable(QString::number(fit)));
    QCOMPARE(stateOf(f.session()).MaxFit, fit);

    // The main window's timer leaves the fit alone while that window is hidden.
    stateOf(f.session()).MaxFit = 9;
    f.actmaxlength1->trigger();
    QVERIFY(f.TMaxLength->isActive());
    QVERIFY(w.settleMeasurements());
    QCOMPARE(stateOf(f.session()).MaxFit, 9);

    // Back on the main window, its own measurement takes over again.
    f.ActFulScreen->trigger();
    QVERIFY(w.settleMeasurements());
    QCOMPARE(stateOf(f.session()).MaxFit, 54);

    // Shown again at the size it already has, the window still measures.
    f.ActFulScreen->trigger();
    QVERIFY(g.Timer1->isActive());
    QVERIFY(w.settleMeasurements());
    QCOMPARE(stateOf(f.session()).MaxFit, fit);
}

void TestFullScreen::sessionOpensInFullScreen_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("reading");

    QTest::newRow("remembered") << true << false;
    QTest::newRow("remembered, reading") << true << true;
    QTest::newRow("not remembered") << false << false;
}

void TestFullScreen::sessionOpensInFullScreen()
{
    QFETCH(bool, remember);
    QFETCH(bool, reading);

    QTemporaryDir dir;
    TSettingsRec rec = defaultSettingsRecord();
    rec.setFullScreen(true);
    rec.setRemAll(remember);
    rec.setReading(reading);
    QVERIFY(writeSettingsFile(dir.filePath(QStringLiteral("ZLData")), rec));
    {
        QFile lastEdit(dir.filePath(QStringLiteral("LastEdit")));
        QVERIFY(lastEdit.open(QIODevice::WriteOnly));
        lastEdit.write(manyWords().toUtf8());
    }

    TestWindows w(dir.path());
    TForm1& f = w.form1();
    TForm2& g = w.form2();
    QCOMPARE(g.isVisible(), remember);
    QCOMPARE(f.isVisible(), !remember);
    // Kept as read until the first switch, whether or not it was acted on.
    QVERIFY(f.Settings.FullScreen());
    QCOMPARE(f.running(), reading);
    if (!remember)
        return;

    // The full-screen show ran after the main window's: the screen's clamp holds.
    QCOMPARE(f.session().lineCount(), screenLines(w));
    QCOMPARE(shownLines(g.FullLines), oneTo(f.session().lineCount()));
    if (reading)
        QVERIFY(tickUntilLineChanges(f, g.FullLines));
    QVERIFY(QTest::qWaitForWindowActive(&g));
    QTest::keyClick(&g, Qt::Key_F3);
    QVERIFY(f.isVisible() && !g.isVisible());
    QVERIFY(!f.Settings.FullScreen());
    QCOMPARE(f.running(), reading);
    QCOMPARE(f.MainLines[1]->text(), g.FullLines[1]->text());
}

// On the offscreen platform the screen is made wider than high, so that the clamp is seen to
// take the height.
int main(int argc, char* argv[])
{
    QTemporaryDir configDir;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
        const QString config = configDir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1024,
                           "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    TestFullScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

// Built on a session and a reading panel, without a main window: it takes the panel's look and
// lines on show, fits the session's line count to the screen, and turns keys and clicks into
// requests.
void TestFullScreen::standsOnTheSessionAndThePanelAlone()
{
    struct OneLine : LineSource {
        int lineCount() const override { return 1; }
        QString line(int) const override { return QStringLiteral("один два три четыре пять"); }
    } lines;
    ReadingOptionsValue options;
    zl::test::FakeClock clock;
    QTimer tick;
    ReadingSession session(lines, options, clock, tick);
    QMenu popup;
    ReadingPanel mainPanel;
    mainPanel.resize(600, 300);
    mainPanel.createLines(&popup, Sample);
    mainPanel.setColor(Qt::darkBlue);
    mainPanel.setReadingFont(QFont(QStringLiteral("Serif"), 30), Qt::green);
    mainPanel.showChunks({QStringLiteral("один"), QStringLiteral("два")});
    session.setWantedLines(2);

    TForm2 g(session, mainPanel, &popup, QPalette());
    QSignalSpy space(&g, &TForm2::spaceToggleRequested);
    QSignalSpy toggle(&g, &TForm2::toggleRequested);
    QSignalSpy window(&g, &TForm2::windowRequested);
    QSignalSpy closing(&g, &TForm2::closeRequested);
    QSignalSpy resets(&session, &ReadingSession::countersReset);
    g.show();
    QCOMPARE(g.MainPanel->color(), QColor(Qt::darkBlue));
    QCOMPARE(g.MainPanel->font(), mainPanel.font());
    QCOMPARE(g.readingPanel()->textColor(), QColor(Qt::green));
    QCOMPARE(session.lineCount(), 2);
    QCOMPARE(texts(g.FullLines).mid(0, 2),
             QStringList({QStringLiteral("один"), QStringLiteral("два")}));
    QCOMPARE(shownLines(g.FullLines), oneTo(2));
    QVERIFY(resets.size() >= 1);

    // The main panel is not shown: the full-screen width is the fit.
    session.setMaxFit(3);
    g.Timer1Timer();
    QCOMPARE(session.state().MaxFit, mainPanel.charsThatFit(g.width()));
    QVERIFY(session.state().MaxFit > 3);

    QTest::keyClick(&g, Qt::Key_Space);
    QTest::keyClick(&g, Qt::Key_A);
    QCOMPARE(space.size(), 1);
    QTest::mouseClick(g.FullLines[1], Qt::LeftButton);
    QTest::mouseDClick(g.MainPanel, Qt::LeftButton, {}, QPoint(5, g.MainPanel->height() - 5));
    QCOMPARE(toggle.size(), 2);
    g.Panel1Click();
    QCOMPARE(window.size(), 1);
    g.close();
    QCOMPARE(closing.size(), 1);
}

#include "tst_fullscreen.moc"

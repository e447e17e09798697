// Tests of the main window's place and size: stored bounds fitted to the screen, the outer size
// with the frame, and the maximized state of a window hidden behind the full-screen one.
#include "settings/SettingsFile.h"
#include "support/TestWindows.h"
#include "ui/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <climits>

using namespace zl;
using zl::test::TestWindows;

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TSettingsRec recordWithBounds(qint32 left, qint32 top, qint32 width, qint32 height)
{
    TSettingsRec rec = defaultSettingsRecord();
    rec.setWinLeft(left);
    rec.setWinTop(top);
    rec.setWinWidth(width);
    rec.setWinHeight(height);
    return rec;
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedBoundsFitTheScreen_data();
    void storedBoundsFitTheScreen();
    void boundsStayOnTheScreenThatHoldsThem_data();
    void boundsStayOnTheScreenThatHoldsThem();
    void clientSizeLeavesRoomForTheFrame_data();
    void clientSizeLeavesRoomForTheFrame();
    void defaultSizeIncludesTheFrame();
    void exitStoresTheOuterBounds();
    void maximizedSurvivesTheHiddenWindow_data();
    void maximizedSurvivesTheHiddenWindow();
};

void TestPlacement::storedBoundsFitTheScreen_data()
{
    QTest::addColumn<TSettingsRec>("record");
    QTest::addColumn<QRect>("expected");

    const QRect area = workArea();
    const QSize minimum(487, 260);
    QTest::newRow("defaults") << defaultSettingsRecord() << QRect(19, 22, 610, 386);
    QTest::newRow("huge size") << recordWithBounds(19, 22, INT_MAX, INT_MAX) << area;
    QTest::newRow("huge size and place")
        << recordWithBounds(INT_MAX, INT_MAX, INT_MAX, INT_MAX) << area;
    // The centre lies off every screen: the default place, at the smallest size.
    QTest::newRow("negative size")
        << recordWithBounds(19, 22, -500, -300) << QRect(QPoint(19, 22), minimum);
    QTest::newRow("INT_MIN everywhere")
        << recordWithBounds(INT_MIN, INT_MIN, INT_MIN, INT_MIN) << QRect(QPoint(19, 22), minimum);
    QTest::newRow("tiny size") << recordWithBounds(40, 50, 10, 10)
                               << QRect(QPoint(40, 50), minimum);
    QTest::newRow("partly off the right and bottom edges")
        << recordWithBounds(area.right() - 400, area.bottom() - 250, 610, 386)
        << QRect(area.right() + 1 - 610, area.bottom() + 1 - 386, 610, 386);
    QTest::newRow("partly off the left and top edges")
        << recordWithBounds(area.left() - 200, area.top() - 100, 610, 386)
        << QRect(area.left(), area.top(), 610, 386);
    QTest::newRow("off the screen")
        << recordWithBounds(-5000, 7000, 610, 386) << QRect(19, 22, 610, 386);
}

// Whatever "ZLData" holds, the window starts on the screen at a size the screen can show.
void TestPlacement::storedBoundsFitTheScreen()
{
    QFETCH(TSettingsRec, record);
    QFETCH(QRect, expected);

    QTemporaryDir dir;
    QVERIFY(writeSettingsFile(dir.filePath(QStringLiteral("ZLData")), record));
    TestWindows w(dir.path());
    QCOMPARE(w.form1().frameGeometry(), expected);
    QVERIFY(workArea().contains(w.form1().frameGeometry()));
}

void TestPlacement::boundsStayOnTheScreenThatHoldsThem_data()
{
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QRect>("expected");

    // Two screens side by side, the second one smaller and lower.
    QTest::newRow("on the second screen")
        << qint64(2000) << qint64(300) << qint64(610) << qint64(386) << QRect(2000, 300, 610, 386);
    QTest::newRow("too large for the second screen") << qint64(1920) << qint64(200) << qint64(1300)
                                                     << qint64(900) << QRect(1920, 200, 1280, 800);
    QTest::newRow("across both, centre on the first")
        << qint64(1500) << qint64(100) << qint64(610) << qint64(386) << QRect(1310, 100, 610, 386);
    QTest::newRow("in the gap below the second screen")
        << qint64(2000) << qint64(50) << qint64(610) << qint64(100) << QRect(19, 22, 610, 260);
}

void TestPlacement::boundsStayOnTheScreenThatHoldsThem()
{
    QFETCH(qint64, left);
    QFETCH(qint64, top);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QRect, expected);

    const QList<QRect> areas{QRect(0, 0, 1920, 1040), QRect(1920, 200, 1280, 800)};
    QCOMPARE(fitToScreens({left, top, width, height}, areas, QSize(487, 260), QPoint(19, 22)),
             expected);
}

void TestPlacement::clientSizeLeavesRoomForTheFrame_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");

    QTest::newRow("no frame") << QSize(610, 386) << QMargins() << QSize(610, 386);
    QTest::newRow("title bar and borders")
        << QSize(610, 386) << QMargins(1, 24, 1, 1) << QSize(608, 361);
    QTest::newRow("frame larger than the window")
        << QSize(20, 20) << QMargins(15, 30, 15, 5) << QSize(0, 0);
}

void TestPlacement::clientSizeLeavesRoomForTheFrame()
{
    QFETCH(QSize, outer);
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    QCOMPARE(clientSizeFor(outer, frame), client);
}

// The default size is the outer one; the client area is what the frame leaves. The offscreen
// platform frames its windows with a thin border.
void TestPlacement::defaultSizeIncludesTheFrame()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QMargins frame = f.windowHandle()->frameMargins();
    QVERIFY(!frame.isNull());
    QCOMPARE(f.frameGeometry(), QRect(19, 22, 610, 386));
    QCOMPARE(f.size(), clientSizeFor(QSize(610, 386), frame));
    f.resize(300, 100);
    QCOMPARE(f.frameGeometry().size(), QSize(487, 260));
}

// The record holds the outer bounds, and the next start gives the window the same ones.
void TestPlacement::exitStoresTheOuterBounds()
{
    QTemporaryDir dir;
    QRect outer;
    {
        TestWindows w(dir.path());
        w.form1().move(30, 40);
        w.form1().resize(640, 400);
        outer = w.form1().frameGeometry();
        QCOMPARE(outer.topLeft(), QPoint(30, 40));
        QVERIFY(outer.size() != QSize(640, 400));
        w.form1().ActClose->trigger();
    }
    const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
    QVERIFY(saved);
    QCOMPARE(QRect(saved->WinLeft(), saved->WinTop(), saved->WinWidth(), saved->WinHeight()),
             outer);
    QVERIFY(!saved->Maximized());
    TestWindows w(dir.path());
    QCOMPARE(w.form1().frameGeometry(), outer);
    QCOMPARE(w.form1().size(), QSize(640, 400));
}

void TestPlacement::maximizedSurvivesTheHiddenWindow_data()
{
    QTest::addColumn<bool>("backToTheWindow");

    QTest::newRow("exit in full screen") << false;
    QTest::newRow("exit after going back to the window") << true;
}

// A maximized window with a full-screen session, a run and no "LastEdit": the start opens the
// file dialog, which is cancelled. While the main window is hidden, X11 window managers drop its
// maximized state; the program still knows it, stores it and shows the window maximized again.
void TestPlacement::maximizedSurvivesTheHiddenWindow()
{
    QFETCH(bool, backToTheWindow);

    QTemporaryDir dir;
    TSettingsRec rec = recordWithBounds(30, 40, 640, 400);
    rec.setMaximized(true);
    rec.setFullScreen(true);
    rec.setReading(true);
    rec.setRemAll(true);
    QVERIFY(writeSettingsFile(dir.filePath(QStringLiteral("ZLData")), rec));
    {
        TestWindows w(dir.path(),
                      [](TestWindows& t) { t.dialogs.openAnswers.enqueue(std::nullopt); });
        TForm1& f = w.form1();
        QCOMPARE(w.dialogs.openDirs.size(), 1);
        QVERIFY(w.form2().isVisible() && f.isHidden());
        QVERIFY(!f.running());
        // What the window system does to the hidden window.
        f.setWindowState(f.windowState() & ~Qt::WindowMaximized);
        if (backToTheWindow) {
            f.MnFulScreenClick();
            QVERIFY(f.isVisible());
            QVERIFY(f.isMaximized());
            f.close();
        } else {
            w.form2().close();
        }
    }
    const auto saved = readSettingsFile(dir.filePath(QStringLiteral("ZLData")));
    QVERIFY(saved);
    QVERIFY(saved->Maximized());
    // The bounds of the window before it was maximized stay.
    QCOMPARE(QRect(saved->WinLeft(), saved->WinTop(), saved->WinWidth(), saved->WinHeight()),
             QRect(30, 40, 640, 400));
    QCOMPARE(saved->FullScreen(), !backToTheWindow);
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"

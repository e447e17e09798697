// Tests of the about box and the help window: pausing and resuming a run, the links, the help
// document and its popup menu, and the activation rule while either window is open.
#include "engine/ReadingEngine.h"
#include "formats/RtfReader.h"
#include "support/SpeedCounters.h"
#include "support/TestWindows.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/windows/TForm3.h"
#include "ui/windows/TForm4.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <functional>

using namespace zl;
using zl::test::dirtySpeedCounters;
using zl::test::holdTimerTicks;
using zl::test::speedCountersReset;
using zl::test::speedCountersUntouched;
using zl::test::TestWindows;

namespace {

// Drives the about box (TForm3) and the help window (TForm4) through the main window's actions and
// keys. Both are modal and block their opener in a nested event loop, so runModal arranges a
// callback first and the checks run inside that loop. Tests that watch a run quiet the timers,
// start a text and plant counter values; after the window closes, the counters tell whether the
// run was resumed (reset) or left alone (untouched). holdTimerTicks has to come before
// dirtySpeedCounters, because the measurements it runs reset the counters.
constexpr qint64 kSecond = 1000;

const QString kText = QStringLiteral("Раз два три четыре пять шесть семь восемь девять десять.");

// Calls `open`, which should show a modal window of type W, and runs `whileOpen` on it once it
// is up. A window that `whileOpen` leaves open is closed. False when no such window came up.
template <class W>
bool runModal(const std::function<void()>& open, const std::function<void(W&)>& whileOpen)
{
    // Stays false unless the callback finds a modal window of type W, so callers can also test
    // that nothing opened.
    bool seen = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // whileOpen may close the window and so lead to its deletion. The QPointer then turns
        // null, and the test after the callback does not touch a dead object.
        QPointer<W> window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen = true;
        whileOpen(*window);
        // A failed QVERIFY inside whileOpen returns only from the callback. Without this close,
        // the window would stay up and open() would never return.
        if (window && window->isVisible())
            window->close();
    });
    // A zero timeout is delivered by the next event loop that runs, which is the modal window's
    // own once open() blocks, so the timer has to start before open(). If open() returns without
    // running a loop, the timer is destroyed unfired at the end of this function, together with
    // the locals its lambda refers to.
    timer.start(0);
    open();
    return seen;
}

template <class W> bool runModal(QAction* opener, const std::function<void(W&)>& whileOpen)
{
    // trigger() runs the connected handler at once, so it returns only after the modal window has
    // closed, as the other overload expects of its opener.
    return runModal<W>([opener] { opener->trigger(); }, whileOpen);
}

QString shippedHelpPath()
{
    // The path is tried against several places, the folder of this source file among them. The
    // result is empty when nothing is found, and shippedHelp() then stops at its open().
    return QFINDTESTDATA("../../app/data/Readme.rtf");
}

QByteArray shippedHelp()
{
    QFile file(shippedHelpPath());
    // QVERIFY returns without a value and so cannot be used in a function that returns bytes; a
    // missing document ends the whole test program here, not just one test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no help document at %s", qPrintable(shippedHelpPath()));
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Comparing the count catches a short write as well as the -1 of a failed one. The file is
    // closed, and its buffer flushed, when it leaves scope, so the bytes are in place before the
    // caller opens a window on them.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sends a key where the program receives it: the focused control, or the window.
void pressKey(QWidget* window, Qt::Key key)
{
    // focusWidget() is null while no window of the program has the focus. Tests that press F1
    // therefore wait for the main window to become active, so that the key takes the route it
    // takes for a user.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key);
}

QColor textColor(const QWidget* w)
{
    // WindowText is the palette role a QLabel draws its plain text with, so a link's change of
    // colour shows up here.
    return w->palette().color(QPalette::WindowText);
}

// Captions without their access-key ampersand.
QString plainCaption(QString caption)
{
    // The caption is taken by value because remove() edits the string in place. "&OK" becomes
    // "OK", and spaces at either end go too, so the result can be compared with a caption quoted
    // in the help text.
    return caption.remove(QLatin1Char('&')).trimmed();
}

} // namespace

// Qt Test runs a slot once for each row its _data twin adds. A test builds its own TestWindows, so
// the run, the counters and the settings start afresh for each row; process-wide state such as the
// clipboard does not.
class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowsAtDefaults();
    void aboutBoxPausesTheRun_data();
    void aboutBoxPausesTheRun();
    void linksOpenTheirAddresses_data();
    void linksOpenTheirAddresses();
    void helpShowsTheDocument_data();
    void helpShowsTheDocument();
    void helpWithoutDocumentShowsNothing_data();
    void helpWithoutDocumentShowsNothing();
    void helpPopupMenu();
    void activationWaitsForTheOpenWindow_data();
    void activationWaitsForTheOpenWindow();
    void shippedHelpDocumentReads();
};

void TestAbout::windowsAtDefaults()
{
    TestWindows w;
    TForm1& f = w.form1();
    // The folder exists only once w is built, so the document arrives after start-up. The help
    // window below opens all the same, because the file is looked up when help is asked for.
    QVERIFY(writeFile(QDir(w.workDir()).filePath(QStringLiteral("Readme.rtf")), "{\\rtf1 x}"));

    QVERIFY(runModal<TForm3>(f.N5, [&](TForm3& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Зорколист 2.1"));
        QCOMPARE(box.size(), QSize(244, 163));
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.parentWidget(), &f);
        QCOMPARE(box.Memo1->toPlainText(),
                 QStringLiteral("Программа для быстрого чтения\nЗорколист 2"));
        QVERIFY(box.Memo1->isReadOnly());
        QCOMPARE(box.Button1->text(), QStringLiteral("OK"));
        // linksOpenTheirAddresses finds the labels by these object names, so name and member have
        // to lead to the same label.
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label1")), box.Label1);
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label2")), box.Label2);
        // Every control stays inside the box.
        for (QWidget* c : {static_cast<QWidget*>(box.Memo1), static_cast<QWidget*>(box.Label1),
                           static_cast<QWidget*>(box.Label2), static_cast<QWidget*>(box.Button1)})
            QVERIFY2(box.rect().contains(c->geometry()), qPrintable(c->objectName()));
    }));

    QVERIFY(runModal<TForm4>(f.ActHelp, [&](TForm4& help) {
        QCOMPARE(help.windowTitle(), QStringLiteral("О работе с Зорколистом 2.1"));
        QCOMPARE(help.parentWidget(), &f);
        QVERIFY(help.RichEdit1->isReadOnly());
        QCOMPARE(help.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QList<QAction*> bar = help.MainMenu1->actions();
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar[0]->text(), QStringLiteral("&OK"));
        QCOMPARE(bar[0]->objectName(), QStringLiteral("N5"));

        // Each item becomes text|shortcut|object name, for example "Копировать|Ctrl+C|N2"; a
        // separator gets a dash for its text and has no shortcut, which gives "-||N3". Comparing
        // the whole list also checks the order and that nothing was added.
        QStringList items;
        for (QAction* a : help.PopupMenu1->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text()) + QLatin1Char('|') +
                         a->shortcut().toString() + QLatin1Char('|') + a->objectName();
        QCOMPARE(items, QStringList({QStringLiteral("Выделить все |Ctrl+A|N1"),
                                     QStringLiteral("Копировать|Ctrl+C|N2"),
                                     QStringLiteral("-||N3"), QStringLiteral("Вернуться||N4")}));
    }));
}

void TestAbout::aboutBoxPausesTheRun_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("closeBy");

    QTest::newRow("run, OK") << true << QStringLiteral("ok");
    QTest::newRow("run, Escape") << true << QStringLiteral("escape");
    QTest::newRow("run, close box") << true << QStringLiteral("close");
    QTest::newRow("no run, OK") << false << QStringLiteral("ok");
}

// The run stops for the time the box is open and goes on afterwards with fresh speed counters;
// without a run, closing the box starts no timer.
void TestAbout::aboutBoxPausesTheRun()
{
    QFETCH(bool, running);
    QFETCH(QString, closeBy);

    TestWindows w;
    TForm1& f = w.form1();
    holdTimerTicks(f);
    f.RichEdit1->setPlainText(kText);
    if (running)
        f.BtStartClick();
    // T2 is active even before a run starts. In the "no run" row the box therefore has something
    // to stop, and the check at the end shows that closing does not start it again.
    QVERIFY(f.T2->isActive());
    dirtySpeedCounters(f);

    // Starts as true so that the check after the dialog fails if the callback never gets as far as
    // reading the timers.
    bool timersWhileOpen = true;
    QVERIFY(runModal<TForm3>(f.N5, [&](TForm3& box) {
        QCOMPARE(f.Form3.data(), &box);
        timersWhileOpen = f.t1->isActive() || f.T2->isActive();
        // speedCountersReset wants the count to start at the current time. With 30 seconds passing
        // while the box is open, a reset made at opening would carry the older time and fail; only
        // one made on closing matches.
        w.clock.advance(30 * kSecond);
        if (closeBy == QStringLiteral("ok"))
            QTest::mouseClick(box.Button1, Qt::LeftButton);
        else if (closeBy == QStringLiteral("escape"))
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.close();
        QVERIFY(!box.isVisible());
    }));

    QVERIFY(!timersWhileOpen);
    QVERIFY(f.Form3.isNull()); // a closed box is gone
    QCOMPARE(f.running(), running);
    QCOMPARE(f.t1->isActive(), running);
    QCOMPARE(f.T2->isActive(), running);
    // Resuming a run clears the planted figures and sets the tag of T2 to -6. Without a run
    // nothing is resumed, so the 7 words, 40 signs and tag 2 have to survive.
    if (running)
        QVERIFY(speedCountersReset(f, w.clock.now));
    else
        QVERIFY(speedCountersUntouched(f));
}

void TestAbout::linksOpenTheirAddresses_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("opens"); // the desktop manages to open the address

    const QString site = QStringLiteral("https://zorkolist.example.org");
    const QString mail = QStringLiteral("info@zorkolist.example.org");
    QTest::newRow("web") << QStringLiteral("Label1") << site << QUrl(site) << true;
    // The label shows the bare address while the opened URL carries the mailto: scheme, so here
    // caption and URL differ.
    QTest::newRow("e-mail") << QStringLiteral("Label2") << mail
                            << QUrl(QStringLiteral("mailto:") + mail) << true;
    QTest::newRow("web, no browser") << QStringLiteral("Label1") << site << QUrl(site) << false;
}

// A click opens the label's address and turns the label purple, even when nothing could open
// it; the next box starts with blue links again.
void TestAbout::linksOpenTheirAddresses()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QUrl, url);
    QFETCH(bool, opens);

    TestWindows w;
    TForm1& f = w.form1();
    const QColor blue(0, 0, 255);
    const QColor purple(0x80, 0x00, 0x80);

    QList<QUrl> opened;
    QVERIFY(runModal<TForm3>(f.N5, [&](TForm3& box) {
        // Takes the place of the box's own opener, so no browser or mail program starts and the
        // requested addresses can be compared. The returned value plays the desktop's success or
        // failure.
        box.openUrl = [&](const QUrl& u) {
            opened << u;
            return opens;
        };
        auto* clicked = box.findChild<QLabel*>(label);
        QVERIFY(clicked);
        QCOMPARE(clicked->text(), caption);
        // Whichever label is not clicked serves as the control: it has to stay blue after the
        // click.
        QLabel* other = clicked == box.Label1 ? box.Label2 : box.Label1;
        for (QLabel* link : {box.Label1, box.Label2}) {
            QCOMPARE(textColor(link), blue);
            QVERIFY(link->font().underline());
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(box.Button1->cursor().shape(), Qt::ArrowCursor);

        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{url});
        QCOMPARE(textColor(clicked), purple);
        QCOMPARE(textColor(other), blue);
        // No application-wide cursor may remain after the click, including in the row where
        // opening fails.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(box.Button1, Qt::LeftButton);
    }));

    QVERIFY(runModal<TForm3>(f.N5, [&](TForm3& box) {
        QCOMPARE(textColor(box.Label1), blue);
        QCOMPARE(textColor(box.Label2), blue);
        box.close();
    }));
    // Still the one address from the click: showing and closing the second box asked for none.
    QCOMPARE(opened.size(), 1);
}

void TestAbout::helpShowsTheDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("shown"); // the start of the shown text
    QTest::addColumn<QString>("openBy");
    QTest::addColumn<QString>("closeBy");

    const QByteArray rtf = shippedHelp();
    const QString title = QStringLiteral("О работе с Зорколистом 2.1");
    // Windows-1251 plain text: "Справка\r\nбез разметки".
    const QByteArray plain("\xd1\xef\xf0\xe0\xe2\xea\xe0\r\n\xe1\xe5\xe7 "
                           "\xf0\xe0\xe7\xec\xe5\xf2\xea\xe8");
    // closeBy is either the object name of an action in the help window, N4 from the popup menu or
    // N5 from the menu bar, or "close" for closing the window itself.
    QTest::newRow("F1, Вернуться") << rtf << title << QStringLiteral("F1") << QStringLiteral("N4");
    QTest::newRow("? item, &OK") << rtf << title << QStringLiteral("MnHelp")
                                 << QStringLiteral("N5");
    // The file is still called Readme.rtf but holds no RTF, so the text has to come out decoded as
    // Windows-1251, with the CR LF pair turned into a single line break.
    QTest::newRow("plain text, close box") << plain << QStringLiteral("Справка\nбез разметки")
                                           << QStringLiteral("F1") << QStringLiteral("close");
}

// The document is loaded fresh, shown from its start in a read-only editor, and the run pauses
// for the time it is shown.
void TestAbout::helpShowsTheDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, shown);
    QFETCH(QString, openBy);
    QFETCH(QString, closeBy);

    // Declared before w and so destroyed after it: w first takes down its windows and goes back to
    // the previous folder, and only then is this one deleted.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Readme.rtf")), document));
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    holdTimerTicks(f);
    QVERIFY(f.MnHelp->isVisible()); // the item shows when the document exists at start-up
    f.RichEdit1->setPlainText(kText);
    f.BtStartClick();
    dirtySpeedCounters(f);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    bool timersWhileOpen = true;
    QVERIFY(runModal<TForm4>(
        [&] {
            // The key tests the whole route from the focused control to the help window; the menu
            // item enters at its handler.
            if (openBy == QStringLiteral("F1"))
                pressKey(&f, Qt::Key_F1);
            else
                f.MnHelp->trigger();
        },
        [&](TForm4& help) {
            QCOMPARE(f.Form4.data(), &help);
            timersWhileOpen = f.t1->isActive() || f.T2->isActive();
            QVERIFY2(help.RichEdit1->toPlainText().startsWith(shown),
                     qPrintable(help.RichEdit1->toPlainText().left(80)));
            QCOMPARE(help.RichEdit1->textCursor().position(), 0);
            w.clock.advance(5 * kSecond);
            if (closeBy == QStringLiteral("close"))
                help.close();
            else
                help.findChild<QAction*>(closeBy)->trigger();
            QVERIFY(!help.isVisible());
        }));

    QVERIFY(!timersWhileOpen);
    QVERIFY(f.Form4.isNull());
    QVERIFY(f.running());
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    QVERIFY(speedCountersReset(f, w.clock.now));
}

void TestAbout::helpWithoutDocumentShowsNothing_data()
{
    QTest::addColumn<QString>("gone"); // what disappears after start-up

    QTest::newRow("document deleted") << QStringLiteral("document");
    QTest::newRow("start folder removed") << QStringLiteral("folder");
}

// F1 and "?" then do nothing visible: no window, and the run goes on untouched.
void TestAbout::helpWithoutDocumentShowsNothing()
{
    QFETCH(QString, gone);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Readme.rtf"));
    QVERIFY(writeFile(path, shippedHelp()));
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    holdTimerTicks(f);
    // The item was shown because the document existed at start-up. It is triggered again below,
    // when the document is gone.
    QVERIFY(f.MnHelp->isVisible());
    f.RichEdit1->setPlainText(kText);
    f.BtStartClick();
    dirtySpeedCounters(f);
    // TestWindows made this folder the current one, so the second case leaves the program with a
    // working folder that no longer exists.
    if (gone == QStringLiteral("document"))
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QDir(dir.path()).removeRecursively());

    for (QAction* opener : {f.ActHelp, f.MnHelp}) {
        // The empty callback is enough: if a window did come up, runModal would close it and
        // return true, so a failure is reported and the test does not hang.
        QVERIFY(!runModal<TForm4>(opener, [](TForm4&) {}));
        QVERIFY(f.Form4.isNull());
    }
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(!runModal<TForm4>([&] { pressKey(&f, Qt::Key_F1); }, [](TForm4&) {}));
    // A null Form4 alone would not rule out a window that was created and left behind, so the
    // children are searched too.
    QVERIFY(f.findChildren<TForm4*>().isEmpty());
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    // Pausing and resuming would also end with both timers active, but it would have reset the
    // counters. The planted values show that the run was never interrupted.
    QVERIFY(speedCountersUntouched(f));
}

// "Копировать" is offered only with a selection; the items select, copy and close.
void TestAbout::helpPopupMenu()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Readme.rtf")), shippedHelp()));
    TestWindows w(dir.path());
    TForm1& f = w.form1();

    QVERIFY(runModal<TForm4>(f.ActHelp, [&](TForm4& help) {
        QTextEdit* doc = help.RichEdit1;
        // The menu sets the state of N2 when it is about to show. Emitting the signal by hand
        // triggers that without popping up a menu, and has to be repeated after each change of
        // selection.
        Q_EMIT help.PopupMenu1->aboutToShow();
        QVERIFY(!help.N2->isEnabled());

        // textCursor() returns a copy, so a change reaches the editor only through
        // setTextCursor(). Moving from 0 to 1 with the anchor kept selects one character, the "О"
        // that begins the title.
        QTextCursor c = doc->textCursor();
        c.setPosition(1, QTextCursor::KeepAnchor);
        doc->setTextCursor(c);
        Q_EMIT help.PopupMenu1->aboutToShow();
        QVERIFY(help.N2->isEnabled());
        // Other text goes in first, so the comparison cannot pass on something already in the
        // clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
        help.N2->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("О"));

        // Without a selection the menu greys the item again.
        c.clearSelection();
        doc->setTextCursor(c);
        Q_EMIT help.PopupMenu1->aboutToShow();
        QVERIFY(!help.N2->isEnabled());

        help.N1->trigger();
        // characterCount() includes the final paragraph separator, which cannot be selected: a
        // document holding "ab" counts 3 characters, of which 2 can be selected.
        QCOMPARE(doc->textCursor().selectedText().size(), doc->document()->characterCount() - 1);
        Q_EMIT help.PopupMenu1->aboutToShow();
        QVERIFY(help.N2->isEnabled());

        // The same by keys, with the menu closed.
        c.setPosition(0);
        // Drops the selection that N1 made, so that Ctrl+A has to do the selecting itself.
        doc->setTextCursor(c);
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QTest::keyClick(doc, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(doc, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), doc->toPlainText());

        help.N4->trigger();
        QVERIFY(!help.isVisible());
    }));
}

void TestAbout::activationWaitsForTheOpenWindow_data()
{
    QTest::addColumn<QString>("window");

    QTest::newRow("about box") << QStringLiteral("about");
    QTest::newRow("help window") << QStringLiteral("help");
}

// With "pause on loss of activity" on, the program becoming active again does not resume the run
// while the about box or the help window is open; their closing does.
void TestAbout::activationWaitsForTheOpenWindow()
{
    QFETCH(QString, window);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Readme.rtf")), shippedHelp()));
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    holdTimerTicks(f);
    f.RichEdit1->setPlainText(kText);
    // trigger() flips the item, so this relies on the option being off in a fresh folder; the next
    // check confirms that it ended up on.
    f.MnReactOnFocus->trigger();
    QVERIFY(f.MnReactOnFocus->isChecked());
    f.BtStartClick();

    // Taking the common base QDialog lets one callback serve both windows, since a function
    // accepting the base can stand in for one accepting TForm3 or TForm4.
    auto whileOpen = [&](QDialog& d) {
        // Planted only now that the window is open: a reset seen inside the callback could come
        // only from the activation handlers, and the one expected afterwards only from closing.
        dirtySpeedCounters(f);
        f.ApplicationEvents1Deactivate();
        f.ApplicationEvents1Activate();
        QVERIFY(!f.t1->isActive() && !f.T2->isActive());
        QVERIFY(speedCountersUntouched(f));
        d.close();
    };
    if (window == QStringLiteral("about"))
        QVERIFY(runModal<TForm3>(f.N5, whileOpen));
    else
        QVERIFY(runModal<TForm4>(f.ActHelp, whileOpen));
    QVERIFY(f.t1->isActive() && f.T2->isActive());
    QVERIFY(speedCountersReset(f, w.clock.now));

    // Closed, the window no longer holds the run back.
    f.ApplicationEvents1Deactivate();
    QVERIFY(!f.t1->isActive());
    f.ApplicationEvents1Activate();
    QVERIFY(f.t1->isActive() && f.T2->isActive());
}

// The help document that ships with the program is rich text our reader takes whole, and every
// caption it quotes is one the program shows.
void TestAbout::shippedHelpDocumentReads()
{
    const QByteArray bytes = shippedHelp();
    QVERIFY(RtfReader::isRtf(bytes));
    QTextDocument doc;
    QVERIFY(RtfReader::read(bytes, doc));
    const QString text = doc.toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("О работе с Зорколистом 2.1\n")));
    for (const char* part : {"F1", "F2", "F3", "Полный экран", "Музыка", "Строка состояния",
                             "Помнить чтение, редактор, музыку", "LastEdit"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // A backslash or brace in the result would be RTF syntax taken for text, and a replacement
    // character would mean bytes that could not be decoded.
    QVERIFY2(!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('{')) &&
                 !text.contains(QChar::ReplacementCharacter),
             "control words leak into the text");
    QVERIFY(doc.blockCount() > 30);
    // The title is a centred bold heading.
    QVERIFY(doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    // The first block's first fragment. There is one to read because the text was already found to
    // start with the title.
    QVERIFY(doc.begin().begin().fragment().charFormat().font().bold());

    // The captions the program shows, on its windows and menus.
    TestWindows w;
    TForm1& f = w.form1();
    // These are entered by hand because the searches below reach only the actions and panels of
    // the main and full-screen windows. "Вернуться", for one, belongs to the help window, which is
    // not open here.
    QSet<QString> captions = {QStringLiteral("ZLData"),      QStringLiteral("LastEdit"),
                              QStringLiteral("OK"),          QStringLiteral("Вернуться"),
                              QStringLiteral("Копировать"),  plainCaption(f.BtStart->text()),
                              plainCaption(f.BtStop->text())};
    for (const QAction* a : f.findChildren<QAction*>())
        captions << plainCaption(a->text());
    for (const TPanel* p : f.findChildren<TPanel*>())
        captions << plainCaption(p->caption());
    for (const TPanel* p : w.form2().findChildren<TPanel*>())
        captions << plainCaption(p->caption());
    // The group holds the caption without its quotes, and excluding the closing quote makes each
    // match end at the nearest one, so two captions on one line are checked separately.
    const QRegularExpression quoted(QStringLiteral("«([^»]*)»"));
    int count = 0;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
        ++count;
        QVERIFY2(captions.contains(m.captured(1)), qPrintable(m.captured(1)));
    }
    // Without a minimum, the loop would also pass on a document in which the pattern found nothing
    // to check.
    QVERIFY(count > 20);
}

// Supplies main() with a QApplication, which the windows need. The moc file is included after it
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"

// Tests of the editor panel on the real window: showing and hiding it, placing the caret at the
// reading position, taking the position from the caret, the start-up reopening, the clipboard
// commands and their enabling, and the editor's font and background.
#include "engine/ReadingEngine.h"
#include "support/Checks.h"
#include "support/LoadWait.h"
#include "support/SessionAccess.h"
#include "support/TestWindows.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

using namespace zl;
using zl::test::fontMismatch;
using zl::test::stateOf;
using zl::test::TestWindows;

namespace {

// Replaces the editor's text without the caret move counting as the user's.
void setText(TForm1& f, const QString& text)
{
    // setPlainText sends the caret back to 0. With tracking off that move leaves EditorTracked and
    // the reading position alone. Tracking has to be back on afterwards, because verifyShown and
    // verifyHidden both check for it.
    f.editorPosition().TrackSelection = false;
    f.RichEdit1->setPlainText(text);
    f.editorPosition().TrackSelection = true;
}

// `count` paragraphs of `length` characters each.
QString paragraphs(int count, int length, QChar fill = u'ж')
{
    // join puts a break only between paragraphs, so paragraph i starts at (length + 1) * i and no
    // break ends the text: 20 paragraphs of 49 make 20 * 50 - 1 = 999 characters.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString(length, fill);
    return lines.join(u'\n');
}

// The number is padded to two digits, so up to 100 lines have the same length of 9 characters and
// line i starts at 10 * i. None is long enough to be expected to wrap, so screen lines and
// paragraphs agree.
QString shortLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("строка %1").arg(i, 2, 10, QLatin1Char('0'));
    return lines.join(u'\n');
}

// Paragraphs of words that wrap over several screen lines each.
QString wrappingParagraphs(int count)
{
    // Trimming drops the last space, which leaves 40 * 6 - 1 = 239 characters; with the break,
    // paragraph i starts at 240 * i.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("слово ").repeated(40).trimmed();
    return lines.join(u'\n');
}

// `count` buffered characters: words ending in a space, or nothing.
QString bufferOf(int count)
{
    // The size has to be exactly `count`, because the back-off subtracts the buffer's size: 30
    // gives 29 letters and one space.
    return count > 0 ? QString(count - 1, u'с') + u' ' : QString();
}

// Moves the caret as a user would: the move is tracked.
void moveCaret(TForm1& f, int position, int anchor = -1)
{
    // The anchor is set first and the caret then moved with KeepAnchor, so moveCaret(f, 20, 7)
    // selects 7 to 20 with the caret at 20. Without an anchor both ends fall on `position` and
    // nothing is selected.
    QTextCursor cursor(f.RichEdit1->document());
    cursor.setPosition(anchor < 0 ? position : anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    f.RichEdit1->setTextCursor(cursor);
}

// The search for the reading position, step by step as it is described: the guess from the
// percent, forward by 100 to the line and back by 100, forward by 2 to the line, back by the
// buffered words and 50. Both searches end where the caret cannot advance any further.
struct Located {
    int caret = 0;
    int line = 0;
    // Set when the search ran out of text; caret and line are then 0, and the caller expects the
    // percent to be 0 and the buffer to be empty as well.
    bool toStart = false;
};

Located stepwiseLocate(const QTextDocument& doc, int percent, int curLine, int buffered)
{
    // characterCount includes the closing paragraph separator, so one less is the last position a
    // caret can take. An empty text has a count of 1 and an end of 0.
    const int end = doc.characterCount() - 1;
    auto lineOf = [&doc](int offset) {
        return doc.findBlock(offset).blockNumber();
    };
    // Clamping stops the caret at the end of the text, and the loops below rely on it: their
    // `caret < end` test ends a search for a line that does not exist.
    auto to = [end](int offset) {
        return std::clamp(offset, 0, end);
    };
    int caret = to(end * percent / 100);
    // Within 100 characters of the end the coarse search is skipped. Otherwise its step would be
    // cut short at the end, and going back by 100 would land before the guess.
    if (end - caret > 100) {
        // The step comes before the test, so a guess already past the line still goes 100 forward
        // and then 100 back, which cancels out. When the loop does find the line, the step back
        // undoes the last stride, so the fine search can approach from before it.
        do
            caret = to(caret + 100);
        while (lineOf(caret) < curLine && caret < end);
        caret = to(caret - 100);
    }
    // At least one step of 2 is taken even when the caret is already on the line. That is why a 10
    // character text with everything at 0 ends at 2, not at 0.
    do
        caret = to(caret + 2);
    while (lineOf(caret) < curLine && caret < end);
    // The back-off is all or nothing. From 60 with 30 buffered it would give -20, so the caret
    // stays at 60 rather than stopping at 0.
    if (caret - buffered - 50 > 0)
        caret -= buffered + 50;
    // A back-off takes at least 50 away, so the caret can still be at the end only if none was
    // made, that is, in a text of no more than 50 characters plus the buffered ones.
    if (caret >= end)
        return {0, 0, true};
    return {caret, lineOf(caret), false};
}

// The shown editor's screen lines, all of one height for a text in one font.
qreal screenLineHeight(const QTextEdit* editor)
{
    const QTextDocument* doc = editor->document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    return doc->firstBlock().layout()->lineAt(0).height();
}

// The document's height without its top and bottom margins, divided by one line's height. This
// holds only while the lines are equally high and no spacing lies between paragraphs; rounding
// absorbs fractions of a pixel.
int screenLineCount(const QTextEdit* editor)
{
    const QTextDocument* doc = editor->document();
    const qreal h = screenLineHeight(editor);
    return qRound((doc->documentLayout()->documentSize().height() - 2 * doc->documentMargin()) / h);
}

// A point at the left end of screen line `row`, in the editor's viewport.
QPoint screenLinePoint(const QTextEdit* editor, int row)
{
    // Rows count from 0, and the half line aims at the middle of the row: row 5 lies 5.5 line
    // heights below the margin. Subtracting the scroll value turns the document's coordinate into
    // the viewport's.
    const qreal y = editor->document()->documentMargin() + (row + 0.5) * screenLineHeight(editor) -
                    editor->verticalScrollBar()->value();
    return QPoint(4, int(y));
}

// The nine lines of the main window come first and those of the full-screen window after them, so
// a test can compare the two halves separately. Both arrays are used from index 1.
QStringList lineTexts(TForm1& f)
{
    QStringList out;
    for (int i = 1; i <= 9; ++i)
        out << f.MainLines[i]->text();
    for (int i = 1; i <= 9; ++i)
        out << f.fullScreenWindow()->FullLines[i]->text();
    return out;
}

// Puts a known text in each of the 18 lines, so that a later check can tell a line that was
// cleared from one that was empty anyway.
void fillLines(TForm1& f)
{
    for (int i = 1; i <= 9; ++i) {
        f.MainLines[i]->setText(QStringLiteral("кусок"));
        f.fullScreenWindow()->FullLines[i]->setText(QStringLiteral("кусок"));
    }
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    // The filter only watches: it returns false, so the widget still gets its events. Shows before
    // the counter is created are not counted, so create it just before the step to be measured.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// A failed QVERIFY or QCOMPARE returns from this helper only. The test is marked as failed, but
// the calling function goes on with its next statement.
void verifyShown(TForm1& f)
{
    QVERIFY(!f.RichEdit1->isHidden());
    // The left edge is taken from the editor itself and so is not checked here; the top, the width
    // and the height are tied to the window's present size, which lets the same check serve after
    // a resize.
    QCOMPARE(f.RichEdit1->geometry(), QRect(f.RichEdit1->x(), 33, f.centralWidget()->width() - 3,
                                            f.MainPanel->height() - 33));
    QVERIFY(!f.MnShowEdit->isVisible());
    QVERIFY(f.MnHideEdit->isVisible());
    QVERIFY(!f.MnFulScreen->isEnabled());
    QVERIFY(f.editorPosition().TrackSelection);
    QCOMPARE(f.RichEdit1->textCursor().position(), f.editorPosition().EditPos);
    // Above the display lines: a click on the editor reaches it.
    QWidget* hit = f.MainPanel->childAt(f.RichEdit1->geometry().center());
    // childAt returns the deepest child at the point, which for a text editor is normally its
    // viewport, so a descendant counts as a hit too.
    QVERIFY(hit && (hit == f.RichEdit1 || f.RichEdit1->isAncestorOf(hit)));
}

void verifyHidden(TForm1& f)
{
    QVERIFY(f.RichEdit1->isHidden());
    // Hidden, the editor is expected at this fixed width instead of the window's, so a width left
    // over from showing it fails here.
    QCOMPARE(f.RichEdit1->width(), 30000);
    QVERIFY(f.MnShowEdit->isVisible());
    QVERIFY(!f.MnHideEdit->isVisible());
    QVERIFY(f.MnFulScreen->isEnabled());
    QVERIFY(f.editorPosition().TrackSelection);
    QCOMPARE(f.RichEdit1->textCursor().position(), f.editorPosition().EditPos);
}

// Triggers an item by name, or presses F2 where the focus is.
void command(TForm1& f, const QString& name)
{
    // The key goes to the widget that has the focus, so the window must be active before this is
    // called with F2; without a focus widget the check fails.
    if (name == QStringLiteral("F2")) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_F2);
    } else {
        QAction* action = f.findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    }
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. Every test builds its own TestWindows, so no caret, buffer or run carries
// over from one row to the next.
class TestEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showAndHide_data();
    void showAndHide();
    void fullScreenLeavesTheEditorAlone();
    void editorTakesOnlyItsOwnPlace();
    void locatePlacesTheCaret_data();
    void locatePlacesTheCaret();
    void locateMatchesTheStepwiseSearch();
    void clickTakesThePosition_data();
    void clickTakesThePosition();
    void emptiedEditorTracksToZero();
    void hideTakesTheLineOnceTracked();
    void startUpTimerOpensTheEditorDuringARun();
    void editorReopensAfterARestart();
    void clipboardCommands_data();
    void clipboardCommands();
    void popupEnabling_data();
    void popupEnabling();
    void pasteReplacesTabsAndRestyles_data();
    void pasteReplacesTabsAndRestyles();
    void editorFont_data();
    void editorFont();
    void editorBackground_data();
    void editorBackground();
    void bigTextLocate();
    void hiddenEditorLaysNothingOut_data();
    void hiddenEditorLaysNothingOut();
};

// Each row pairs one way of showing with one way of hiding, so the menu items, the popup items and
// the key must lead to the same state.
void TestEditor::showAndHide_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("hide");

    QTest::newRow("main menu both ways")
        << QStringLiteral("MnShowEdit") << QStringLiteral("MnHideEdit");
    QTest::newRow("reading popup, editor popup")
        << QStringLiteral("PumShowEdit") << QStringLiteral("N38");
    QTest::newRow("F2 both ways") << QStringLiteral("F2") << QStringLiteral("F2");
    QTest::newRow("the show item again, reading popup's hide")
        << QStringLiteral("MnShowEdit") << QStringLiteral("PumHideEdit");
}

void TestEditor::showAndHide()
{
    QFETCH(QString, show);
    QFETCH(QString, hide);

    TestWindows w;
    TForm1& f = w.form1();
    // Both the F2 rows and the focus checks need an active window, since focusWidget is null while
    // the application has no active window.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    setText(f, shortLines(20));
    f.ActBtStart->trigger();
    QVERIFY(f.running());
    fillLines(f);

    command(f, show);
    // Showing ends the run and empties the lines of both windows.
    verifyShown(f);
    // The focus must move into the editor; the F2 rows depend on it, as the second key press is
    // sent to whatever has the focus then.
    QCOMPARE(QApplication::focusWidget(), f.RichEdit1);
    QVERIFY(!f.running());
    QVERIFY(!f.t1->isActive());
    QCOMPARE(lineTexts(f), QStringList(18, QString()));
    QVERIFY(!QApplication::overrideCursor());

    fillLines(f);
    command(f, hide);
    // Hiding empties only the main window's lines.
    verifyHidden(f);
    // With the run over, the focus goes to the start button. When the editor is hidden during a
    // run it goes to BtStop instead, as startUpTimerOpensTheEditorDuringARun checks.
    QCOMPARE(QApplication::focusWidget(), f.BtStart);
    QCOMPARE(lineTexts(f), QStringList(9, QString()) + QStringList(9, QStringLiteral("кусок")));
    QVERIFY(!QApplication::overrideCursor());
}

// The editor lies over the reading panel, but clicks elsewhere on the panel reach what is there,
// and once hidden it takes none; a resized window moves its place with it.
void TestEditor::editorTakesOnlyItsOwnPlace()
{
    TestWindows w;
    TForm1& f = w.form1();
    setText(f, shortLines(20));
    f.UpDown4->setPosition(3);
    // geometry is in the parent's coordinates, so this suits direct children of MainPanel only.
    // The controls checked further down may be nested deeper and are mapped with mapTo.
    auto hitAt = [&f](QWidget* target) {
        return f.MainPanel->childAt(target->geometry().center());
    };
    auto reaches = [](QWidget* hit, QWidget* target) {
        return hit && (hit == target || target->isAncestorOf(hit));
    };
    // Checked before the editor is shown, so that the same check after hiding proves the line is
    // reachable again and not that it was out of reach all along.
    QVERIFY(reaches(hitAt(f.MainLines[2]), f.MainLines[2]));

    f.MnShowEdit->trigger();
    verifyShown(f);
    // The casts give the list one element type; with the differing widget classes the braces could
    // not be deduced as a single list.
    for (QWidget* control : {static_cast<QWidget*>(f.BtStart), static_cast<QWidget*>(f.Edit1),
                             static_cast<QWidget*>(f.UpDown2), static_cast<QWidget*>(f.Panel10)})
        QVERIFY2(
            reaches(f.MainPanel->childAt(control->mapTo(f.MainPanel, control->rect().center())),
                    control),
            qPrintable(control->objectName()));

    f.resize(f.width() + 120, f.height() + 80);
    // The new size may reach the editor only through later events, so the width is waited for
    // before the whole state is checked.
    QTRY_COMPARE(f.RichEdit1->width(), f.centralWidget()->width() - 3);
    verifyShown(f);

    f.ActHideEdit->trigger();
    verifyHidden(f);
    QVERIFY(reaches(hitAt(f.MainLines[2]), f.MainLines[2]));
    QVERIFY(!reaches(hitAt(f.MainLines[2]), f.RichEdit1));
}

void TestEditor::fullScreenLeavesTheEditorAlone()
{
    TestWindows w;
    TForm1& f = w.form1();
    setText(f, shortLines(20));

    // Hidden editor, full screen: neither the command nor F2 shows it or stops the run.
    f.ActBtStart->trigger();
    // The full-screen window is shown and the main one hidden by hand; fullScreenVisible confirms
    // that the program takes this for full screen before the commands are tried.
    w.form2().show();
    f.hide();
    QVERIFY(f.fullScreenVisible());
    f.MnShowEdit->trigger();
    f.PumShowEdit->trigger();
    w.form2().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form2()));
    // If nothing in the full-screen window has the focus, the key goes to the window itself, so F2
    // is really delivered in either case.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.form2(),
                    Qt::Key_F2);
    QVERIFY(f.RichEdit1->isHidden());
    QVERIFY(f.running());
    QVERIFY(f.MnShowEdit->isVisible() && f.MnFulScreen->isEnabled());

    // Shown editor, full screen: it cannot be hidden from there either.
    f.show();
    // Full screen has to be left first, because showing is refused while it lasts; only then can
    // the editor be open when full screen comes back.
    w.form2().hide();
    f.MnShowEdit->trigger();
    QVERIFY(!f.RichEdit1->isHidden());
    w.form2().show();
    f.hide();
    // The hide item, the show item and the hide action are tried in turn. The show item is
    // included because it must not act as a toggle on an editor that is already open.
    f.MnHideEdit->trigger();
    f.MnShowEdit->trigger();
    f.ActHideEdit->trigger();
    QVERIFY(!f.RichEdit1->isHidden());
    QVERIFY(f.MnHideEdit->isVisible() && !f.MnFulScreen->isEnabled());
}

void TestEditor::locatePlacesTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("curLine");
    QTest::addColumn<int>("buffered");
    QTest::addColumn<int>("caret");        // where the caret ends
    QTest::addColumn<int>("lineAfter");    // CurLine afterwards
    QTest::addColumn<bool>("backToStart"); // the position went back to the start

    const QString twenty = paragraphs(20, 49); // paragraph i starts at 50 i
    const QString at500 = QString(499, u'а') + u'\n' + QString(300, u'б');
    const QString at60 = QString(59, u'а') + u'\n' + QString(300, u'б');

    QTest::newRow("10 characters: two past the start")
        << QStringLiteral("0123456789") << 0 << 0 << 0 << 2 << 0 << false;
    QTest::newRow("one character") << QStringLiteral("я") << 40 << 0 << 0 << 0 << 0 << true;
    QTest::newRow("empty text") << QString() << 30 << 3 << 0 << 0 << 0 << true;
    QTest::newRow("back-off: 500 to 420") << at500 << 0 << 1 << 30 << 420 << 0 << false;
    QTest::newRow("back-off: 60 stays") << at60 << 0 << 1 << 30 << 60 << 1 << false;
    QTest::newRow("guess already past the line: two on, less 50")
        << twenty << 50 << 2 << 0 << 451 << 9 << false;
    QTest::newRow("last line, near the end") << twenty << 99 << 19 << 10 << 931 << 18 << false;
    // Both searches stop at the end, 999, and the back-off still fits, giving 949. So a line that
    // does not exist sends only short texts back to the start.
    QTest::newRow("line beyond a long text: from its end")
        << twenty << 0 << 40 << 0 << 949 << 18 << false;
    // The steps go 2, 4, 6 and then 7, the end of the text; 7 - 50 is below 0, so the caret stays
    // at the end and the position returns to the start.
    QTest::newRow("line beyond a short text: the start")
        << QStringLiteral("абв\nгде") << 0 << 5 << 0 << 0 << 0 << true;
}

void TestEditor::locatePlacesTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, percent);
    QFETCH(int, curLine);
    QFETCH(int, buffered);
    QFETCH(int, caret);
    QFETCH(int, lineAfter);
    QFETCH(bool, backToStart);

    TestWindows w;
    TForm1& f = w.form1();
    setText(f, text);
    ReadingState& s = stateOf(f.session());
    f.UpDown1->setPosition(percent);
    s.CurLine = curLine;
    s.ReadBuffer.setText(bufferOf(buffered));
    // Cleared so that the check after the command shows whether locating set it.
    f.editorPosition().EditorTracked = false;
    f.ActLocateSelStart->trigger();

    QCOMPARE(f.RichEdit1->textCursor().position(), caret);
    QCOMPARE(f.editorPosition().EditPos, caret);
    QCOMPARE(s.CurLine, lineAfter);
    QCOMPARE(f.UpDown1->position(), backToStart ? 0 : percent);
    // The buffered words stay unless the position went back to the start.
    QCOMPARE(s.ReadBuffer.size(), backToStart ? 0 : buffered);
    QVERIFY(f.editorPosition().TrackSelection);
    QVERIFY(!f.editorPosition().EditorTracked); // its own caret moves are not the user's

    // The table's values are also held against the stepwise model. This confirms the model on
    // cases worked out by hand before locateMatchesTheStepwiseSearch uses it as the reference.
    const Located stepwise = stepwiseLocate(*f.RichEdit1->document(), percent, curLine, buffered);
    QCOMPARE(stepwise.caret, caret);
    QCOMPARE(stepwise.line, lineAfter);
    QCOMPARE(stepwise.toStart, backToStart);
}

void TestEditor::locateMatchesTheStepwiseSearch()
{
    TestWindows w;
    TForm1& f = w.form1();
    ReadingState& s = stateOf(f.session());
    QStringList mixed;
    // The lengths run 0, 37, 74 up to 222 and then wrap round to 29, so steps of 100 sometimes
    // jump over several paragraphs and sometimes stay within one.
    for (int i = 0; i < 40; ++i)
        mixed << QString((i * 37) % 230, u'ш'); // short, long and empty paragraphs
    const QStringList texts{paragraphs(60, 25), mixed.join(u'\n'),
                            QString(1500, u'щ') + u'\n' + paragraphs(5, 3)};
    for (const QString& text : texts) {
        setText(f, text);
        const QTextDocument& doc = *f.RichEdit1->document();
        const int last = doc.blockCount() - 1;
        for (int percent : {0, 1, 33, 50, 98, 99}) {
            // The last two values lie beyond the text, so the searches must end at its end.
            // Together with the percents and buffer sizes this makes 6 * 7 * 4 = 168 cases for
            // each text.
            for (int curLine : {0, 1, 3, last / 2, last, last + 1, 1000}) {
                for (int buffered : {0, 7, 49, 400}) {
                    f.UpDown1->setPosition(percent);
                    s.CurLine = curLine;
                    s.ReadBuffer.setText(bufferOf(buffered));
                    f.ActLocateSelStart->trigger();
                    const Located expected = stepwiseLocate(doc, percent, curLine, buffered);
                    // These cases are not data rows, so a failure could not be told from the
                    // others without this description.
                    const QString where = QStringLiteral("text of %1 characters, %2%, line %3, %4 "
                                                         "buffered")
                                              .arg(doc.characterCount() - 1)
                                              .arg(percent)
                                              .arg(curLine)
                                              .arg(buffered);
                    // The percent must drop to 0 exactly when the position went back to the start.
                    // A case that began at 0 reads 0 either way, hence the second half of the
                    // condition.
                    QVERIFY2(f.RichEdit1->textCursor().position() == expected.caret &&
                                 f.editorPosition().EditPos == expected.caret && s.CurLine == expected.line &&
                                 (f.UpDown1->position() == 0) == (expected.toStart || percent == 0),
                             qPrintable(where));
                }
            }
        }
    }
}

void TestEditor::clickTakesThePosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row"); // the screen line clicked

    QTest::newRow("line 5 of 20") << shortLines(20) << 5;
    QTest::newRow("wrapped paragraphs: screen lines count") << wrappingParagraphs(4) << 7;
}

void TestEditor::clickTakesThePosition()
{
    QFETCH(QString, text);
    QFETCH(int, row);

    TestWindows w;
    TForm1& f = w.form1();
    setText(f, text);
    f.MnShowEdit->trigger();
    ReadingState& s = stateOf(f.session());
    // The buffer, the finished stream and the percent are given stale values, so that each check
    // after the click can pass only if the click replaced them.
    s.ReadBuffer.setText(QStringLiteral("старые слова "));
    s.StreamDone = true;
    f.UpDown1->setPosition(60);
    // Showing the editor places the caret by itself, and that must not count as the user's move;
    // only the click below may set the flag.
    QVERIFY(!f.editorPosition().EditorTracked);

    QTest::mouseClick(f.RichEdit1->viewport(), Qt::LeftButton, {},
                      screenLinePoint(f.RichEdit1, row));

    const int caret = f.RichEdit1->textCursor().position();
    QCOMPARE(f.editorPosition().EditPos, caret);
    QCOMPARE(s.CurLine, row);
    // Whole-number division of the row by the number of screen lines: row 5 of 20 gives 500 / 20 =
    // 25.
    QCOMPARE(f.UpDown1->position(), row * 100 / screenLineCount(f.RichEdit1));
    QVERIFY(s.ReadBuffer.isEmpty());
    QVERIFY(!s.StreamDone); // the stream goes on from the new line
    QVERIFY(f.editorPosition().EditorTracked);
    if (qstrcmp(QTest::currentDataTag(), "line 5 of 20") == 0) {
        QCOMPARE(f.UpDown1->position(), 25);
        QCOMPARE(caret, f.RichEdit1->document()->findBlockByNumber(5).position());
    } else {
        // A screen line, not a paragraph.
        QVERIFY(f.RichEdit1->document()->findBlock(caret).blockNumber() < row);
    }
}

void TestEditor::emptiedEditorTracksToZero()
{
    TestWindows w;
    TForm1& f = w.form1();
    setText(f, shortLines(20));
    f.MnShowEdit->trigger();
    f.N24->trigger();
    // EditPos takes the start of the selection while CurLine comes from the caret, so after
    // selecting everything the two describe opposite ends of the text. The percent is 19 * 100 /
    // 20 = 95.
    QCOMPARE(f.editorPosition().EditPos, 0);
    QCOMPARE(stateOf(f.session()).CurLine, 19); // the caret is at the end of the selection
    QCOMPARE(f.UpDown1->position(), 95);

    // With no lines left there is nothing to divide by: the percent goes to 0.
    f.PumCut->trigger();
    QVERIFY(f.RichEdit1->document()->isEmpty());
    QCOMPARE(stateOf(f.session()).CurLine, 0);
    QCOMPARE(f.UpDown1->position(), 0);
    QCOMPARE(f.editorPosition().EditPos, 0);
}

void TestEditor::hideTakesTheLineOnceTracked()
{
    TestWindows w;
    TForm1& f = w.form1();
    ReadingState& s = stateOf(f.session());
    const QString text = wrappingParagraphs(5);
    setText(f, text);
    QTextDocument* doc = f.RichEdit1->document();

    // Nothing tracked yet: hiding keeps the line the engine holds.
    f.MnShowEdit->trigger();
    // Set after showing, because showing locates the caret and changes CurLine itself. The value
    // then has to survive the hide untouched.
    s.CurLine = 3;
    f.UpDown1->setPosition(60);
    f.ActHideEdit->trigger();
    QCOMPARE(s.CurLine, 3);
    QCOMPARE(f.UpDown1->position(), 60);

    // A click on a screen line of paragraph 2; hiding turns it into that paragraph.
    f.MnShowEdit->trigger();
    const int perParagraph = screenLineCount(f.RichEdit1) / 5;
    // The row chosen next is the second screen line of paragraph 2; if paragraphs took a single
    // line each, that row would belong to paragraph 3.
    QVERIFY(perParagraph >= 2);
    const int row = 2 * perParagraph + 1;
    // Scrolled to the top so that the row is counted from the first visible line and the click
    // point falls inside the viewport.
    f.RichEdit1->verticalScrollBar()->setValue(0);
    QTest::mouseClick(f.RichEdit1->viewport(), Qt::LeftButton, {},
                      screenLinePoint(f.RichEdit1, row));
    QCOMPARE(s.CurLine, row);
    const int clicked = f.editorPosition().EditPos;
    QCOMPARE(doc->findBlock(clicked).blockNumber(), 2);
    f.ActHideEdit->trigger();
    // While shown, CurLine counts screen lines; hiding converts it to the number of the caret's
    // paragraph, and the percent follows: 2 * 100 / 5 = 40. The caret itself stays where the click
    // put it.
    QCOMPARE(s.CurLine, 2);
    QCOMPARE(f.UpDown1->position(), 40);
    QCOMPARE(f.RichEdit1->textCursor().position(), clicked);
    QCOMPARE(f.editorPosition().EditPos, clicked);

    // From then on every hide takes the line from the caret.
    f.MnShowEdit->trigger();
    // Showing locates again, so this is no longer the clicked position. From 40% of 1199
    // characters the search reaches 481, and less 50 that is 431, in paragraph 1.
    const int located = f.editorPosition().EditPos;
    // A wrong line is planted here; since the located paragraph is not 0, only a hide that reads
    // the caret can pass the two checks below.
    s.CurLine = 0;
    f.ActHideEdit->trigger();
    QCOMPARE(s.CurLine, doc->findBlock(located).blockNumber());
    QVERIFY(s.CurLine > 0);
}

void TestEditor::startUpTimerOpensTheEditorDuringARun()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    setText(f, shortLines(20));
    f.ActBtStart->trigger();
    for (int i = 1; i <= 9; ++i)
        w.form2().FullLines[i]->setText(QStringLiteral("кусок"));
    // The timer is switched on by hand and its handler called directly, which imitates the
    // start-up without waiting for the interval.
    f.TEditOn->setEnabled(true);
    QVERIFY(f.RichEdit1->isHidden());

    f.TEditOnTimer();
    QVERIFY(!f.RichEdit1->isHidden());
    QVERIFY(!f.TEditOn->isActive()); // the timer fires once
    verifyShown(f);
    // The run goes on; nothing was cleared.
    QVERIFY(f.running());
    // This is the difference from the show command, which ends the run and clears the lines of
    // both windows, as showAndHide checks.
    QVERIFY(f.t1->isActive());
    for (int i = 1; i <= 9; ++i)
        QCOMPARE(w.form2().FullLines[i]->text(), QStringLiteral("кусок"));
    QVERIFY(!QApplication::overrideCursor());

    // A dialog opened now suspends the run's ticks.
    bool ticking = true;
    // The hook records the timers' state while the dialog is open. `ticking` starts as true, so
    // the test also fails if the hook was not called at all.
    w.dialogs.whileOpen = [&] {
        ticking = f.t1->isActive() || f.T2->isActive();
    };
    w.dialogs.colorAnswers.enqueue(std::nullopt);
    f.MnEditColor->trigger();
    QVERIFY(!ticking);
    QVERIFY(f.t1->isActive() && f.T2->isActive());

    // Hiding leaves the run and its buffered words alone.
    f.t1->setEnabled(false); // hold the engine still
    ReadingState& s = stateOf(f.session());
    s.ReadBuffer.setText(QStringLiteral("ещё слова "));
    f.ActHideEdit->trigger();
    QVERIFY(f.running());
    QCOMPARE(s.ReadBuffer.toString(), QStringLiteral("ещё слова "));
    QCOMPARE(QApplication::focusWidget(), f.BtStop);
    QVERIFY(!f.TEditOn->isActive()); // nothing left to reopen the editor
}

void TestEditor::editorReopensAfterARestart()
{
    // Declared outside the block because both sets of windows use this directory: what the first
    // one saves must still be there when the second starts.
    QTemporaryDir dir;
    {
        TestWindows w(dir.path());
        TForm1& f = w.form1();
        setText(f, paragraphs(40, 30)); // paragraph i starts at 31 i
        f.MnRemAll->trigger();
        f.MnShowEdit->trigger();
        moveCaret(f, 25 * 31 + 3);
        // Position 778 is in paragraph 25, and each paragraph of 30 characters is expected to fit
        // on one screen line, so the screen line has the same number.
        QCOMPARE(stateOf(f.session()).CurLine, 25);
        f.ActClose->trigger();
        QApplication::restoreOverrideCursor(); // the program would end with the hourglass
    }
    TestWindows w(dir.path());
    TForm1& f = w.form1();
    QVERIFY(f.RichEdit1->isHidden());
    QVERIFY(f.TEditOn->isActive());
    f.TEditOnTimer();
    verifyShown(f);
    // Line 25 of 40 is 62%; the search from there stops at line 25 and backs off 50.
    QCOMPARE(f.UpDown1->position(), 62);
    QCOMPARE(f.editorPosition().EditPos, 726);
    QCOMPARE(stateOf(f.session()).CurLine, 23);
}

void TestEditor::clipboardCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("clipboard");  // afterwards
    QTest::addColumn<QString>("text");       // afterwards
    QTest::addColumn<int>("selectionStart"); // afterwards
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("bufferEmptied");

    const QString text = QStringLiteral("первая строка\nвторая строка");
    const QString old = QStringLiteral("прежнее");
    // Characters 7 to 20 of the text: the second word, the break and the third word. Cutting them
    // joins the two paragraphs and leaves two spaces side by side.
    const QString selected = QStringLiteral("строка\nвторая");
    QTest::newRow("select all") << QStringLiteral("N24") << true << old << text << 0 << 27 << true;
    QTest::newRow("copy") << QStringLiteral("PumCopy") << true << selected << text << 7 << 20
                          << true;
    QTest::newRow("cut") << QStringLiteral("PumCut") << true << selected
                         << QStringLiteral("первая  строка") << 7 << 7 << true;
    // With the editor hidden the commands must change nothing, so the clipboard, the text, the
    // selection and the buffer are all expected as they were.
    for (const char* name : {"N24", "PumCopy", "PumCut"})
        QTest::addRow("%s, editor hidden", name)
            << QString::fromLatin1(name) << false << old << text << 7 << 20 << false;
}

void TestEditor::clipboardCommands()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, bufferEmptied);

    TestWindows w;
    TForm1& f = w.form1();
    setText(f, QStringLiteral("первая строка\nвторая строка"));
    if (shown)
        f.MnShowEdit->trigger();
    // Moved after showing, since showing places the caret anew. The buffer is filled only after
    // this, because a tracked move may empty it.
    moveCaret(f, 20, 7);
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
    ReadingState& s = stateOf(f.session());
    s.ReadBuffer.setText(QStringLiteral("слово "));

    command(f, name);

    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(f.RichEdit1->toPlainText(), text);
    QCOMPARE(f.RichEdit1->textCursor().selectionStart(), selectionStart);
    QCOMPARE(f.RichEdit1->textCursor().selectionEnd(), selectionEnd);
    QCOMPARE(s.ReadBuffer.isEmpty(), bufferEmptied);
    // The position follows the start of the selection, so after copying it is 7 although the caret
    // stands at 20.
    QCOMPARE(f.editorPosition().EditPos, selectionStart);
}

void TestEditor::popupEnabling_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("selection");

    for (bool selection : {false, true}) {
        const char* sel = selection ? "a selection" : "no selection";
        QTest::addRow("empty clipboard, %s", sel) << QString() << selection;
        QTest::addRow("clipboard of spaces, %s", sel) << QStringLiteral("   ") << selection;
        QTest::addRow("clipboard of text, %s", sel) << QStringLiteral("текст") << selection;
    }
}

void TestEditor::popupEnabling()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, selection);

    TestWindows w;
    TForm1& f = w.form1();
    setText(f, QStringLiteral("текст редактора"));
    f.MnShowEdit->trigger();
    // With a selection, characters 0 to 5 are marked; otherwise the anchor equals the caret and
    // nothing is.
    moveCaret(f, 5, selection ? 0 : 5);
    QGuiApplication::clipboard()->setText(clipboard);
    // Opening the popup is what refreshes the items' states; popup returns at once, so the menu
    // can be closed again right away.
    f.PopupMenu2->popup(f.RichEdit1->mapToGlobal(QPoint(5, 5)));
    f.PopupMenu2->hide();

    // Spaces alone are enough for pasting, unlike for loading from the clipboard, which is checked
    // at the end.
    const bool paste = !clipboard.isEmpty();
    QCOMPARE(f.PumPaste->isEnabled(), paste);
    QCOMPARE(ContextMenus::takesKeys(f.pum1), paste);
    QCOMPARE(f.PumCopy->isEnabled(), selection);
    QCOMPARE(f.PumCut->isEnabled(), selection);
    QVERIFY(f.N24->isEnabled());
    // Until the next opening the keys follow these states.
    const auto target = [&](QKeyCombination key) {
        return w.keys().findTarget(f.RichEdit1, QKeySequence(key));
    };
    QCOMPARE(target(Qt::SHIFT | Qt::Key_Insert), paste ? f.pum1 : nullptr);
    QCOMPARE(target(Qt::CTRL | Qt::Key_V), paste ? f.PumPaste : nullptr);
    QCOMPARE(target(Qt::CTRL | Qt::Key_C), selection ? f.PumCopy : nullptr);
    // The clipboard is switched to the opposite state without opening the menu, and the key must
    // still find the target set at the last opening.
    QGuiApplication::clipboard()->setText(paste ? QString() : QStringLiteral("x"));
    QCOMPARE(target(Qt::SHIFT | Qt::Key_Insert), paste ? f.pum1 : nullptr);

    // Loading from the clipboard wants more than blanks.
    QGuiApplication::clipboard()->setText(clipboard);
    f.N1Click();
    QCOMPARE(f.MnLoadFromBuffer->isEnabled(), !clipboard.trimmed().isEmpty());
}

void TestEditor::pasteReplacesTabsAndRestyles_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");

    // The clipboard's tabs become spaces and its CR LF a single break, which makes 6 characters;
    // put in at 7, they leave the caret at 13.
    const QString pasted = QStringLiteral("начало a b\nc конец");
    QTest::newRow("Ctrl+V") << QStringLiteral("Ctrl+V") << true << pasted << 13;
    QTest::newRow("Shift+Insert") << QStringLiteral("Shift+Insert") << true << pasted << 13;
    QTest::newRow("menu item") << QStringLiteral("PumPaste") << true << pasted << 13;
    QTest::newRow("menu item, editor hidden: only the restyling")
        << QStringLiteral("PumPaste") << false << QStringLiteral("начало конец") << 7;
}

void TestEditor::pasteReplacesTabsAndRestyles()
{
    QFETCH(QString, how);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(int, caret);

    TestWindows w;
    TForm1& f = w.form1();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    setText(f, QStringLiteral("начало конец"));
    if (shown)
        f.MnShowEdit->trigger();
    moveCaret(f, 7);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(23);
    font.setItalic(true);
    // Only the stored choice is changed, not the document, so the font found in the text at the
    // end must come from the paste command's restyling.
    f.EditorFont = {font, QColor(0x80, 0x10, 0x10)};
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\t"));
    stateOf(f.session()).ReadBuffer.setText(QStringLiteral("слово "));
    ShowCounter cover(f.Memo1);

    if (how == QStringLiteral("Ctrl+V") || how == QStringLiteral("Shift+Insert")) {
        // Checked first, because a key sent to an editor without the focus would not show what a
        // user's key press does.
        QCOMPARE(QApplication::focusWidget(), f.RichEdit1);
        if (how == QStringLiteral("Ctrl+V"))
            QTest::keyClick(f.RichEdit1, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(f.RichEdit1, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        f.PumPaste->trigger();
    }

    QCOMPARE(f.RichEdit1->toPlainText(), text);
    QCOMPARE(f.RichEdit1->textCursor().position(), caret);
    QCOMPARE(f.editorPosition().EditPos, caret);
    // The hidden editor's row expects the buffered word to stay: nothing was pasted, so the
    // reading position did not change.
    QCOMPARE(stateOf(f.session()).ReadBuffer.isEmpty(), shown);
    const QString mismatch = fontMismatch(*f.RichEdit1->document(), font, f.EditorFont.color);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The memo must be shown exactly once during a paste in the shown editor and be hidden again
    // afterwards; for the hidden editor it must not appear.
    QCOMPARE(cover.shows, shown ? 1 : 0);
    QVERIFY(f.Memo1->isHidden());
    QVERIFY(!QApplication::overrideCursor());
}

void TestEditor::editorFont_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestEditor::editorFont()
{
    QFETCH(bool, confirm);

    TestWindows w;
    TForm1& f = w.form1();
    setText(f, QStringLiteral("обычный жирный"));
    f.MnShowEdit->trigger();
    {
        QTextCursor cursor(f.RichEdit1->document());
        // The second word takes characters 8 to 14. It alone is made bold and red, so the font
        // offered by the dialog shows which characters it was read from.
        cursor.setPosition(8);
        cursor.setPosition(14, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(Qt::red));
        cursor.mergeCharFormat(bold);
    }
    moveCaret(f, 14, 8);
    // The choice and the formatted text are kept from before the dialog, because cancelling must
    // leave both exactly as they were.
    const FontChoice before = f.EditorFont;
    const QFont editorDefault = f.RichEdit1->document()->defaultFont();
    const QString html = f.RichEdit1->document()->toHtml();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(20);
    chosen.setItalic(true);
    if (confirm)
        w.dialogs.fontAnswers.enqueue(FontChoice{chosen, QColor(Qt::darkGreen)});
    else
        w.dialogs.fontAnswers.enqueue(std::nullopt);
    f.N29->trigger();

    // The dialog starts from the selected characters.
    QCOMPARE(w.dialogs.fontsOffered.size(), 1);
    const FontChoice offered = w.dialogs.fontsOffered[0];
    QVERIFY(offered.font.bold());
    QCOMPARE(offered.font.family(), editorDefault.family());
    // A QFont has its size set either in pixels or in points and reports -1 for the other, so both
    // are compared to cover whichever is in use.
    QCOMPARE(offered.font.pixelSize(), editorDefault.pixelSize());
    QCOMPARE(offered.font.pointSizeF(), editorDefault.pointSizeF());
    QCOMPARE(offered.color, QColor(Qt::red));

    if (!confirm) {
        QCOMPARE(f.RichEdit1->document()->toHtml(), html);
        QCOMPARE(f.EditorFont.font, before.font);
        QCOMPARE(f.EditorFont.color, before.color);
        QCOMPARE(f.RichEdit1->textCursor().selectionStart(), 8);
        QCOMPARE(f.RichEdit1->textCursor().selectionEnd(), 14);
        return;
    }
    QCOMPARE(f.EditorFont.font, chosen);
    QCOMPARE(f.EditorFont.color, QColor(Qt::darkGreen));
    QCOMPARE(f.RichEdit1->font().family(), chosen.family()); // kept for the settings record
    const QString mismatch =
        fontMismatch(*f.RichEdit1->document(), chosen, QColor(Qt::darkGreen));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(!f.RichEdit1->textCursor().hasSelection());
    // Confirming drops the selection and leaves the caret at its start, 8, although it stood at 14
    // before; cancelling keeps the selection.
    QCOMPARE(f.RichEdit1->textCursor().position(), 8);
    QVERIFY(!QApplication::overrideCursor());
}

void TestEditor::editorBackground_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestEditor::editorBackground()
{
    QFETCH(bool, confirm);

    TestWindows w;
    TForm1& f = w.form1();
    setText(f, QStringLiteral("текст"));
    f.MnShowEdit->trigger();
    // The background belongs to the widget's palette, not to the text, so the document's HTML must
    // be the same whether the dialog is confirmed or cancelled.
    const QString html = f.RichEdit1->document()->toHtml();
    ShowCounter cover(f.Memo1);
    if (confirm)
        w.dialogs.colorAnswers.enqueue(QColor(0x10, 0x20, 0x30));
    else
        w.dialogs.colorAnswers.enqueue(std::nullopt);
    f.N31->trigger();

    QCOMPARE(w.dialogs.colorsOffered, QList<QColor>{QColor(0xC0, 0xC0, 0xC0)});
    QCOMPARE(f.RichEdit1->palette().color(QPalette::Base),
             confirm ? QColor(0x10, 0x20, 0x30) : QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(f.RichEdit1->document()->toHtml(), html);
    QCOMPARE(cover.shows, 0);
}

void TestEditor::bigTextLocate()
{
    TestWindows w;
    TForm1& f = w.form1();
    // About 3 MB in 40 000 paragraphs of words.
    QStringList lines;
    // Each paragraph has 12 + 65 = 77 characters and a break, so paragraph i starts at 78 * i and
    // the count comes to 40000 * 78 = 3,120,000.
    for (int i = 0; i < 40000; ++i)
        lines << QStringLiteral("абзац %1 ").arg(i, 5, 10, QLatin1Char('0')) +
                     QStringLiteral("слово ").repeated(11).trimmed();
    setText(f, lines.join(u'\n'));
    const QTextDocument& doc = *f.RichEdit1->document();
    QVERIFY(doc.characterCount() > 3'000'000);
    ReadingState& s = stateOf(f.session());
    s.CurLine = 36000;
    s.ReadBuffer.setText(QStringLiteral("слово "));
    f.UpDown1->setPosition(0); // the longest way: from the start

    f.ActLocateSelStart->trigger();
    // The first locating has already moved CurLine back to 35999, so the start values are set
    // again to give the show command the same long search.
    s.CurLine = 36000;
    f.UpDown1->setPosition(0);
    f.MnShowEdit->trigger();
    const Located expected = stepwiseLocate(doc, 0, 36000, 6);
    QCOMPARE(f.editorPosition().EditPos, expected.caret);
    QCOMPARE(s.CurLine, expected.line);
    QCOMPARE(s.CurLine, 35999);

    // A tracked caret move in the shown editor, near the end, and hiding again.
    moveCaret(f, doc.findBlockByNumber(39990).position());
    // CurLine counts screen lines here, and wrapping can only make it larger than the paragraph
    // number; the exact number appears once the editor is hidden.
    QVERIFY(s.CurLine >= 39990);
    f.ActHideEdit->trigger();
    QCOMPARE(s.CurLine, 39990);
    QCOMPARE(f.UpDown1->position(), 99);
}

// Screen lines laid out over the whole text.
int laidOutLines(const QTextDocument& doc)
{
    // A block that has not been laid out has a layout with no lines and adds 0, so the sum is 0
    // only if no paragraph has been laid out.
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines += b.layout() ? b.layout()->lineCount() : 0;
    return lines;
}

void TestEditor::hiddenEditorLaysNothingOut_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("text put into the editor") << false;
    QTest::newRow("file loaded into a new document") << true;
}

// The hidden editor's text is read by paragraphs; laying it out would only cost memory and idle
// time. Shown, it is laid out at the editor's width; hidden again, its lines are freed.
void TestEditor::hiddenEditorLaysNothingOut()
{
    QFETCH(bool, fromFile);

    TestWindows w;
    TForm1& f = w.form1();
    // Each paragraph is 400 letters without a space, far too long for one line of the shown
    // editor, so layout work is easy to detect.
    const QString text = paragraphs(300, 400);
    if (fromFile) {
        QFile file(w.workDir() + QStringLiteral("/long.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // The answer is queued before the command is triggered, because the dialog is asked for a
        // file name while the command runs.
        w.dialogs.openAnswers.enqueue(file.fileName());
        f.MnLoadFromFile->trigger();
        QVERIFY(zl::test::waitForLoad(f));
    } else {
        setText(f, text);
    }
    // Fetched only now, as loading a file may have put another document into the editor. The later
    // comparison after showing makes sure that this pointer is still the one in use.
    const QTextDocument* doc = f.RichEdit1->document();
    // Asking where the last paragraph stands makes a layout lay out all it would.
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    QCOMPARE(doc->toPlainText(), text);
    QCOMPARE(laidOutLines(*doc), 0);
    // Hidden, the panel's line count is the number of paragraphs; shown, it is the number of
    // screen lines, as checked below.
    QCOMPARE(f.editorPanel->lineCount(), 300);

    f.MnShowEdit->trigger();
    verifyShown(f);
    QCOMPARE(doc, f.RichEdit1->document());
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    // Each paragraph wraps at the editor's width.
    QVERIFY(laidOutLines(*doc) > 2 * 300);
    QCOMPARE(f.editorPanel->lineCount(), laidOutLines(*doc));

    f.ActHideEdit->trigger();
    verifyHidden(f);
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    QCOMPARE(laidOutLines(*doc), 0);
    QCOMPARE(f.editorPanel->lineCount(), 300);
    // Hidden again, a position maps to its paragraph, so the last of 300 gives 299, counted from
    // 0.
    QCOMPARE(f.editorPanel->wideLineOf(int(doc->lastBlock().position())), 299);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the test class, with its Q_OBJECT, is defined in this source file and not in a header.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"

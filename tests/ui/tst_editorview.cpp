// Tests of the shown editor with a long text: what is on the screen is laid out first, the rest
// measured while idle, and the whole text reachable by the caret and the scroll bar.
#include "support/LoadWait.h"
#include "support/TestWindows.h"
#include "ui/commands/EditorPosition.h"
#include "ui/panels/EditorPanel.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <memory>

using namespace zl;
using zl::test::TestWindows;

namespace {

// Paragraphs of words, each wrapping over several screen lines: about 1.2 M characters.
QString longText(int count = 3000)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("абзац %1 ").arg(i, 4, 10, QLatin1Char('0')) +
                     QStringLiteral("слово ").repeated(66).trimmed();
    return lines.join(u'\n');
}

void setText(TForm1& f, const QString& text)
{
    f.editorPosition().untracked([&] { f.RichEdit1->setPlainText(text); });
}

// Paragraphs whose own layout holds lines.
int laidOutParagraphs(const QTextDocument& doc)
{
    int count = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        count += b.layout() && b.layout()->lineCount() > 0 ? 1 : 0;
    return count;
}

// The screen lines Qt's own layout gives a copy of `doc` at the same page width.
int linesOfQtLayout(const QTextDocument& doc)
{
    const std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->setPageSize(doc.pageSize());
    copy->documentLayout()->blockBoundingRect(copy->lastBlock());
    int lines = 0;
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    return lines;
}

// The paragraph at the top of the editor's view.
int paragraphAtTop(const QTextEdit* editor)
{
    const QPointF top(10, editor->verticalScrollBar()->value() + 1);
    const int offset = editor->document()->documentLayout()->hitTest(top, Qt::FuzzyHit);
    return editor->document()->findBlock(offset).blockNumber();
}

bool caretInView(const QTextEdit* editor)
{
    return editor->viewport()->rect().contains(editor->cursorRect());
}

} // namespace

class TestEditorView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showingLaysOutTheScreenFirst();
    void caretReachesTheEndAndBack();
    void viewStaysWhileTheRestIsMeasured();
    void editsKeepTheLineCount();
    void fileLoadedWhileShownLaysOutTheScreenOnly();
};

// Shown, the editor lays out what it shows and a little more; its screen lines, counted once
// the rest is measured, are those of Qt's own layout of the whole text.
void TestEditorView::showingLaysOutTheScreenFirst()
{
    TestWindows w;
    TForm1& f = w.form1();
    setText(f, longText());
    const QTextDocument* doc = f.RichEdit1->document();
    f.MnShowEdit->trigger();
    QCoreApplication::processEvents(); // the first paint
    QVERIFY(!f.RichEdit1->isHidden());
    QVERIFY(laidOutParagraphs(*doc) >= 1);
    QVERIFY2(laidOutParagraphs(*doc) < 50, qPrintable(QString::number(laidOutParagraphs(*doc))));
    QCOMPARE(paragraphAtTop(f.RichEdit1), 0);

    const int lines = f.editorPanel->lineCount();
    QCOMPARE(lines, linesOfQtLayout(*doc));
    QVERIFY(lines > 3 * doc->blockCount());
    // Counting measured the text without keeping its lines.
    QVERIFY(laidOutParagraphs(*doc) < 50);
    // The scroll bar spans the whole text.
    const qreal lineHeight = doc->firstBlock().layout()->lineAt(0).height();
    QVERIFY(f.RichEdit1->verticalScrollBar()->maximum() >= (lines - 20) * lineHeight);
}

// A caret put at the end of the text scrolls there, and its line is the text's last screen
// line; back at the start, the view is at the top again.
void TestEditorView::caretReachesTheEndAndBack()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString text = longText();
    setText(f, text);
    f.MnShowEdit->trigger();
    QCoreApplication::processEvents();

    QTest::keyClick(f.RichEdit1, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(f.RichEdit1->textCursor().position(), text.size());
    QVERIFY(caretInView(f.RichEdit1));
    QCOMPARE(paragraphAtTop(f.RichEdit1) >= 2990, true);
    QCOMPARE(f.editorPanel->caretLine(), f.editorPanel->lineCount() - 1);

    QTest::keyClick(f.RichEdit1, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(f.RichEdit1->textCursor().position(), 0);
    QCOMPARE(paragraphAtTop(f.RichEdit1), 0);
    QVERIFY(caretInView(f.RichEdit1));

    // Page by page from the middle: each page down moves the caret further and keeps it in view.
    f.editorPosition().moveCaretUntracked(text.size() / 2);
    f.editorPanel->ensureCaretVisible();
    int caret = f.RichEdit1->textCursor().position();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(f.RichEdit1, Qt::Key_PageDown);
        QCoreApplication::processEvents();
        QVERIFY(f.RichEdit1->textCursor().position() > caret);
        QVERIFY(caretInView(f.RichEdit1));
        caret = f.RichEdit1->textCursor().position();
    }
}

// While the paragraphs above the view are measured, the paragraph at its top stays there.
void TestEditorView::viewStaysWhileTheRestIsMeasured()
{
    TestWindows w;
    TForm1& f = w.form1();
    const QString text = longText();
    setText(f, text);
    const QTextDocument* doc = f.RichEdit1->document();
    f.MnShowEdit->trigger();
    QCoreApplication::processEvents();
    f.editorPosition().moveCaretUntracked(int(doc->findBlockByNumber(2000).position()));
    f.editorPanel->ensureCaretVisible();
    QVERIFY(caretInView(f.RichEdit1));
    const int top = paragraphAtTop(f.RichEdit1);
    QVERIFY(top > 1900 && top <= 2000);

    // Measuring is done once the count needs nothing more.
    QTest::qWait(200);
    const int lines = f.editorPanel->lineCount();
    QTest::qWait(50);
    QCOMPARE(paragraphAtTop(f.RichEdit1), top);
    QVERIFY(caretInView(f.RichEdit1));
    QCOMPARE(lines, linesOfQtLayout(*doc));
}

// Typing and deleting line breaks in a long shown text keeps its screen lines those of Qt's
// layout, and the caret in view.
void TestEditorView::editsKeepTheLineCount()
{
    TestWindows w;
    TForm1& f = w.form1();
    setText(f, longText());
    const QTextDocument* doc = f.RichEdit1->document();
    f.MnShowEdit->trigger();
    QCoreApplication::processEvents();
    f.editorPosition().moveCaretUntracked(int(doc->findBlockByNumber(1500).position()) + 20);
    f.editorPanel->ensureCaretVisible();

    QTest::keyClick(f.RichEdit1, Qt::Key_Return);
    f.RichEdit1->insertPlainText(QStringLiteral("новые слова"));
    QCoreApplication::processEvents();
    QCOMPARE(doc->blockCount(), 3001);
    QVERIFY(caretInView(f.RichEdit1));
    QCOMPARE(f.editorPanel->lineCount(), linesOfQtLayout(*doc));

    QTextCursor cursor(f.RichEdit1->document());
    cursor.setPosition(int(doc->findBlockByNumber(10).position()));
    cursor.setPosition(int(doc->findBlockByNumber(20).position()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCoreApplication::processEvents();
    QCOMPARE(doc->blockCount(), 2991);
    QCOMPARE(f.editorPanel->lineCount(), linesOfQtLayout(*doc));
}

// A file loaded while the editor is shown replaces its text, and the new text, too, is laid out
// only where it is shown, not whole by Qt's layout while idle.
void TestEditorView::fileLoadedWhileShownLaysOutTheScreenOnly()
{
    TestWindows w;
    TForm1& f = w.form1();
    setText(f, QStringLiteral("прежний"));
    f.MnShowEdit->trigger();
    QCoreApplication::processEvents();
    const QString path = w.workDir() + QStringLiteral("/long.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(longText().toUtf8());
    file.close();

    w.dialogs.openAnswers.enqueue(path);
    f.MnLoadFromFile->trigger();
    QVERIFY(zl::test::waitForLoad(f));
    QTest::qWait(300); // time in which Qt's layout would go on laying the text out
    const QTextDocument* doc = f.RichEdit1->document();
    QVERIFY(!f.RichEdit1->isHidden());
    QCOMPARE(doc->blockCount(), 3000);
    QVERIFY2(laidOutParagraphs(*doc) < 50, qPrintable(QString::number(laidOutParagraphs(*doc))));
    QCOMPARE(paragraphAtTop(f.RichEdit1), 0);
    QCOMPARE(f.editorPanel->lineCount(), linesOfQtLayout(*doc));
}

QTEST_MAIN(TestEditorView)
#include "tst_editorview.moc"

// TForm1: the editor and its reading-position sync.
#include "Dialogs.h"
#include "ReadingEngine.h"
#include "ReadingSources.h"
#include "SafeSave.h"
#include "TForm1.h"
#include "TPanel.h"
#include "TTimer.h"
#include "TUpDown.h"
#include "TextFileLoader.h"
#include "WaitCursor.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

namespace zl {

namespace {

// The hidden editor is this wide, so that each of its lines is a whole paragraph.
constexpr int WideEditorWidth = 30000;

// Offset of the first character of paragraph `line`; beyond any offset when there is no such
// paragraph.
qint64 lineStart(const QTextDocument& doc, int line)
{
    if (line <= 0)
        return 0;
    const QTextBlock block = doc.findBlockByNumber(line);
    return block.isValid() ? block.position() : std::numeric_limits<qint64>::max();
}

// Where a caret stepped forward from `from` by `step` characters, at least once, stops: on the
// first offset at or after `target`, or at the end of the text, `end`, where it cannot advance.
qint64 stepForward(qint64 from, int step, qint64 target, qint64 end)
{
    const qint64 goal = std::min(target, end);
    const qint64 steps = std::max<qint64>(1, (goal - from + step - 1) / step);
    return std::min(from + steps * step, end);
}

} // namespace

// Editor ---------------------------------------------------------------------------------------

int TForm1::wideLineOf(int offset) const
{
    return std::max(0, RichEdit1->document()->findBlock(offset).blockNumber());
}

int TForm1::shownLineOf(int offset) const
{
    const QTextDocument* doc = RichEdit1->document();
    const QTextBlock at = doc->findBlock(offset);
    if (!at.isValid())
        return 0;
    // The editor lays out a long text in steps while idle; finish it up to the caret.
    doc->documentLayout()->blockBoundingRect(at);
    int line = 0;
    for (QTextBlock b = doc->begin(); b != at; b = b.next())
        line += b.layout()->lineCount();
    const QTextLine within = at.layout()->lineForTextPosition(offset - at.position());
    return line + (within.isValid() ? within.lineNumber() : 0);
}

int TForm1::caretLine() const
{
    const int caret = RichEdit1->textCursor().position();
    return RichEdit1->isHidden() ? wideLineOf(caret) : shownLineOf(caret);
}

int TForm1::editorLineCount() const
{
    const QTextDocument* doc = RichEdit1->document();
    if (RichEdit1->isHidden() || doc->isEmpty())
        return editorLines_->lineCount();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    return lines;
}

void TForm1::ShowEditorPanel()
{
    RichEdit1->setGeometry(RichEdit1->x(), 33, centralWidget()->width() - 3,
                           MainPanel->height() - 33);
    RichEdit1->show();
    RichEdit1->raise(); // over the display lines, which would take its clicks
    RichEdit1->setFocus();
    moveCaretUntracked(EditPos);
    RichEdit1->ensureCursorVisible();
    MnFulScreen->setEnabled(false);
    MnShowEdit->setVisible(false);
    MnHideEdit->setVisible(true);
}

void TForm1::MnShowEditClick()
{
    if (!RichEdit1->isHidden() || fullScreenVisible()) {
        ActHideEdit->trigger();
        return;
    }
    WaitCursor wait;
    ActBtStop->trigger();
    ClearDisplayLines();
    TrackSelection = false;
    ActLocateSelStart->trigger(); // still in the wide layout
    ShowEditorPanel();
}

void TForm1::ActHideEditExecute()
{
    if (fullScreenVisible())
        return;
    WaitCursor wait;
    RichEdit1->hide();
    RichEdit1->setGeometry(RichEdit1->x(), RichEdit1->y(), WideEditorWidth, RichEdit1->height());
    moveCaretUntracked(EditPos);
    if (EditorTracked) {
        ReadingState& s = Engine->state();
        s.CurLine = caretLine();
        if (const int lines = editorLineCount(); lines > 0)
            UpDown1->setPosition(int(qint64(s.CurLine) * 100 / lines));
    }
    if (!BtStart->isHidden())
        BtStart->setFocus();
    if (!BtStop->isHidden())
        BtStop->setFocus();
    MnShowEdit->setVisible(true);
    MnHideEdit->setVisible(false);
    MnFulScreen->setEnabled(true);
    for (int i = 1; i <= 9; ++i)
        MainLines[i]->clear();
}

// The caret goes to the percent's share of the text, then forward in steps of 100 and of 2
// characters to the first offset on line CurLine or later (or to the end of the text), then back
// by the buffered words and 50 more. Lines here are paragraphs, as CurLine counts them, so the
// offsets the steps stop at follow from the paragraph's start, without walking a long text.
void TForm1::ActLocateSelStartExecute()
{
    TrackSelection = false;
    const QTextDocument* doc = RichEdit1->document();
    ReadingState& s = Engine->state();
    const qint64 end = doc->characterCount() - 1;
    const qint64 target = lineStart(*doc, s.CurLine);
    qint64 caret = std::min(end * UpDown1->position() / 100, end);
    if (end - caret > 100)
        caret = stepForward(caret, 100, target, end) - 100;
    caret = stepForward(caret, 2, target, end);
    const qint64 backOff = qint64(s.ReadBuffer.size()) + 50;
    if (caret - backOff > 0)
        caret -= backOff;
    if (caret >= end) {
        ActGoToStart->trigger();
        return;
    }
    moveCaretUntracked(int(caret));
    s.CurLine = wideLineOf(int(caret));
    EditPos = int(caret);
    TrackSelection = true;
}

void TForm1::RichEdit1SelectionChange()
{
    if (!TrackSelection)
        return;
    EditorTracked = true;
    RestartStream();
    EditPos = RichEdit1->textCursor().selectionStart();
    ReadingState& s = Engine->state();
    s.CurLine = caretLine();
    const int lines = editorLineCount();
    UpDown1->setPosition(lines > 0 ? int(qint64(s.CurLine) * 100 / lines) : 0);
}

void TForm1::TEditOnTimer()
{
    TEditOn->setEnabled(false);
    WaitCursor wait;
    ActLocateSelStart->trigger();
    ShowEditorPanel();
}

void TForm1::ActSetFontExecute()
{
    WaitCursor wait;
    RestyleEditorKeeping(RichEdit1->textCursor().position());
}

void TForm1::MnEditFontClick()
{
    // The dialog starts from the first selected character, or the one at the caret.
    QTextCursor at(RichEdit1->document());
    const QTextCursor caret = RichEdit1->textCursor();
    at.setPosition(caret.hasSelection() ? caret.selectionStart() + 1 : caret.position());
    const QTextCharFormat format = at.charFormat();
    const FontChoice current{format.font().resolve(RichEdit1->document()->defaultFont()),
                             format.foreground().style() != Qt::NoBrush
                                 ? format.foreground().color()
                                 : RichEdit1->palette().color(QPalette::Text),
                             EditorFont.pitch};
    SuspendReading();
    if (const std::optional<FontChoice> chosen = services_.dialogs->chooseFont(this, current)) {
        // Kept as the editor's own font, which the settings record stores.
        EditorFont = *chosen;
        RichEdit1->setFont(chosen->font);
        WaitCursor wait;
        RestyleEditor();
    }
    ResumeReading();
}

void TForm1::MnEditColorClick()
{
    SuspendReading();
    if (const std::optional<QColor> chosen =
            services_.dialogs->chooseColor(this, RichEdit1->palette().color(QPalette::Base))) {
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Base, *chosen);
        RichEdit1->setPalette(p);
    }
    ResumeReading();
}

void TForm1::N24Click()
{
    if (RichEdit1->isHidden())
        return;
    RichEdit1->selectAll();
    // A new selection, even where the caret does not move.
    RichEdit1SelectionChange();
}

void TForm1::PumCopyClick()
{
    if (RichEdit1->isHidden())
        return;
    const QTextCursor cursor = RichEdit1->textCursor();
    if (cursor.hasSelection())
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
    Engine->state().ReadBuffer.clear();
}

void TForm1::PumCutClick()
{
    if (RichEdit1->isHidden())
        return;
    QTextCursor cursor = RichEdit1->textCursor();
    if (cursor.hasSelection()) {
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
        cursor.removeSelectedText();
        RichEdit1->setTextCursor(cursor);
    }
    Engine->state().ReadBuffer.clear();
}

void TForm1::PumPasteClick()
{
    if (!RichEdit1->isHidden()) {
        QString text = QGuiApplication::clipboard()->text();
        text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
        if (!text.isEmpty())
            RichEdit1->insertPlainText(text);
        Engine->state().ReadBuffer.clear();
        ReplaceTabs();
    }
    WaitCursor wait;
    RestyleEditor();
}

void TForm1::PopupMenu2Popup()
{
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    const bool selected = RichEdit1->textCursor().hasSelection();
    PumPaste->setEnabled(canPaste);
    PumCut->setEnabled(selected);
    PumCopy->setEnabled(selected);
    // The hidden twin keeps Shift+Insert only while pasting is possible.
    pum1->setEnabled(canPaste);
    pum1->setProperty("zlDisabled", !canPaste);
}

void TForm1::RestyleEditor()
{
    RestyleEditorKeeping(EditPos);
}

void TForm1::RestyleEditorKeeping(int caret)
{
    const bool shown = !RichEdit1->isHidden();
    if (shown) {
        Memo1->setGeometry(RichEdit1->geometry());
        QPalette p = Memo1->palette();
        p.setColor(QPalette::Base, RichEdit1->palette().color(QPalette::Base));
        Memo1->setPalette(p);
        Memo1->show();
        Memo1->raise();
    }
    TrackSelection = false;
    QTextCursor cursor(RichEdit1->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(EditorFont.font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(EditorFont.color);
    cursor.mergeCharFormat(format);
    moveCaretUntracked(caret);
    Memo1->hide();
}

} // namespace zl

// TForm1: the editor's commands and its reading-position sync; the editor itself is the
// EditorPanel.
#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "ui/EditorPanel.h"
#include "ui/TForm1.h"
#include "ui/TPanel.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <optional>

namespace zl {

void TForm1::ShowEditorPanel()
{
    editorPanel->showEditor();
    moveCaretUntracked(EditPos);
    editorPanel->ensureCaretVisible();
    MnFulScreen->setEnabled(false);
    MnShowEdit->setVisible(false);
    MnHideEdit->setVisible(true);
}

void TForm1::MnShowEditClick()
{
    if (editorPanel->editorShown() || fullScreenVisible()) {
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
    editorPanel->hideEditor();
    moveCaretUntracked(EditPos);
    if (EditorTracked) {
        ReadingState& s = Engine->state();
        s.CurLine = editorPanel->caretLine();
        if (const int lines = editorPanel->lineCount(); lines > 0)
            UpDown1->setPosition(ReadingSession::percentOf(s.CurLine, lines));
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

// The caret goes to the reading position, a little before the words not shown yet; at the end
// of the text reading starts again from the beginning.
void TForm1::ActLocateSelStartExecute()
{
    TrackSelection = false;
    ReadingState& s = Engine->state();
    const std::optional<int> caret =
        editorPanel->readingCaret(s.CurLine, UpDown1->position(), s.ReadBuffer.size());
    if (!caret) {
        ActGoToStart->trigger();
        return;
    }
    moveCaretUntracked(*caret);
    s.CurLine = editorPanel->wideLineOf(*caret);
    EditPos = *caret;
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
    s.CurLine = editorPanel->caretLine();
    const int lines = editorPanel->lineCount();
    UpDown1->setPosition(ReadingSession::percentOf(s.CurLine, lines));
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
    if (editorPanel->selectAll())
        RichEdit1SelectionChange(); // a new selection, even where the caret does not move
}

void TForm1::PumCopyClick()
{
    if (editorPanel->copySelection())
        Engine->state().ReadBuffer.clear();
}

void TForm1::PumCutClick()
{
    if (editorPanel->cutSelection())
        Engine->state().ReadBuffer.clear();
}

void TForm1::PumPasteClick()
{
    if (editorPanel->paste()) {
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
    TrackSelection = false;
    editorPanel->restyle(EditorFont, caret);
    TrackSelection = true;
}

} // namespace zl

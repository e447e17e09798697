// TForm1: the editor's commands; the editor is the EditorPanel, its caret and the reading
// position are kept in step by the EditorPosition.
#include "ui/EditorPanel.h"
#include "ui/TForm1.h"
#include "ui/TTimer.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

#include <optional>

namespace zl {

void TForm1::editorShown(bool shown)
{
    MnFulScreen->setEnabled(!shown);
    MnShowEdit->setVisible(!shown);
    MnHideEdit->setVisible(shown);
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
    position_->TrackSelection = false;
    ActLocateSelStart->trigger(); // still in the wide layout
    position_->showEditor();
    editorShown(true);
}

void TForm1::ActHideEditExecute()
{
    if (fullScreenVisible())
        return;
    WaitCursor wait;
    position_->hideEditor();
    (BtStop->isHidden() ? BtStart : BtStop)->setFocus();
    editorShown(false);
    readingPanel_->clearLines();
}

// At the end of the text reading starts again from the beginning.
void TForm1::ActLocateSelStartExecute()
{
    if (!position_->locate())
        ActGoToStart->trigger();
}

void TForm1::TEditOnTimer()
{
    TEditOn->setEnabled(false);
    WaitCursor wait;
    ActLocateSelStart->trigger();
    position_->showEditor();
    editorShown(true);
}

void TForm1::ActSetFontExecute()
{
    WaitCursor wait;
    position_->restyle(EditorFont, RichEdit1->textCursor().position());
}

void TForm1::MnEditFontClick()
{
    const FontChoice current = editorPanel->fontAtCaret(EditorFont.pitch);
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
    if (const auto chosen = services_.dialogs->chooseColor(this, editorPanel->background()))
        editorPanel->setBackground(*chosen);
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

} // namespace zl

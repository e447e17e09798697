// EditorCommands: the editor's commands.
#include "ui/commands/EditorCommands.h"

#include "session/ReadingSession.h"
#include "ui/commands/EditorPosition.h"
#include "ui/commands/TextCommands.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/ReadingDisplay.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/WaitCursor.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <optional>

namespace zl {

// Runs the editor that lies over the reading panel: showing, hiding, fonts, background and
// clipboard. Opening it stops the session, clears the display, has EditorPosition find the caret
// and only then shows the editor. Hiding returns the caret and reading line through EditorPosition
// and gives the focus to a run button. The menu items are switched in the same calls, so they
// agree with what is on screen.
EditorCommands::EditorCommands(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts)
{
}

void EditorCommands::itemsFollow(bool shown)
{
    parts_.fullScreenItem->setEnabled(!shown);
    parts_.showItem->setVisible(!shown);
    parts_.hideItem->setVisible(shown);
}

void EditorCommands::showEditor()
{
    parts_.position.showEditor();
    itemsFollow(true);
}

void EditorCommands::showOrHide()
{
    // With the full-screen window open this leads to hide(), which returns at once, so the command
    // then does nothing.
    if (parts_.panel.editorShown() || parts_.display.fullScreenVisible()) {
        hide();
        return;
    }
    WaitCursor wait;
    parts_.session.stop();
    parts_.display.clear();
    // Tracking is off while the caret is being placed. Both outcomes of locate() end in
    // moveCaretUntracked(), which turns it on again.
    parts_.position.TrackSelection = false;
    locate(); // still in the wide layout
    showEditor();
}

void EditorCommands::hide()
{
    if (parts_.display.fullScreenVisible())
        return;
    WaitCursor wait;
    parts_.position.hideEditor();
    (parts_.stopButton->isHidden() ? parts_.startButton : parts_.stopButton)->setFocus();
    itemsFollow(false);
    parts_.display.clearMain();
}

void EditorCommands::locate()
{
    if (!parts_.position.locate())
        parts_.position.readFromStart();
}

void EditorCommands::reopen(QTimer& timer)
{
    timer.stop();
    WaitCursor wait;
    locate();
    showEditor();
}

void EditorCommands::applyFont()
{
    WaitCursor wait;
    // Passes the live caret, whereas restyle() below uses the remembered EditPos. The two can
    // differ: ReadingCommands::positionToStart() moves the caret to 0 without touching EditPos.
    parts_.position.restyle(parts_.editorFont, parts_.panel.editor()->textCursor().position());
}

void EditorCommands::restyle()
{
    WaitCursor wait;
    parts_.position.restyle(parts_.editorFont);
}

void EditorCommands::chooseFont()
{
    const FontChoice current = parts_.panel.fontAtCaret(parts_.editorFont.pitch);
    if (const std::optional<FontChoice> chosen =
            parts_.dialogs.chooseFont(&parts_.window, current)) {
        // Kept as the editor's own font, which the settings record stores.
        parts_.editorFont = *chosen;
        // setFont() changes the widget's default font but does not override formatting already set
        // on characters, so restyle() has to follow.
        parts_.panel.editor()->setFont(chosen->font);
        restyle();
    }
}

void EditorCommands::chooseBackground()
{
    if (const std::optional<QColor> chosen =
            parts_.dialogs.chooseColor(&parts_.window, parts_.panel.background()))
        parts_.panel.setBackground(*chosen);
}

void EditorCommands::selectAll()
{
    if (parts_.panel.selectAll())
        parts_.position.caretMoved(); // a new selection, even where the caret does not move
}

void EditorCommands::copy()
{
    if (parts_.panel.copySelection())
        parts_.session.textChanged();
}

void EditorCommands::cut()
{
    if (parts_.panel.cutSelection())
        parts_.session.textChanged();
}

void EditorCommands::paste()
{
    if (parts_.panel.paste()) {
        parts_.session.textChanged();
        // Tabs that came with the pasted text are replaced before the whole text is restyled.
        parts_.texts.replaceTabs();
    }
    restyle();
}

void EditorCommands::updatePopup(QAction* paste, QAction* cut, QAction* copy,
                                 QAction* shiftInsert) const
{
    // Only text counts: a clipboard holding just an image gives an empty string and leaves pasting
    // disabled.
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    const bool selected = parts_.panel.editor()->textCursor().hasSelection();
    paste->setEnabled(canPaste);
    cut->setEnabled(selected);
    copy->setEnabled(selected);
    ContextMenus::setHiddenItemEnabled(shiftInsert, canPaste);
}

} // namespace zl

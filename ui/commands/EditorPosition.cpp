// EditorPosition: the reading position and the editor's caret kept in step.
#include "ui/commands/EditorPosition.h"

#include "session/ReadingSession.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/TUpDown.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace zl {

// Links the editor's caret, the session's reading line and the percent spinner. locate() carries
// the reading position to the caret, while caretMoved() and hideEditor() carry the caret back to
// the session. EditPos holds the offset from which showing and hiding set the caret again. Moves
// made by the program run inside untracked(), so caretMoved() ignores them.
EditorPosition::EditorPosition(EditorPanel& panel, ReadingSession& session, TUpDown& percent,
                               QObject* parent)
    : QObject(parent), panel_(panel), session_(session), percent_(percent)
{
}

void EditorPosition::moveCaretUntracked(int offset)
{
    untracked([&] {
        QTextEdit* editor = panel_.editor();
        QTextCursor cursor = editor->textCursor();
        // characterCount() includes the closing paragraph separator, so the last valid offset is
        // one less: "abc" counts 4 and allows 0 to 3, an empty text only 0.
        cursor.setPosition(std::clamp(offset, 0, editor->document()->characterCount() - 1));
        editor->setTextCursor(cursor);
    });
}

bool EditorPosition::locate()
{
    TrackSelection = false;
    const ReadingState& s = session_.state();
    const std::optional<int> caret =
        panel_.readingCaret(s.CurLine, percent_.position(), s.ReadBuffer.size());
    // Tracking stays off after a false result until the caller moves the caret, as readFromStart()
    // does.
    if (!caret)
        return false;
    moveCaretUntracked(*caret);
    session_.placeAt(panel_.wideLineOf(*caret));
    EditPos = *caret;
    return true;
}

void EditorPosition::caretMoved()
{
    if (!TrackSelection)
        return;
    EditorTracked = true;
    // The start of a selection counts, wherever the caret is: selecting 20 to 35 remembers 20.
    EditPos = panel_.editor()->textCursor().selectionStart();
    session_.caretChosen(panel_.caretLine());
    percent_.setPosition(
        ReadingSession::percentOf(session_.state().CurLine, panel_.lineCount()));
}

void EditorPosition::goToStart()
{
    moveCaretUntracked(0);
    EditPos = 0;
}

void EditorPosition::readFromStart()
{
    session_.goToStart();
    goToStart();
}

void EditorPosition::showEditor()
{
    panel_.showEditor();
    moveCaretUntracked(EditPos);
    // Comes last, since it scrolls to the caret just set.
    panel_.ensureCaretVisible();
}

void EditorPosition::hideEditor()
{
    panel_.hideEditor();
    moveCaretUntracked(EditPos);
    if (!EditorTracked)
        return;
    session_.placeAt(panel_.caretLine());
    // Without lines there is no share to work out, and the spinner keeps its value.
    if (const int lines = panel_.lineCount(); lines > 0)
        percent_.setPosition(ReadingSession::percentOf(session_.state().CurLine, lines));
}

void EditorPosition::restyle(const FontChoice& font, int caret)
{
    untracked([&] { panel_.restyle(font, caret); });
}

} // namespace zl

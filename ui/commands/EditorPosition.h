// EditorPosition: the reading position and the editor's caret kept in step: a caret the user
// moves becomes the reading position, and the reading position puts the caret where reading
// goes on.
#pragma once

#include "ui/widgets/Dialogs.h"

#include <QObject>

namespace zl {

class EditorPanel;
class ReadingSession;
class TUpDown;

class EditorPosition : public QObject {
    Q_OBJECT
public:
    // `percent` is the spinner that shows the share read; all three must outlive this.
    EditorPosition(EditorPanel& panel, ReadingSession& session, TUpDown& percent,
                   QObject* parent = nullptr);

    // The remembered caret offset of the editor.
    int EditPos = 0;
    // While true, a caret move of the editor becomes the reading position.
    bool TrackSelection = true;
    // A tracked caret move has happened; hiding the editor then takes the line from the caret.
    bool EditorTracked = false;

    // Runs `change` without taking its caret moves as a choice of the reading position.
    template <typename Change> void untracked(Change&& change)
    {
        TrackSelection = false;
        change();
        TrackSelection = true;
    }
    void moveCaretUntracked(int offset);

    // The caret goes to the reading position, a little before the words not shown yet, and
    // the reading line to the caret's paragraph; false at the end of the text, where reading
    // starts again from the beginning (the caller's to do).
    bool locate();
    // A caret moved by the user: the stream starts afresh at its line.
    void caretMoved();
    // The caret and the remembered offset back to the start of the text.
    void goToStart();
    // Reading, caret and remembered offset back to the start of the text.
    void readFromStart();
    // Shows the editor with the caret at the remembered offset, in view.
    void showEditor();
    // Hides the editor with the caret at the remembered offset; after a tracked move the
    // reading goes on from the caret's paragraph.
    void hideEditor();
    // Gives the whole text `font`, the caret at `caret`.
    void restyle(const FontChoice& font, int caret);
    void restyle(const FontChoice& font) { restyle(font, EditPos); }

private:
    EditorPanel& panel_;
    ReadingSession& session_;
    TUpDown& percent_;
};

} // namespace zl

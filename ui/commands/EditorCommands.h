// EditorCommands: the editor's commands: show and hide it over the reading panel, put its caret
// at the reading position, its font and background chosen in dialogs, restyling, and the
// clipboard items with their states.
#pragma once

#include <QObject>

class QAction;
class QTimer;
class QWidget;

namespace zl {

class Dialogs;
class EditorPanel;
class EditorPosition;
class ReadingDisplay;
class ReadingSession;
class TextCommands;
struct FontChoice;

class EditorCommands : public QObject {
public:
    // What the commands work on; everything must outlive them.
    struct Parts {
        EditorPanel& panel;
        EditorPosition& position;
        ReadingSession& session;
        ReadingDisplay& display;
        TextCommands& texts;
        Dialogs& dialogs;
        QWidget& window; // parents the dialogs
        // The font restyling gives the whole text, kept for the settings record.
        FontChoice& editorFont;
        // Menu items that follow whether the editor is shown.
        QAction* fullScreenItem;
        QAction* showItem;
        QAction* hideItem;
        // The run buttons; the one shown takes the focus when the editor hides.
        QWidget* startButton;
        QWidget* stopButton;
    };

    explicit EditorCommands(const Parts& parts, QObject* parent = nullptr);

    // Shows the editor with the caret at the reading position; hides it when it is shown or the
    // full-screen window is.
    void showOrHide();
    // Hides the editor, unless the full-screen window is shown; the reading goes on from the
    // caret's paragraph when the user moved the caret.
    void hide();
    // The caret to the reading position; at the end of the text, to the start.
    void locate();
    // Shows the editor again as the last session left it; `timer` fires once.
    void reopen(QTimer& timer);
    // Gives the whole text the editor font, the caret where it is.
    void applyFont();
    void chooseFont();
    void chooseBackground();
    // The clipboard items; a change of the text drops the words fetched and not yet shown.
    void selectAll();
    void copy();
    void cut();
    void paste();
    // Pasting needs text on the clipboard, cutting and copying a selection; `shiftInsert`, the
    // hidden twin of `paste`, keeps its key only while pasting is possible.
    void updatePopup(QAction* paste, QAction* cut, QAction* copy, QAction* shiftInsert) const;

private:
    void showEditor();
    void itemsFollow(bool shown);
    void restyle();

    Parts parts_;
};

} // namespace zl

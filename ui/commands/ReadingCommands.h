// ReadingCommands: the reading run's controls: the spinners of the position, the delay, the chunk
// length and the lines, going to the start of the text, and the options' menu items. Starting,
// stopping and the pause while the program is inactive are the program controller's.
#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace zl {

class EditorCommands;
class EditorPanel;
class EditorPosition;
class ReadingSession;
class TUpDown;
struct ReadingOptionsValue;

class ReadingCommands : public QObject {
public:
    // What the commands work on; everything must outlive them.
    struct Parts {
        ReadingSession& session;
        EditorPosition& position;
        EditorPanel& editor;
        ReadingOptionsValue& options;
        // The spinners of the position, the delay, the chunk length and the lines.
        TUpDown* percent;
        TUpDown* delay;
        TUpDown* length;
        TUpDown* lines;
        // A position click on a stopped run puts the editor's caret there.
        EditorCommands& editorCommands;
        // The options' menu items these set.
        QAction* reactOnSigns;
        QAction* pauseMenu;
        QList<QAction*> pauseModes;
    };

    explicit ReadingCommands(Parts parts, QObject* parent = nullptr);

    // The position spinner: an empty text stays at 0; a click moves the reading there.
    void positionEdited();
    void positionClicked();
    void delayChanged();
    void lengthChanged();
    // The spinners' panels set their defaults; the position's goes to the start of the text.
    void positionToStart();
    void defaultDelay();
    void defaultLength();
    void oneLine();
    // Reading, caret and remembered caret back to the start of the text.
    void goToStart();
    void toggleReactOnSigns();
    // Checks `mode` alone among the pause items.
    void setPauseMode(QAction* mode);
    // The pause items mean something only while punctuation is heeded.
    void updateSettingsMenu();

private:
    Parts parts_;
};

} // namespace zl

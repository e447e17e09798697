// ReadingCommands: the reading run's commands and controls: start and stop, the spinners of the
// position, the delay, the chunk length and the lines, going to the start of the text, the
// options' menu items, and the pause while the program is not active.
#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;

namespace zl {

class EditorCommands;
class EditorPanel;
class EditorPosition;
class ReadingDisplay;
class ReadingSession;
class TTimer;
class TextCommands;
class TUpDown;
struct ReadingOptionsValue;

class ReadingCommands : public QObject {
public:
    // What the commands work on; everything must outlive them.
    struct Parts {
        ReadingSession& session;
        EditorPosition& position;
        EditorPanel& editor;
        ReadingDisplay& display;
        ReadingOptionsValue& options;
        // The spinners of the position, the delay, the chunk length and the lines.
        TUpDown* percent;
        TUpDown* delay;
        TUpDown* length;
        TUpDown* lines;
        // Its Tag turns 1 with the first run.
        TTimer* workTimer;
        // The commands a start and a position click run: asking for a file, hiding the
        // editor, putting its caret at the reading position.
        TextCommands& texts;
        EditorCommands& editorCommands;
        // The options' menu items these set.
        QAction* reactOnSigns;
        QAction* pauseMenu;
        QAction* reactOnFocus;
        QList<QAction*> pauseModes;
        // An about box or help window is open, which keeps the reading paused.
        std::function<bool()> dialogOpen;
    };

    explicit ReadingCommands(Parts parts, QObject* parent = nullptr);

    // Starts a run; with an empty editor, asks for a file first.
    void start();
    // Stops a run and empties the display lines.
    void stopAndClear();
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
    // With "pause on losing activity" the run pauses while the program is inactive.
    void programActivated();
    void programDeactivated();

private:
    Parts parts_;
};

} // namespace zl

// ProgramController: the program's reading rules without widgets. It owns the reading session,
// the music's control, the order of the text loads and the trainer, takes the windows' intents (start, stop, the run toggled
// by a key or a click, the program losing and regaining activity, the shut-down, the session
// restored at start) and asks the text's view for what only the windows can do.
#pragma once

#include "controller/LoadSequence.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace zl {

class Clock;
class LineSource;
class MusicControl;
class MusicPlayer;
class ReadingOptions;
class ReadingSession;
class TrainingController;
class TSettingsRec;

class ProgramController : public QObject {
    Q_OBJECT
public:
    // What the rules need of the editor and its text; the main window implements it.
    class TextView {
    public:
        virtual ~TextView() = default;
        // The text holds nothing but blanks and line breaks.
        virtual bool textBlank() const = 0;
        // A file is being read into the editor; no run starts until it is in.
        virtual bool textLoading() const = 0;
        virtual bool editorShown() const = 0;
        // Asks for a file to read and loads it; a run starts once it is loaded.
        virtual void loadFileAndStart() = 0;
        // Hides the editor; reading goes on from its caret once the user has chosen a place.
        virtual void hideEditor() = 0;
        // Puts the editor's caret at the reading position.
        virtual void locateCaret() = 0;
        // Caret moves stop choosing where reading goes, until the user moves the caret.
        virtual void stopTrackingCaret() = 0;
    };

    struct Parts {
        // They must outlive the controller; the player may be null (no music).
        const LineSource& lines;
        const ReadingOptions& options;
        const Clock& clock;
        QTimer& tickTimer;
        MusicPlayer* player;
        // The journal and the trainer's options live here.
        QString stateFolder;
        TextView& view;
    };

    explicit ProgramController(const Parts& parts, QObject* parent = nullptr);
    ~ProgramController() override;

    ReadingSession& session() const { return *session_; }
    MusicControl& music() const { return *music_; }
    TrainingController& training() const { return *training_; }
    // The order of the text loads.
    LoadSequence& loads() { return loads_; }

    // What a stop does to the chunks on screen.
    enum class Lines { Keep, Clear };

    // Starts a run; a blank text asks for a file first, and the run then starts once it is read.
    // Nothing starts while a file is being read.
    void start();
    void stop(Lines lines = Lines::Keep);
    // A run stops; otherwise one starts (a key or a click on the reading lines).
    void toggleRun(Lines onStop = Lines::Keep);
    // The program lost or regained activity; with `pauseOnFocusLoss` the run pauses meanwhile,
    // and stays paused while a box that pauses reading (about, help) is open.
    void programDeactivated(bool pauseOnFocusLoss);
    void programActivated(bool pauseOnFocusLoss, bool pausingBoxOpen);

    // What the settings record keeps of a session at its end.
    struct Closing {
        bool editorOn;
        bool reading;
        bool musicOn;
    };
    // The shut-down: the music ends (its marker keeps whether it was on), a shown editor is
    // hidden so the position follows its caret, a hidden one gets its caret at the reading
    // position, and the trainer keeps a run still going.
    Closing close();

    // What the saved session asks for at start; nothing unless the program remembers sessions
    // (`remember`, the option «Запоминать все»).
    struct Restore {
        bool readText;     // the saved text is read at once (a run starts in it)
        bool fullScreen;   // the full-screen window shows instead of the main one
        bool start;        // a run starts
        bool reopenEditor; // the editor opens again, on the saved text
        bool restoreMusic; // the music plays again (its file is still there)
    };
    static Restore restorePlan(const TSettingsRec& saved, bool remember);

Q_SIGNALS:
    // A run is about to start (the work clock counts from the program's first run).
    void runStarting();
    // A stop asked for the display lines to be emptied.
    void linesCleared();

private:
    TextView& view_;
    LoadSequence loads_;
    std::unique_ptr<ReadingSession> session_;
    MusicControl* music_;
    TrainingController* training_;
};

} // namespace zl

// ProgramController: the program's reading rules without widgets.
#include "controller/ProgramController.h"

#include "controller/TrainingController.h"
#include "session/MusicControl.h"
#include "session/ReadingSession.h"
#include "settings/TSettingsRec.h"

namespace zl {

ProgramController::ProgramController(const Parts& parts, QObject* parent)
    : QObject(parent), view_(parts.view),
      session_(std::make_unique<ReadingSession>(parts.lines, parts.options, parts.clock,
                                                parts.tickTimer)),
      music_(new MusicControl(parts.player, this)),
      training_(new TrainingController(*session_, parts.stateFolder, this))
{
}

// The trainer goes first: it reads the session as it ends.
ProgramController::~ProgramController()
{
    // As a child of this object the trainer would otherwise be deleted in ~QObject, after the
    // session_ member it refers to is already gone.
    delete training_;
}

void ProgramController::start()
{
    if (view_.textLoading())
        return;
    if (view_.textBlank())
        view_.loadFileAndStart();
    // Checked again because the request for a file may leave the text blank; this call then starts
    // nothing, and a run has to come from the load.
    if (view_.textBlank())
        return;
    Q_EMIT runStarting();
    if (view_.editorShown())
        view_.hideEditor();
    // Comes after hideEditor(), which still takes the reading place from a caret the user moved;
    // from here on caret moves no longer choose it.
    view_.stopTrackingCaret();
    session_->start();
}

void ProgramController::stop(Lines lines)
{
    session_->stop();
    if (lines == Lines::Clear)
        Q_EMIT linesCleared();
}

void ProgramController::toggleRun(Lines onStop)
{
    if (session_->running())
        stop(onStop);
    else
        start();
}

void ProgramController::programDeactivated(bool pauseOnFocusLoss)
{
    if (pauseOnFocusLoss)
        session_->suspend();
}

void ProgramController::programActivated(bool pauseOnFocusLoss, bool pausingBoxOpen)
{
    // With such a box open the session stays suspended, and nothing in this call resumes it later.
    if (pauseOnFocusLoss && !pausingBoxOpen)
        session_->resume();
}

ProgramController::Closing ProgramController::close()
{
    music_->shutDown();
    // Read before hideEditor() changes it, so the result tells how the editor stood when the
    // shut-down began.
    const bool editorOn = view_.editorShown();
    if (editorOn)
        view_.hideEditor();
    else
        view_.locateCaret();
    training_->closing();
    return {editorOn, session_->running(), music_->musicOn()};
}

ProgramController::Restore ProgramController::restorePlan(const TSettingsRec& saved,
                                                          bool remember)
{
    if (!remember)
        return {false, false, false, false, false};
    // Reading() sets both readText and start, so a saved run brings its text back along with it.
    return {.readText = saved.Reading(),
            .fullScreen = saved.FullScreen(),
            .start = saved.Reading(),
            .reopenEditor = saved.EditorOn(),
            .restoreMusic = MusicControl::restoreWanted(saved.MusicOn(), saved.MusicFile(), true)};
}

} // namespace zl

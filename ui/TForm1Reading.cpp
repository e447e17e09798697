// TForm1: the reading cycle, the reading controls and the statistics.
#include "engine/DelayStep.h"
#include "ui/TForm1.h"
#include "ui/TForm3.h"
#include "ui/TForm4.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QTextEdit>

namespace zl {

// Reading cycle --------------------------------------------------------------------------------

void TForm1::BtStartClick()
{
    // The load may still be under way when the trigger returns. The second test then leaves, and
    // finishLoad calls this method again once the text is there.
    if (editorIsBlank())
        ActLoadFromFile->trigger();
    if (editorIsBlank())
        return;
    timer1->Tag = 1;
    if (!RichEdit1->isHidden())
        ActHideEdit->trigger();
    position_->TrackSelection = false;
    session_->start();
}

void TForm1::BtStopClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
}

// Reading controls -----------------------------------------------------------------------------

void TForm1::Edit1Change()
{
    if (editorIsBlank())
        UpDown1->setPosition(0);
}

void TForm1::UpDown1Click()
{
    session_->seekPercent(UpDown1->position());
    // While stopped, the position is located through the editor; where that fails, at the end of
    // the text, reading goes back to the start.
    if (!running())
        ActLocateSelStart->trigger();
}

void TForm1::Edit2Change()
{
    const int delay = UpDown2->position();
    // The step depends on the delay itself, so it is worked out anew after each change for the
    // next click on the spinner.
    UpDown2->setIncrement(delayStep(delay));
    session_->setDelay(delay);
    ActBeginToCount->trigger();
}

void TForm1::Edit3Change()
{
    Options.ChunkLength = UpDown3->position();
    ActBeginToCount->trigger();
}

void TForm1::Panel7DblClick()
{
    session_->seekLine(0);
    UpDown1->setPosition(0);
    // Moved untracked, so that the caret's jump is not taken for the user's choice of a reading
    // position.
    position_->moveCaretUntracked(0);
}

void TForm1::Panel8DblClick()
{
    UpDown2->setPosition(150);
}

void TForm1::Panel9DblClick()
{
    UpDown3->setPosition(10);
}

void TForm1::Panel10DblClick()
{
    UpDown4->setPosition(1);
    // The session holds its own count, which can be lower than the spinner's, so both are set.
    session_->setLineCount(1);
}

void TForm1::ActGoToStartExecute()
{
    // The session and the caret each hold a position; resetting only one would leave them apart.
    session_->goToStart();
    position_->goToStart();
}

void TForm1::MnReactOnSignsClick()
{
    toggle(MnReactOnSigns);
    ActBeginToCount->trigger();
}

void TForm1::setPauseMode(QAction* mode)
{
    // Checking one item and unchecking the other three makes the four modes exclusive.
    for (QAction* item : {MnShortPause, MnLongPause, MnSmartPause, MnWithoutPause})
        item->setChecked(item == mode);
    ActBeginToCount->trigger();
}

void TForm1::N22Click()
{
    MnPause->setEnabled(MnReactOnSigns->isChecked());
}

void TForm1::ApplicationEvents1Deactivate()
{
    if (MnReactOnFocus->isChecked())
        session_->suspend();
}

void TForm1::ApplicationEvents1Activate()
{
    // Closing or switching between windows can activate the program while Form3 or Form4 is still
    // open; reading must not go on behind them.
    if (MnReactOnFocus->isChecked() && !secondaryWindowOpen())
        session_->resume();
}

bool TForm1::secondaryWindowOpen() const
{
    // Both pointers are tested first, as these windows are created only when their commands run.
    return (Form3 && Form3->isVisible()) || (Form4 && Form4->isVisible());
}

// Statistics -----------------------------------------------------------------------------------

void TForm1::MnShowTimeAndSpeedClick()
{
    statusStrip_->toggleTimeAndSpeed();
    centralWidget()->layout()->activate(); // the reading panel takes the strip's height now
    ActCheckLines->trigger();
    LayoutMainLines();
}

} // namespace zl

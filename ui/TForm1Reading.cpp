// TForm1: the reading cycle, the reading controls and the statistics.
#include "Clock.h"
#include "DelayStep.h"
#include "ReadingEngine.h"
#include "ReadingSources.h"
#include "ReadingStats.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TPanel.h"
#include "TTimer.h"
#include "TUpDown.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

namespace zl {

namespace {

// True when the text holds nothing but characters with codes 0 to 32.
bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

bool TForm1::editorIsBlank() const
{
    for (QTextBlock b = RichEdit1->document()->begin(); b.isValid(); b = b.next()) {
        if (!isBlank(b.text()))
            return false;
    }
    return true;
}

bool TForm1::running() const
{
    return !BtStop->isHidden();
}

void TForm1::setReadingTimers(bool on)
{
    if (on && !t1->isActive())
        restartTickGrid();
    t1->setEnabled(on);
    T2->setEnabled(on);
}

void TForm1::restartTickGrid()
{
    if (tickDelay_ > 0) {
        t1->setInterval(tickDelay_);
        tickDelay_ = 0;
    }
    tickGridStart_ = services_.clock->nowMs();
    ticksOnGrid_ = 0;
}

// A late timer runs its next interval from the late tick, so ticks late by more than a delay
// would shift all later ones. Instead the tick takes the slot it falls in, the slots it missed
// are only counted (never made up by a burst of chunks), and the timer waits for the next slot.
qint64 TForm1::advanceTickGrid()
{
    const qint64 now = services_.clock->nowMs();
    if (tickDelay_ > 0) {
        // The shortened wait has ended on a slot; the delay runs from here again.
        t1->setInterval(tickDelay_);
        tickDelay_ = 0;
    }
    const int delay = t1->interval();
    if (delay <= 0)
        return 0;
    const qint64 due = tickGridStart_ + (ticksOnGrid_ + 1) * delay;
    const qint64 missed = std::max<qint64>(0, (now - due) / delay);
    ticksOnGrid_ += 1 + missed;
    if (missed > 0 && t1->isActive()) {
        tickDelay_ = delay;
        t1->start(int(tickGridStart_ + (ticksOnGrid_ + 1) * delay - now));
    }
    return missed;
}

void TForm1::SuspendReading()
{
    setReadingTimers(false);
}

void TForm1::ResumeReading()
{
    if (!running())
        return;
    setReadingTimers(true);
    ActBeginToCount->trigger();
}

// Reading cycle --------------------------------------------------------------------------------

void TForm1::BtStartClick()
{
    if (editorIsBlank())
        ActLoadFromFile->trigger();
    if (editorIsBlank())
        return;
    timer1->Tag = 1;
    if (!RichEdit1->isHidden())
        ActHideEdit->trigger();
    ReadingState& s = Engine->state();
    s.StreamDone = false;
    s.EndOfText = false;
    TrackSelection = false;
    setReadingTimers(true);
    BtStop->show();
    BtStart->hide();
    ReadStart = services_.clock->nowMs();
    ActBeginToCount->trigger();
    BtStop->setFocus();
}

void TForm1::ActBtStopExecute()
{
    if (!running())
        return;
    setReadingTimers(false);
    BtStart->show();
    BtStop->hide();
    ReadTotal += services_.clock->nowMs() - ReadStart;
    BtStart->setFocus();
}

void TForm1::BtStopClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
}

void TForm1::T1Timer()
{
    ReadingState& s = Engine->state();
    // Missed slots count against the pause of the chunk on screen, so every chunk still ends
    // on its slot; then the tick does the work of its own slot.
    if (const qint64 missed = advanceTickGrid(); missed > 0)
        s.PauseTicks = int(std::max<qint64>(0, s.PauseTicks - missed));
    if (s.EndOfText) {
        ActBtStop->trigger();
        ClearDisplayLines();
        UpDown1->setPosition(0);
        Edit1->setText(QStringLiteral("0"));
        return;
    }
    if (s.PauseTicks > 0) {
        --s.PauseTicks;
        return;
    }
    for (int i = 1; i <= LineCount; ++i) {
        if (isVisible())
            MainLines[i]->setText(Engine->NextChunk());
        else if (fullScreenVisible())
            Form2->FullLines[i]->setText(Engine->NextChunk());
    }
    if (const int lines = editorLines_->lineCount(); lines > 0)
        UpDown1->setPosition(int(qint64(s.CurLine) * 100 / lines));
}

void TForm1::MainPanelDblClick()
{
    if (running())
        ActBtStop->trigger();
    else
        ActBtStart->trigger();
}

// Reading controls -----------------------------------------------------------------------------

void TForm1::Edit1Change()
{
    if (editorIsBlank())
        UpDown1->setPosition(0);
}

void TForm1::UpDown1Click()
{
    setReadingTimers(false);
    Engine->state().CurLine = int(qint64(editorLines_->lineCount()) * UpDown1->position() / 100);
    RestartStream();
    if (!running())
        ActLocateSelStart->trigger();
    else
        setReadingTimers(true);
}

void TForm1::Edit2Change()
{
    const int delay = UpDown2->position();
    UpDown2->setIncrement(delayStep(delay));
    tickDelay_ = 0;
    t1->setInterval(delay);
    if (t1->isActive())
        restartTickGrid(); // a running timer starts its new interval now
    ActBeginToCount->trigger();
}

void TForm1::Edit3Change()
{
    ActBeginToCount->trigger();
}

void TForm1::Panel7DblClick()
{
    setReadingTimers(false);
    RestartStream();
    UpDown1->setPosition(0);
    Engine->state().CurLine = 0;
    moveCaretUntracked(0);
    if (running())
        setReadingTimers(true);
}

void TForm1::RestartStream()
{
    // The words still buffered belong to the old place; the stream goes on from CurLine, also
    // when the pass over the text had already fetched its last line.
    Engine->state().ReadBuffer.clear();
    Engine->state().StreamDone = false;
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
    LineCount = 1;
}

void TForm1::ActGoToStartExecute()
{
    RestartStream();
    UpDown1->setPosition(0);
    Engine->state().CurLine = 0;
    moveCaretUntracked(0);
    EditPos = 0;
}

void TForm1::moveCaretUntracked(int offset)
{
    TrackSelection = false;
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.setPosition(std::clamp(offset, 0, RichEdit1->document()->characterCount() - 1));
    RichEdit1->setTextCursor(cursor);
    TrackSelection = true;
}

void TForm1::MnReactOnSignsClick()
{
    MnReactOnSigns->setChecked(!MnReactOnSigns->isChecked());
    ActBeginToCount->trigger();
}

void TForm1::setPauseMode(QAction* mode)
{
    for (QAction* item : {MnShortPause, MnLongPause, MnSmartPause, MnWithoutPause})
        item->setChecked(item == mode);
    ActBeginToCount->trigger();
}

void TForm1::MnWithoutPauseClick()
{
    setPauseMode(MnWithoutPause);
}

void TForm1::MnShortPauseClick()
{
    setPauseMode(MnShortPause);
}

void TForm1::MnLongPauseClick()
{
    setPauseMode(MnLongPause);
}

void TForm1::MnSmartPauseClick()
{
    setPauseMode(MnSmartPause);
}

void TForm1::MnDelMinClick()
{
    MnDelMin->setChecked(!MnDelMin->isChecked());
}

void TForm1::MnReadNonStopClick()
{
    MnReadNonStop->setChecked(!MnReadNonStop->isChecked());
}

void TForm1::MnReactOnFocusClick()
{
    MnReactOnFocus->setChecked(!MnReactOnFocus->isChecked());
}

void TForm1::N22Click()
{
    MnPause->setEnabled(MnReactOnSigns->isChecked());
}

void TForm1::PumTumesClick()
{
    PumDelMin->setChecked(MnDelMin->isChecked());
    PumReadNonStop->setChecked(MnReadNonStop->isChecked());
    PumReactOnFocus->setChecked(MnReactOnFocus->isChecked());
    PumReactOnSigns->setChecked(MnReactOnSigns->isChecked());
}

void TForm1::PumPauseClick()
{
    PumWithoutPause->setChecked(MnWithoutPause->isChecked());
    PumShortPause->setChecked(MnShortPause->isChecked());
    PumLongPause->setChecked(MnLongPause->isChecked());
    PumSmartPause->setChecked(MnSmartPause->isChecked());
}

void TForm1::ApplicationEvents1Deactivate()
{
    if (MnReactOnFocus->isChecked())
        setReadingTimers(false);
}

void TForm1::ApplicationEvents1Activate()
{
    if (MnReactOnFocus->isChecked() && running() && !secondaryWindowOpen()) {
        setReadingTimers(true);
        ActBeginToCount->trigger();
    }
}

bool TForm1::secondaryWindowOpen() const
{
    return (Form3 && Form3->isVisible()) || (Form4 && Form4->isVisible());
}

// Statistics -----------------------------------------------------------------------------------

void TForm1::ActBeginToCountExecute()
{
    CountStart = services_.clock->nowMs();
    Engine->state().WordCount = 0;
    Engine->state().CharCount = 0;
    PnWords1->setCaption(QString());
    PnSigns1->setCaption(QString());
    T2->Tag = -6;
}

void TForm1::T2Timer()
{
    const qint64 now = services_.clock->nowMs();
    if (timer1->Tag == 1)
        PnReading->setCaption(timeText(now + ReadTotal - ReadStart));
    if (++T2->Tag == 4)
        T2->Tag = 0;
    if (T2->Tag != 3)
        return;
    const ReadingState& s = Engine->state();
    const SpeedFigures speed =
        speedFigures(s.WordCount, s.CharCount, TimeToSeconds(now - CountStart));
    if (speed.charsPerMinute != 0) {
        PnWords1->setCaption(QString::number(speed.wordsPerMinute));
        PnSigns1->setCaption(QString::number(speed.charsPerMinute));
    }
}

void TForm1::Timer1Timer()
{
    PnWork->setCaption(timeText(services_.clock->nowMs() - WorkStart));
}

void TForm1::PnWorkDblClick()
{
    WorkStart = services_.clock->nowMs();
}

void TForm1::PnReadingDblClick()
{
    PnReading->setCaption(QStringLiteral("0:00:00"));
    ReadTotal = 0;
    ReadStart = services_.clock->nowMs();
}

void TForm1::MnShowTimeAndSpeedClick()
{
    MnShowTimeAndSpeed->setChecked(!MnShowTimeAndSpeed->isChecked());
    PnTimeAndSpeed->setVisible(MnShowTimeAndSpeed->isChecked());
    centralWidget()->layout()->activate(); // the reading panel takes the strip's height now
    ActCheckLines->trigger();
    LayoutMainLines();
}

void TForm1::MnShowSpeedInSignsClick()
{
    MnShowSpeedInSigns->setChecked(true);
    MnShowSpeedInWords->setChecked(false);
    PnSigns->show();
    PnWords->hide();
}

void TForm1::MnShowSpeedInWordsClick()
{
    MnShowSpeedInWords->setChecked(true);
    MnShowSpeedInSigns->setChecked(false);
    PnSigns->hide();
    PnWords->show();
}

void TForm1::MnShowTimeOfReadingClick()
{
    MnShowTimeOfReading->setChecked(true);
    MnShowTimeOfWork->setChecked(false);
    PnReading->show();
    PnWork->hide();
}

void TForm1::MnShowTimeOfWorkClick()
{
    MnShowTimeOfWork->setChecked(true);
    MnShowTimeOfReading->setChecked(false);
    PnReading->hide();
    PnWork->show();
}

void TForm1::PopupMenu3Popup()
{
    PumShowTimeOfReading->setChecked(MnShowTimeOfReading->isChecked());
    PumShowTimeOfWork->setChecked(MnShowTimeOfWork->isChecked());
    PumShowTimeAndSpeed->setChecked(MnShowTimeAndSpeed->isChecked());
    PumShowSpeedInSigns->setChecked(MnShowSpeedInSigns->isChecked());
    PumShowSpeedInWords->setChecked(MnShowSpeedInWords->isChecked());
}

} // namespace zl

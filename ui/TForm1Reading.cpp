// TForm1: the reading cycle, the reading controls and the statistics.
#include "engine/DelayStep.h"
#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "ui/ReadingPanel.h"
#include "ui/ReadingSources.h"
#include "ui/StatusStrip.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/TForm4.h"
#include "ui/TPanel.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"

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
    return session_->running();
}

void TForm1::connectSession()
{
    ReadingSession* s = session_.get();
    Engine = &s->engine();
    s->setDisplayCheck([this] { return isVisible() || fullScreenVisible(); });
    connect(s, &ReadingSession::chunksReady, this, &TForm1::showChunks);
    connect(s, &ReadingSession::percentChanged, UpDown1, &TUpDown::setPosition);
    connect(s, &ReadingSession::tickingChanged, T2, &TTimer::setEnabled);
    connect(s, &ReadingSession::runningChanged, this, [this](bool on) {
        BtStop->setVisible(on);
        BtStart->setVisible(!on);
        (on ? BtStop : BtStart)->setFocus();
    });
    connect(s, &ReadingSession::endOfText, this, [this] {
        ClearDisplayLines();
        UpDown1->setPosition(0);
        Edit1->setText(QStringLiteral("0"));
    });
    statusStrip_->attach(*s, *T2, *timer1);
}

void TForm1::showChunks(const QStringList& chunks)
{
    if (isVisible())
        readingPanel_->showChunks(chunks);
    else if (fullScreenVisible())
        Form2->readingPanel()->showChunks(chunks);
}

void TForm1::SuspendReading()
{
    session_->suspend();
}

void TForm1::ResumeReading()
{
    session_->resume();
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
    TrackSelection = false;
    session_->start();
}

void TForm1::ActBtStopExecute()
{
    session_->stop();
}

void TForm1::BtStopClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
}

void TForm1::T1Timer()
{
    session_->tick();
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
    session_->seekPercent(UpDown1->position());
    if (!running())
        ActLocateSelStart->trigger();
}

void TForm1::Edit2Change()
{
    const int delay = UpDown2->position();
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
    moveCaretUntracked(0);
}

void TForm1::RestartStream()
{
    session_->restartStream();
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
    session_->setLineCount(1);
}

void TForm1::ActGoToStartExecute()
{
    session_->goToStart();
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
    mirrorOptionsToPopup();
}

void TForm1::PumPauseClick()
{
    mirrorOptionsToPopup();
}

void TForm1::ApplicationEvents1Deactivate()
{
    if (MnReactOnFocus->isChecked())
        session_->suspend();
}

void TForm1::ApplicationEvents1Activate()
{
    if (MnReactOnFocus->isChecked() && !secondaryWindowOpen())
        session_->resume();
}

bool TForm1::secondaryWindowOpen() const
{
    return (Form3 && Form3->isVisible()) || (Form4 && Form4->isVisible());
}

// Statistics -----------------------------------------------------------------------------------

void TForm1::ActBeginToCountExecute()
{
    session_->resetCounters();
}

void TForm1::T2Timer()
{
    statusStrip_->speedTick();
}

void TForm1::Timer1Timer()
{
    statusStrip_->workTick();
}

void TForm1::PnWorkDblClick()
{
    statusStrip_->resetWorkTime();
}

void TForm1::PnReadingDblClick()
{
    statusStrip_->resetReadingTime();
}

void TForm1::MnShowTimeAndSpeedClick()
{
    statusStrip_->toggleTimeAndSpeed();
    centralWidget()->layout()->activate(); // the reading panel takes the strip's height now
    ActCheckLines->trigger();
    LayoutMainLines();
}

void TForm1::MnShowSpeedInSignsClick()
{
    statusStrip_->showSpeedInSigns();
}

void TForm1::MnShowSpeedInWordsClick()
{
    statusStrip_->showSpeedInWords();
}

void TForm1::MnShowTimeOfReadingClick()
{
    statusStrip_->showTimeOfReading();
}

void TForm1::MnShowTimeOfWorkClick()
{
    statusStrip_->showTimeOfWork();
}

void TForm1::PopupMenu3Popup()
{
    statusStrip_->mirrorToPopup();
}

} // namespace zl

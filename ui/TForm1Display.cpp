// TForm1: display lines, their layout, the fit measurement and the reading font and background.
#include "session/ReadingSession.h"
#include "ui/Dialogs.h"
#include "ui/ReadingPanel.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TPanel.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"

#include <QAction>
#include <QTextEdit>

namespace zl {

// The sample whose first wrapped line tells how many characters fit on a display line.
const QString TForm1::FitSample =
    QStringLiteral("0g2345678900g2345678900g2345678900g2345678900g234567890");

void TForm1::CreateDisplayLines()
{
    readingPanel_->createLines(PopupMenu1, FitSample);
    MainLines = readingPanel_->lines();
    connect(readingPanel_, &ReadingPanel::lineDoubleClicked, this, &TForm1::MainPanelDblClick);
}

void TForm1::ClearDisplayLines()
{
    readingPanel_->clearLines();
    if (Form2)
        Form2->readingPanel()->clearLines();
}

void TForm1::LayoutMainLines()
{
    readingPanel_->layoutLines(session_->lineCount(), 6);
}

void TForm1::ActCheckLinesExecute()
{
    session_->setWantedLines(UpDown4->position());
    if (!readingPanel_->hasLines())
        return; // the spinner is set while the window is being built
    const int count = session_->fitLines(UpDown4->position(), MainPanel->height() - 33,
                                         readingPanel_->lineHeight());
    readingPanel_->clearLines(count + 1);
    if (Form2)
        Form2->readingPanel()->clearLines(count + 1);
    LayoutMainLines();
    ActBeginToCount->trigger();
}

void TForm1::FormResize()
{
    if (!readingPanel_->hasLines())
        return;
    RichEdit1->setGeometry(RichEdit1->x(), 33,
                           !RichEdit1->isHidden() ? centralWidget()->width() - 3
                                                  : RichEdit1->width(),
                           MainPanel->height() - 33);
    readingPanel_->fitLineWidths();
    LayoutMainLines();
    actmaxlength1->trigger();
    ActCheckLines->trigger();
    TMaxLength->setEnabled(true);
}

void TForm1::actmaxlength1Execute()
{
    TMaxLength->setEnabled(true);
}

void TForm1::ActMaxLength2Execute()
{
    if (Form2)
        Form2->Timer1->setEnabled(true);
}

void TForm1::TMaxLengthTimer()
{
    const QLabel* measure = readingPanel_->measureLabel();
    reTest->clear();
    reTest->setFont(measure->font());
    reTest->setPlainText(measure->text());
    if (isVisible())
        session_->setMaxFit(readingPanel_->charsThatFit(centralWidget()->width()));
    TMaxLength->setEnabled(false);
    ActBeginToCount->trigger();
}

void TForm1::N13Click()
{
    const FontChoice current{MainPanel->font(), readingPanel_->textColor(), ReadingFontPitch};
    SuspendReading();
    if (const auto chosen = services_.dialogs->chooseFont(this, current)) {
        setReadingFont(chosen->font, chosen->color);
        ReadingFontPitch = chosen->pitch;
        LayoutMainLines();
        if (Form2)
            Form2->LayoutFullLines();
        if (isVisible())
            actmaxlength1->trigger();
        if (fullScreenVisible())
            ActMaxLength2->trigger();
        if (isVisible())
            ActCheckLines->trigger();
    }
    ResumeReading();
}

void TForm1::N14Click()
{
    SuspendReading();
    if (const auto chosen = services_.dialogs->chooseColor(this, MainPanel->color())) {
        MainPanel->setColor(*chosen);
        if (Form2)
            Form2->MainPanel->setColor(*chosen);
    }
    ResumeReading();
}

void TForm1::setReadingFont(const QFont& font, const QColor& color)
{
    readingPanel_->setReadingFont(font, color);
    if (Form2)
        Form2->readingPanel()->setReadingFont(font, color);
}

// Switches between this window and the full-screen one; each window's show handler takes the
// lines over from the other before the other is hidden.
void TForm1::MnFulScreenClick()
{
    if (!Form2)
        return;
    if (isVisible()) {
        Form2->show();
        Form2->activateWindow();
        hide();
        Settings.setFullScreen(true);
    } else {
        show();
        raise();
        activateWindow();
        Form2->hide();
        Settings.setFullScreen(false);
    }
}

} // namespace zl

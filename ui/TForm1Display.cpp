// TForm1: display lines, their layout, the fit measurement and the reading font and background.
#include "Dialogs.h"
#include "DisplayLayout.h"
#include "DisplayLines.h"
#include "ReadingSession.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TPanel.h"
#include "TTimer.h"
#include "TUpDown.h"

#include <QAction>
#include <QTextEdit>

namespace zl {

// The sample whose first wrapped line tells how many characters fit on a display line.
const QString TForm1::FitSample =
    QStringLiteral("0g2345678900g2345678900g2345678900g2345678900g234567890");

void TForm1::CreateDisplayLines()
{
    MainLines = createDisplayLines(MainPanel, PopupMenu1, FitSample);
    for (int i = 1; i <= 9; ++i)
        connect(static_cast<TLabel*>(MainLines[i]), &TLabel::doubleClicked, this,
                &TForm1::MainPanelDblClick);
}

void TForm1::ClearDisplayLines()
{
    for (int i = 1; i <= 9; ++i)
        MainLines[i]->clear();
    if (Form2) {
        for (int i = 1; i <= 9; ++i)
            Form2->FullLines[i]->clear();
    }
}

void TForm1::LayoutMainLines()
{
    layoutDisplayLines(MainLines, MainPanel->height(), session_->lineCount(), 6);
}

void TForm1::ActCheckLinesExecute()
{
    if (!MainLines[10])
        return; // the spinner is set while the window is being built
    const int count =
        session_->fitLines(UpDown4->position(), MainPanel->height() - 33, lineHeight(MainLines));
    for (int i = count + 1; i <= 9; ++i) {
        MainLines[i]->clear();
        if (Form2)
            Form2->FullLines[i]->clear();
    }
    LayoutMainLines();
    ActBeginToCount->trigger();
}

void TForm1::FormResize()
{
    if (!MainLines[10])
        return;
    RichEdit1->setGeometry(RichEdit1->x(), 33,
                           !RichEdit1->isHidden() ? centralWidget()->width() - 3
                                                  : RichEdit1->width(),
                           MainPanel->height() - 33);
    fitLineWidths(MainLines, MainPanel->width());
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
    reTest->clear();
    reTest->setFont(MainLines[10]->font());
    reTest->setPlainText(MainLines[10]->text());
    if (isVisible()) {
        const int fit =
            charsOnFirstLine(reTest->toPlainText(), reTest->font(), centralWidget()->width());
        session_->setMaxFit(fit - 1);
    }
    TMaxLength->setEnabled(false);
    ActBeginToCount->trigger();
}

void TForm1::N13Click()
{
    const FontChoice current{MainPanel->font(), MainPanel->palette().color(QPalette::WindowText),
                             ReadingFontPitch};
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
    for (TPanel* panel : {MainPanel, Form2 ? Form2->MainPanel : nullptr}) {
        if (!panel)
            continue;
        panel->setFont(font);
        QPalette p = panel->palette();
        p.setColor(QPalette::WindowText, color);
        panel->setPalette(p);
    }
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

// TForm1: display lines, their layout, the fit measurement, the reading font and background,
// and the switch to the full-screen window.
#include "ui/Dialogs.h"
#include "ui/ReadingPanel.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TPanel.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"

#include <QAction>
#include <QLayout>
#include <QTextEdit>

namespace zl {

// Keeps the displayed lines in step with the window: how many rows fit, how wide they are and how
// many characters a row holds. A resize or a new font adjusts the rows through ActCheckLines and
// arms the TMaxLength timer, whose handler measures the row capacity, stores it in the session and
// triggers ActBeginToCount. The font and colour dialogs run between SuspendReading and
// ResumeReading, so a cancelled choice resumes reading too.
void TForm1::ActCheckLinesExecute()
{
    if (display_->fitLines(UpDown4->position()))
        ActBeginToCount->trigger();
}

void TForm1::FormResize()
{
    // Until the lines exist there is nothing to fit or measure, so such a resize is ignored.
    if (!readingPanel_->hasLines())
        return;
    // The width follows the window only while the editor is not hidden: a central width of 800
    // gives 797. The 33 taken as the top is also taken off the height, which keeps the bottom edge
    // at the panel's height.
    RichEdit1->setGeometry(RichEdit1->x(), 33,
                           !RichEdit1->isHidden() ? centralWidget()->width() - 3
                                                  : RichEdit1->width(),
                           MainPanel->height() - 33);
    display_->fitWidths();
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
    // While this window is hidden the full-screen one stores its own capacity, which must not be
    // overwritten from here.
    if (isVisible())
        session_->setMaxFit(readingPanel_->charsThatFit(centralWidget()->width()));
    // The handler switches its own timer off, so each arming ends in one measurement.
    TMaxLength->setEnabled(false);
    ActBeginToCount->trigger();
}

void TForm1::MnShowTimeAndSpeedClick()
{
    statusStrip_->toggleTimeAndSpeed();
    centralWidget()->layout()->activate(); // the reading panel takes the strip's height now
    ActCheckLines->trigger();
    LayoutMainLines();
}

void TForm1::N13Click()
{
    const FontChoice current{MainPanel->font(), readingPanel_->textColor(), ReadingFontPitch};
    SuspendReading();
    if (const auto chosen = services_.dialogs->chooseFont(this, current)) {
        setReadingFont(chosen->font, chosen->color);
        // The pitch is kept apart because setReadingFont passes on only the font and the colour.
        ReadingFontPitch = chosen->pitch;
        LayoutMainLines();
        display_->layoutFullScreen();
        // Each window measures for itself, so only the one on screen is asked to.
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
    if (const auto chosen = services_.dialogs->chooseColor(this, MainPanel->color()))
        display_->setColor(*chosen);
    ResumeReading();
}

void TForm1::setReadingFont(const QFont& font, const QColor& color)
{
    display_->setReadingFont(font, color);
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
        // RestoreSession reads this flag to reopen the window that was last in use.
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

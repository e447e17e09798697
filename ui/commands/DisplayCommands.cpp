// DisplayCommands: the display lines' commands.
#include "ui/commands/DisplayCommands.h"

#include "session/ReadingSession.h"
#include "ui/panels/ReadingDisplay.h"
#include "ui/panels/ReadingPanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QLayout>
#include <QTextEdit>

namespace zl {

// Keeps the reading lines matched to the panel's size, font and colours. A new size or font lays
// the lines out again and switches on measureTimer; measure() finds how many characters fit on a
// line and switches the timer off. Counters restart along with a measurement, so the figures do
// not mix two layouts.
DisplayCommands::DisplayCommands(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts))
{
}

void DisplayCommands::fitLines()
{
    if (parts_.display.fitLines(parts_.lines->position()))
        parts_.session.resetCounters();
}

void DisplayCommands::resize()
{
    // Before the lines exist there is nothing to lay out.
    if (!parts_.panel.hasLines())
        return;
    QTextEdit& editor = parts_.editor;
    // A shown editor takes the client width less 3, so 800 gives 797; a hidden one keeps its
    // width. Its height is what remains below the controls band.
    editor.setGeometry(editor.x(), ReadingDisplay::ControlsBand,
                       !editor.isHidden() ? parts_.client.width() - 3 : editor.width(),
                       parts_.panel.height() - ReadingDisplay::ControlsBand);
    parts_.display.fitWidths();
    measureSoon();
    fitLines();
    parts_.measureTimer->setEnabled(true);
}

void DisplayCommands::measure()
{
    const int fit = parts_.panel.measureWith(parts_.sample, parts_.client.width());
    // The session keeps its earlier limit while the window is hidden.
    if (parts_.window.isVisible())
        parts_.session.setMaxFit(fit);
    parts_.measureTimer->setEnabled(false);
    parts_.session.resetCounters();
}

void DisplayCommands::measureSoon()
{
    parts_.measureTimer->setEnabled(true);
}

void DisplayCommands::chooseFont()
{
    const FontChoice current{parts_.panel.font(), parts_.panel.textColor(),
                             parts_.readingFontPitch};
    // A cancelled dialog yields no value, and nothing changes.
    if (const auto chosen = parts_.dialogs.chooseFont(&parts_.window, current)) {
        parts_.display.setReadingFont(chosen->font, chosen->color);
        parts_.readingFontPitch = chosen->pitch;
        parts_.display.layoutMain();
        parts_.display.layoutFullScreen();
        if (parts_.window.isVisible())
            measureSoon();
        // The function may be empty, and calling an empty std::function would throw.
        if (parts_.display.fullScreenVisible() && parts_.measureFullScreen)
            parts_.measureFullScreen();
        if (parts_.window.isVisible())
            fitLines();
    }
}

void DisplayCommands::chooseBackground()
{
    if (const auto chosen = parts_.dialogs.chooseColor(&parts_.window, parts_.panel.color()))
        parts_.display.setColor(*chosen);
}

void DisplayCommands::toggleTimeAndSpeed()
{
    parts_.strip.toggleTimeAndSpeed();
    parts_.client.layout()->activate(); // the reading panel takes the strip's height now
    // Counted before the activation, the lines would be fitted to the old panel height.
    fitLines();
    parts_.display.layoutMain();
}

} // namespace zl

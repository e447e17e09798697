// DisplayCommands: the display lines' commands.
#include "ui/DisplayCommands.h"

#include "session/ReadingSession.h"
#include "ui/Dialogs.h"
#include "ui/ReadingDisplay.h"
#include "ui/ReadingPanel.h"
#include "ui/StatusStrip.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"

#include <QAction>
#include <QLayout>
#include <QTextEdit>

namespace zl {

// Carries out the commands that change how the display lines look or fit: reading font,
// background, panel size and number of lines. The methods act on objects held in parts_ and hand
// follow-up work on by triggering actions such as measureMain, checkLines and beginToCount. A
// resize also enables a timer that measure() turns off again.
DisplayCommands::DisplayCommands(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts))
{
}

void DisplayCommands::fitLines()
{
    if (parts_.display.fitLines(parts_.lines->position()))
        parts_.beginToCount->trigger();
}

void DisplayCommands::resize()
{
    if (!parts_.panel.hasLines())
        return;
    QTextEdit& editor = parts_.editor;
    // A hidden editor keeps its width and takes just the new top and height. A shown one follows
    // the client area, so a client 800 pixels wide gives 797.
    editor.setGeometry(editor.x(), ReadingDisplay::ControlsBand,
                       !editor.isHidden() ? parts_.client.width() - 3 : editor.width(),
                       parts_.panel.height() - ReadingDisplay::ControlsBand);
    parts_.display.fitWidths();
    parts_.measureMain->trigger();
    parts_.checkLines->trigger();
    parts_.measureTimer->setEnabled(true);
}

void DisplayCommands::measure()
{
    const QLabel* measure = parts_.panel.measureLabel();
    parts_.sample.clear();
    parts_.sample.setFont(measure->font());
    parts_.sample.setPlainText(measure->text());
    // While the window is hidden the session keeps its earlier limit; the sample label is
    // refreshed and the count restarted all the same.
    if (parts_.window.isVisible())
        parts_.session.setMaxFit(parts_.panel.charsThatFit(parts_.client.width()));
    parts_.measureTimer->setEnabled(false);
    parts_.beginToCount->trigger();
}

void DisplayCommands::chooseFont()
{
    const FontChoice current{parts_.panel.font(), parts_.panel.textColor(),
                             parts_.readingFontPitch};
    // Suspended before the dialog opens and resumed on both outcomes, so a cancelled choice leaves
    // the font and layout as they were.
    parts_.session.suspend();
    if (const auto chosen = parts_.dialogs.chooseFont(&parts_.window, current)) {
        parts_.display.setReadingFont(chosen->font, chosen->color);
        parts_.readingFontPitch = chosen->pitch;
        parts_.display.layoutMain();
        parts_.display.layoutFullScreen();
        // Both layouts have the new font by now, but measuring is triggered just for a window that
        // is visible.
        if (parts_.window.isVisible())
            parts_.measureMain->trigger();
        if (parts_.display.fullScreenVisible())
            parts_.measureFullScreen->trigger();
        if (parts_.window.isVisible())
            parts_.checkLines->trigger();
    }
    parts_.session.resume();
}

void DisplayCommands::chooseBackground()
{
    parts_.session.suspend();
    if (const auto chosen = parts_.dialogs.chooseColor(&parts_.window, parts_.panel.color()))
        parts_.display.setColor(*chosen);
    parts_.session.resume();
}

void DisplayCommands::toggleTimeAndSpeed()
{
    parts_.strip.toggleTimeAndSpeed();
    parts_.client.layout()->activate(); // the reading panel takes the strip's height now
    parts_.checkLines->trigger();
    parts_.display.layoutMain();
}

} // namespace zl

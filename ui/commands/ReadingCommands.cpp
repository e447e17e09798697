// ReadingCommands: the reading run's commands and controls.
#include "ui/commands/ReadingCommands.h"

#include "engine/DelayStep.h"
#include "session/ReadingSession.h"
#include "ui/commands/EditorCommands.h"
#include "ui/commands/EditorPosition.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/ReadingSources.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>

namespace zl {

// Turns the spinners and option items into session settings. Handlers read the control's present
// value, pass it to the session or the options, and restart the counters when the pace of reading
// is affected. The default commands work the other way, writing a fixed value into a spinner.
ReadingCommands::ReadingCommands(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts))
{
}

void ReadingCommands::positionEdited()
{
    if (parts_.editor.isBlank())
        parts_.percent->setPosition(0);
}

void ReadingCommands::positionClicked()
{
    parts_.session.seekPercent(parts_.percent->position());
    // A stopped run has its caret brought along; locate() works from CurLine and the percent
    // spinner, both already updated.
    if (!parts_.session.running())
        parts_.editorCommands.locate();
}

void ReadingCommands::delayChanged()
{
    const int delay = parts_.delay->position();
    // The step depends on the delay itself, so the one set here applies from the next click.
    parts_.delay->setIncrement(delayStep(delay));
    parts_.session.setDelay(delay);
    parts_.session.resetCounters();
}

void ReadingCommands::lengthChanged()
{
    parts_.options.ChunkLength = parts_.length->position();
    parts_.session.resetCounters();
}

void ReadingCommands::positionToStart()
{
    parts_.session.seekLine(0);
    parts_.percent->setPosition(0);
    // EditPos is left alone here, unlike in goToStart().
    parts_.position.moveCaretUntracked(0);
}

void ReadingCommands::defaultDelay()
{
    parts_.delay->setPosition(150);
}

void ReadingCommands::defaultLength()
{
    parts_.length->setPosition(10);
}

void ReadingCommands::oneLine()
{
    parts_.lines->setPosition(1);
    // setPosition() emits no clicked signal, so the session is given the count directly.
    parts_.session.setLineCount(1);
}

void ReadingCommands::goToStart()
{
    parts_.position.readFromStart();
}

void ReadingCommands::toggleReactOnSigns()
{
    parts_.reactOnSigns->setChecked(!parts_.reactOnSigns->isChecked());
    parts_.session.resetCounters();
}

void ReadingCommands::setPauseMode(QAction* mode)
{
    for (QAction* item : parts_.pauseModes)
        item->setChecked(item == mode);
    parts_.session.resetCounters();
}

void ReadingCommands::updateSettingsMenu()
{
    // Reads the check state at the time of the call, so it must run again after
    // toggleReactOnSigns().
    parts_.pauseMenu->setEnabled(parts_.reactOnSigns->isChecked());
}

} // namespace zl

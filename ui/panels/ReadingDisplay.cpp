// ReadingDisplay: the reading panels of both windows as one display.
#include "ui/panels/ReadingDisplay.h"

#include "session/ReadingSession.h"
#include "ui/panels/ReadingPanel.h"

namespace zl {

namespace {

// The main panel's lines sit this much lower than centred.
constexpr int kMainLinesOffset = 6;

} // namespace

ReadingDisplay::ReadingDisplay(ReadingPanel& mainPanel, ReadingSession& session, QObject* parent)
    : QObject(parent), main_(mainPanel), session_(session)
{
}

// The pointer is held as a QPointer, so it turns null by itself when the panel is destroyed; the
// methods below test it at every use.
void ReadingDisplay::setFullScreen(ReadingPanel* panel)
{
    full_ = panel;
}

bool ReadingDisplay::fullScreenVisible() const
{
    return full_ && full_->window()->isVisible();
}

bool ReadingDisplay::mainVisible() const
{
    return main_.window()->isVisible();
}

// Both panels need their lines made before this runs. The state is read with isHidden(), a line's
// own flag: isVisible() would be false for every line while the full-screen window is hidden.
void ReadingDisplay::takeFullScreenLines()
{
    if (!full_)
        return;
    for (int i = 1; i <= 9; ++i) {
        main_.lines()[i]->setText(full_->lines()[i]->text());
        main_.lines()[i]->setVisible(!full_->lines()[i]->isHidden());
    }
}

// The main window wins if both are visible; with neither visible the chunks are dropped.
void ReadingDisplay::showChunks(const QStringList& chunks)
{
    if (mainVisible())
        main_.showChunks(chunks);
    else if (fullScreenVisible())
        full_->showChunks(chunks);
}

void ReadingDisplay::clear(int from)
{
    main_.clearLines(from);
    if (full_)
        full_->clearLines(from);
}

void ReadingDisplay::clearMain()
{
    main_.clearLines();
}

void ReadingDisplay::layoutMain()
{
    main_.layoutLines(session_.lineCount(), kMainLinesOffset);
}

void ReadingDisplay::layoutFullScreen()
{
    if (full_)
        full_->layoutLines(session_.lineCount(), 0);
}

bool ReadingDisplay::fitLines(int wanted)
{
    // The wanted count is handed over before the early return, so a value set during construction
    // still reaches the session.
    session_.setWantedLines(wanted);
    if (!main_.hasLines())
        return false; // the spinner is set while the window is being built
    const int count = session_.fitLines(wanted, main_.height() - ControlsBand, main_.lineHeight());
    clear(count + 1);
    layoutMain();
    return true;
}

void ReadingDisplay::fitWidths()
{
    main_.fitLineWidths();
    layoutMain();
}

void ReadingDisplay::setReadingFont(const QFont& font, const QColor& color)
{
    main_.setReadingFont(font, color);
    if (full_)
        full_->setReadingFont(font, color);
}

void ReadingDisplay::setColor(const QColor& color)
{
    main_.setColor(color);
    if (full_)
        full_->setColor(color);
}

} // namespace zl

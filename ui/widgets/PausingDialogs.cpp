// PausingDialogs: the dialogs with the reading run paused while one is open.
#include "ui/widgets/PausingDialogs.h"

#include "session/ReadingSession.h"

namespace zl {

// Wraps another Dialogs so that the reading session stands still while a dialog is open. Each
// override hands its call as a lambda to paused, which suspends the session, runs the lambda and
// resumes. The lambdas capture by reference, which holds because paused runs them before it
// returns.
PausingDialogs::PausingDialogs(Dialogs& dialogs, ReadingSession& session)
    : dialogs_(dialogs), session_(session)
{
}

// The deduced return type lets one helper serve message, which returns nothing, as well as the
// others; it must be defined above its callers.
template <typename Open> auto PausingDialogs::paused(Open&& open)
{
    // The destructor resumes the session on every way out, an exception included, and only after
    // the dialog has returned.
    struct Pause {
        ReadingSession& session;
        explicit Pause(ReadingSession& s) : session(s) { session.suspend(); }
        ~Pause() { session.resume(); }
    } pause(session_);
    return open();
}

std::optional<QString> PausingDialogs::openFile(QWidget* parent, const QString& dir,
                                                const QString& filter)
{
    return paused([&] { return dialogs_.openFile(parent, dir, filter); });
}

std::optional<QString> PausingDialogs::saveFile(QWidget* parent, const QString& dir,
                                                const QString& filter)
{
    return paused([&] { return dialogs_.saveFile(parent, dir, filter); });
}

std::optional<FontChoice> PausingDialogs::chooseFont(QWidget* parent, const FontChoice& initial)
{
    return paused([&] { return dialogs_.chooseFont(parent, initial); });
}

std::optional<QColor> PausingDialogs::chooseColor(QWidget* parent, const QColor& initial)
{
    return paused([&] { return dialogs_.chooseColor(parent, initial); });
}

void PausingDialogs::message(QWidget* parent, const QString& text)
{
    paused([&] { dialogs_.message(parent, text); });
}

bool PausingDialogs::ask(QWidget* parent, const QString& text)
{
    return paused([&] { return dialogs_.ask(parent, text); });
}

} // namespace zl

// TerminationSignals: SIGTERM, SIGINT and SIGHUP become a call on the event loop.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zl {

// While an object lives, the three signals that end a program (log-out, kill, Ctrl+C, a closed
// terminal) no longer end it at once. From `handleWith` on, a signal calls `onSignal` on the event
// loop, so the program can shut down as if the user had closed it; a signal that came earlier
// waits for that. One object at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    void handleWith(std::function<void()> onSignal);

private:
    bool caught_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zl

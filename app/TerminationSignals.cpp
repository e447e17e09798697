// TerminationSignals: SIGTERM, SIGINT and SIGHUP become a call on the event loop.
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zl {

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// The handler writes a byte into one end; the event loop reads it from the other.
int signalPair[2] = {-1, -1};

// Runs in signal context, where little but a plain write is allowed. The socket does not block, so
// a full buffer loses the byte instead of hanging; the bytes already queued still wake the loop.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
}

void setHandlers(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0) {
        qWarning("Cannot create the signal socket pair; signals end the program at once");
        return;
    }
    caught_ = true;
    // Comes after the pair exists, so the handler has a descriptor to write to.
    setHandlers(onTerminationSignal);
}

void TerminationSignals::handleWith(std::function<void()> onSignal)
{
    // A second call changes nothing: the first callback stays.
    if (!caught_ || notifier_)
        return;
    notifier_ = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [onSignal = std::move(onSignal)] {
        char bytes[16];
        // Takes up to 16 queued bytes, so three signals waiting together give one call of
        // `onSignal`.
        [[maybe_unused]] const ssize_t got = ::read(signalPair[1], bytes, sizeof bytes);
        onSignal();
    });
}

TerminationSignals::~TerminationSignals()
{
    if (!caught_)
        return;
    // Default actions return before the sockets close, so no later signal writes to a closed or
    // reused descriptor.
    setHandlers(SIG_DFL);
    // Deleted here because the parent would delete it only after its descriptor was closed.
    delete notifier_;
    ::close(signalPair[0]);
    ::close(signalPair[1]);
    signalPair[0] = signalPair[1] = -1;
}

} // namespace zl

// SingleInstance: one running program per state folder; a later start hands its file to it.
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zl {

namespace {

// A request is one line: the file's path, percent-encoded UTF-8, or nothing. The answer is one
// line "ok".
constexpr char kAnswer[] = "ok\n";
constexpr qsizetype kMaxRequest = 64 * 1024;
constexpr int kRetryMs = 100;

// The socket address of `name`; none when the path does not fit in one.
std::optional<sockaddr_un> addressOf(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

// Sends all of `bytes` on the blocking socket `fd` before `deadline`.
bool sendAll(int fd, QByteArray bytes, const QDeadlineTimer& deadline)
{
    while (!bytes.isEmpty()) {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
            return false;
        const ssize_t sent =
            ::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (sent > 0)
            bytes.remove(0, qsizetype(sent));
    }
    return true;
}

// Closes a descriptor as its owner goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

// One later start's connection: reads its line, answers and closes.
class SingleInstance::Request : public QObject {
public:
    Request(int fd, SingleInstance& instance)
        : QObject(&instance), fd_(fd), instance_(instance),
          readable_(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(readable_, &QSocketNotifier::activated, this, &Request::read);
    }
    ~Request() override { ::close(fd_); }

private:
    void read()
    {
        char chunk[4096];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) { // gone before its line ended
            finish();
            return;
        }
        line_.append(chunk, qsizetype(got));
        const qsizetype end = line_.indexOf('\n');
        if (end < 0) {
            if (line_.size() > kMaxRequest)
                finish();
            return;
        }
        // The answer is a few bytes on a new connection: it fits the socket's buffer.
        ::send(fd_, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        const QByteArray line = line_.left(end);
        finish();
        instance_.answered(line);
    }

    void finish()
    {
        readable_->setEnabled(false);
        deleteLater();
    }

    int fd_;
    SingleInstance& instance_;
    QSocketNotifier* readable_;
    QByteArray line_;
};

SingleInstance::SingleInstance(const QString& stateDir, QObject* parent) : QObject(parent)
{
    QString folder = QDir(stateDir).canonicalPath();
    if (folder.isEmpty())
        folder = QDir(stateDir).absolutePath();
    const QByteArray key =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QDir runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    name_ = runtime.filePath(QStringLiteral("zorkolist-") + QString::fromLatin1(key));
    lock_ = std::make_unique<QLockFile>(name_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // held as long as the program runs; stale only when its owner died
    primary_ = lock_->tryLock(0);
    if (!primary_ && lock_->error() != QLockFile::LockFailedError) {
        // The runtime folder cannot take a lock file at all: the program runs on its own rather
        // than not at all.
        qWarning("Cannot create the lock file %s", qPrintable(lock_->fileName()));
        primary_ = true;
    }
}

SingleInstance::~SingleInstance()
{
    if (listener_ >= 0) {
        ::close(listener_);
        QFile::remove(name_);
    }
}

void SingleInstance::listen()
{
    if (!primary_ || listener_ >= 0)
        return;
    const std::optional<sockaddr_un> address = addressOf(name_);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    QFile::remove(name_); // a socket left by a program that died
    const auto* any = reinterpret_cast<const sockaddr*>(address ? &*address : nullptr);
    if (!address || fd < 0 || ::bind(fd, any, sizeof *address) != 0 ||
        ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        qWarning("Cannot listen on %s: %s", qPrintable(name_), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listener_ = fd;
    accepting_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(accepting_, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // none left waiting (or one that went before it was taken)
        new Request(fd, *this);
    }
}

void SingleInstance::answered(const QByteArray& line)
{
    Q_EMIT requested(QString::fromUtf8(QByteArray::fromPercentEncoding(line)));
}

bool SingleInstance::handOver(const QString& path) const
{
    const std::optional<sockaddr_un> address = addressOf(name_);
    if (!address)
        return false;
    // The running program may have taken the lock a moment ago and not listen yet.
    const QDeadlineTimer connectDeadline(ConnectTimeoutMs);
    std::optional<Descriptor> socket;
    for (;;) {
        socket.emplace(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket->get() < 0)
            return false;
        if (::connect(socket->get(), reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0)
            break;
        if (connectDeadline.hasExpired())
            return false;
        ::usleep(kRetryMs * 1000);
    }
    const QDeadlineTimer answerDeadline(AnswerTimeoutMs);
    if (!sendAll(socket->get(), path.toUtf8().toPercentEncoding() + '\n', answerDeadline))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < qsizetype(sizeof kAnswer)) {
        pollfd ready{socket->get(), POLLIN, 0};
        if (::poll(&ready, 1, int(std::max<qint64>(answerDeadline.remainingTime(), 0))) <= 0)
            return false;
        char chunk[16];
        const ssize_t got = ::recv(socket->get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            answer.append(chunk, qsizetype(got));
    }
    return answer == kAnswer;
}

} // namespace zl

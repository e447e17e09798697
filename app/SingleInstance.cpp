// SingleInstance: one running program per state folder; a later start hands its file to it.
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace zl {

namespace {

// A request is one line: the file's path, percent-encoded UTF-8, or nothing. The answer is one
// line "ok".
constexpr char kAnswer[] = "ok\n";
constexpr qint64 kMaxRequest = 64 * 1024;

} // namespace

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
    if (!lock_->tryLock(0)) {
        // Held by a running program, or the runtime folder cannot take a lock file at all: then
        // the program runs on its own rather than not at all.
        if (lock_->error() == QLockFile::LockFailedError)
            return;
        qWarning("Cannot create the lock file %s", qPrintable(lock_->fileName()));
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name_); // a socket left by a program that died
    if (!server_->listen(name_))
        qWarning("Cannot listen on %s: %s", qPrintable(name_), qPrintable(server_->errorString()));
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest)
                    socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(
                QByteArray::fromPercentEncoding(socket->readLine(kMaxRequest).chopped(1)));
            socket->write(kAnswer);
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT requested(path);
        });
    }
}

bool SingleInstance::handOver(const QString& path)
{
    QLocalSocket socket;
    // The running program may have taken the lock a moment ago and not listen yet.
    const QDeadlineTimer connectDeadline(ConnectTimeoutMs);
    for (;;) {
        socket.connectToServer(name_);
        if (socket.waitForConnected(ConnectTimeoutMs))
            break;
        if (connectDeadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(path.toUtf8().toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(AnswerTimeoutMs))
        return false;
    const QDeadlineTimer answerDeadline(AnswerTimeoutMs);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(answerDeadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kAnswer;
}

} // namespace zl

// SingleInstance: one running program per state folder; a later start hands its file to it.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace zl {

// The first program to start for a state folder holds a lock file and listens on a local socket,
// both in the user's runtime folder and named after the state folder. A later start finds the
// lock held, connects and sends its file argument (or nothing), and the first one announces it
// with `requested`. A lock left by a program that died is taken over.
//
// Taking the lock and handing over need no application object, so a later start does both before
// it connects to the display; the program that holds the lock listens once its loop exists.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& stateDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process holds the lock (or no lock can be taken at all: it runs on its own).
    bool isPrimary() const { return primary_; }
    // From the program that holds the lock, once its application object exists: listens for later
    // starts. A socket a program that died left behind is replaced.
    void listen();
    // From a later start: hands `path` (empty: only show the window) to the running program and
    // waits for its answer. False when no running program answered in time.
    bool handOver(const QString& path) const;

    static constexpr int ConnectTimeoutMs = 5000;
    static constexpr int AnswerTimeoutMs = 10000;

Q_SIGNALS:
    // A later start asked to be shown, with the file it was given (empty when none).
    void requested(const QString& path);

private:
    class Request;

    void acceptConnections();
    void answered(const QByteArray& line);

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    bool primary_ = false;
    int listener_ = -1;
    QSocketNotifier* accepting_ = nullptr;
};

} // namespace zl

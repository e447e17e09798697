// SingleInstance: one running program per state folder; a later start hands its file to it.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace zl {

// The first program to start for a state folder holds a lock file and listens on a local socket,
// both in the user's runtime folder and named after the state folder. A later start finds the
// lock held, connects and sends its file argument (or nothing), and the first one announces it
// with `requested`. A lock left by a program that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& stateDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process holds the lock and listens for later starts.
    bool isPrimary() const { return server_ != nullptr; }
    // From a later start: hands `path` (empty: only show the window) to the running program and
    // waits for its answer. False when no running program answered in time.
    bool handOver(const QString& path);

    static constexpr int ConnectTimeoutMs = 5000;
    static constexpr int AnswerTimeoutMs = 10000;

Q_SIGNALS:
    // A later start asked to be shown, with the file it was given (empty when none).
    void requested(const QString& path);

private:
    void acceptConnection();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace zl

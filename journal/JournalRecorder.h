// JournalRecorder: writes to the training journal on a worker thread with its own connection,
// so that recording a run only queues it on the calling thread.
#pragma once

#include "journal/Journal.h"

#include <QMutex>
#include <QObject>
#include <QThread>

namespace zl {

class JournalRecorder : public QObject {
    Q_OBJECT
public:
    // Opens the journal at `path` on the worker (JournalOpenMode::Startup): the first opening
    // of the program's journal; other connections attach to it afterwards.
    explicit JournalRecorder(const QString& path, QObject* parent = nullptr);
    // Waits for the pending writes.
    ~JournalRecorder() override;

    QString path() const { return path_; }

    // Each call is queued and done in order; the signals below tell the outcome.
    void record(const JournalRun& run);
    void recordSchulte(const SchulteRound& round);
    void deleteRun(qint64 id);
    void deleteSchulte(qint64 id);
    void noteTextLoaded(const QString& path, const QString& title);
    void noteReadingStopped(const QString& path, int percent);

    // Blocks until every call made before it is done; false when `timeoutMs` ran out first
    // (-1: no limit). The state below is then up to date; the signals come through the event
    // loop.
    bool waitForPending(int timeoutMs = -1);

    // The open result once the worker has opened the journal.
    JournalOpenResult openResult() const;
    // The reason of the last failed write; empty once a write succeeded.
    QString lastFailure() const;

Q_SIGNALS:
    void opened(const zl::JournalOpenResult& result);
    void recorded(const zl::JournalRun& run); // with its id
    void schulteRecorded(const zl::SchulteRound& round);
    void runDeleted(qint64 id);
    void schulteDeleted(qint64 id);
    void recentTextsChanged(const QList<zl::RecentText>& texts);
    void failed(const QString& reason);

private:
    class Worker;

    // Runs `job` on the worker, in the order of the calls.
    void post(std::function<void(Journal&)> job);
    // Notes a write's outcome for lastFailure() and emits on the recorder's thread.
    void noteOutcome(const QString& failure);

    QString path_;
    QThread thread_;
    Worker* worker_ = nullptr;
    mutable QMutex mutex_;
    JournalOpenResult openResult_;
    QString lastFailure_;
};

} // namespace zl

// JournalRecorder: the journal's writes queued to a worker thread, outcomes sent back as signals.
#include "journal/JournalRecorder.h"

#include <QMutexLocker>
#include <QSemaphore>

#include <memory>

namespace zl {

// Runs journal calls one at a time on a worker thread that alone uses this Journal. Each public
// write copies its arguments into a job, and post() queues it on the worker's event loop, so jobs
// run in the order of the calls. The constructor queues the opening first and the destructor the
// closing last, with the writes between them. Outcomes travel back as calls queued to the
// recorder, so its signals are emitted on its own thread. The opening result and the last failure
// are read directly from other threads, and mutex_ guards both.
class JournalRecorder::Worker : public QObject {
public:
    Journal journal;
};

JournalRecorder::JournalRecorder(const QString& path, QObject* parent)
    : QObject(parent), path_(path), worker_(new Worker)
{
    thread_.setObjectName(QStringLiteral("journal"));
    // The worker has no parent, since Qt refuses to move an object that has one; the destructor
    // deletes it instead.
    worker_->moveToThread(&thread_);
    thread_.start();
    post([this](Journal& journal) {
        const JournalOpenResult result = journal.open(path_, JournalOpenMode::Startup);
        {
            // The lock covers just the store, which comes before the signal is queued, so a slot
            // for opened() already finds the result in openResult().
            QMutexLocker lock(&mutex_);
            openResult_ = result;
        }
        // Queued, the emission waits for the event loop of the recorder's thread, so a slot
        // connected there right after construction still gets it.
        QMetaObject::invokeMethod(
            this, [this, result] { Q_EMIT opened(result); }, Qt::QueuedConnection);
    });
}

JournalRecorder::~JournalRecorder()
{
    // The connection belongs to the worker's thread and is closed there, after every write.
    post([](Journal& journal) {
        journal.close();
        // quit() is called from the last job, so the loop ends only after the jobs queued earlier
        // have run.
        QThread::currentThread()->quit();
    });
    // Jobs hold a pointer to this recorder, so it must outlive them. Emissions still queued to it
    // are dropped with it: the last writes are done, but their signals may not arrive.
    thread_.wait();
    delete worker_;
}

void JournalRecorder::post(std::function<void(Journal&)> job)
{
    Worker* worker = worker_;
    // The worker as context object puts the job on its thread, and the queued type makes the call
    // return at once.
    QMetaObject::invokeMethod(
        worker_, [worker, job = std::move(job)] { job(worker->journal); }, Qt::QueuedConnection);
}

void JournalRecorder::noteOutcome(const QString& failure)
{
    {
        // Runs on the worker, while lastFailure() may be reading on another thread. An empty
        // reason is stored too, which clears an earlier failure.
        QMutexLocker lock(&mutex_);
        lastFailure_ = failure;
    }
    if (!failure.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, failure] { Q_EMIT failed(failure); }, Qt::QueuedConnection);
}

void JournalRecorder::record(const JournalRun& run)
{
    // The job owns its copy of the run, so the caller's may go away, and mutable lets it set the
    // id that recorded() carries.
    post([this, run = JournalRun(run)](Journal& journal) mutable {
        run.id = journal.recordRun(run);
        noteOutcome(journal.lastError());
        // An id of 0 means that nothing was written; noteOutcome() has then taken up the reason.
        if (run.id != 0)
            QMetaObject::invokeMethod(
                this, [this, run] { Q_EMIT recorded(run); }, Qt::QueuedConnection);
    });
}

void JournalRecorder::recordSchulte(const SchulteRound& round)
{
    post([this, round = SchulteRound(round)](Journal& journal) mutable {
        round.id = journal.recordSchulte(round);
        noteOutcome(journal.lastError());
        if (round.id != 0)
            QMetaObject::invokeMethod(
                this, [this, round] { Q_EMIT schulteRecorded(round); }, Qt::QueuedConnection);
    });
}

void JournalRecorder::deleteRun(qint64 id)
{
    post([this, id](Journal& journal) {
        const bool done = journal.deleteRun(id);
        noteOutcome(journal.lastError());
        if (done)
            QMetaObject::invokeMethod(
                this, [this, id] { Q_EMIT runDeleted(id); }, Qt::QueuedConnection);
    });
}

void JournalRecorder::deleteSchulte(qint64 id)
{
    post([this, id](Journal& journal) {
        const bool done = journal.deleteSchulte(id);
        noteOutcome(journal.lastError());
        if (done)
            QMetaObject::invokeMethod(
                this, [this, id] { Q_EMIT schulteDeleted(id); }, Qt::QueuedConnection);
    });
}

void JournalRecorder::noteTextLoaded(const QString& path, const QString& title)
{
    // Taken at the call and not in the job, so time spent waiting in the queue doesn't shift it.
    const QDateTime when = QDateTime::currentDateTime();
    post([this, path, title, when](Journal& journal) {
        const bool done = journal.noteTextLoaded(path, title, when);
        noteOutcome(journal.lastError());
        if (!done)
            return;
        // Read back on the worker after the write, so the signal carries the list as the journal
        // now holds it.
        const QList<RecentText> texts = journal.recentTexts();
        QMetaObject::invokeMethod(
            this, [this, texts] { Q_EMIT recentTextsChanged(texts); }, Qt::QueuedConnection);
    });
}

void JournalRecorder::noteReadingStopped(const QString& path, int percent)
{
    const QDateTime when = QDateTime::currentDateTime();
    post([this, path, percent, when](Journal& journal) {
        const bool done = journal.noteReadingStopped(path, percent, when);
        noteOutcome(journal.lastError());
        if (!done)
            return;
        const QList<RecentText> texts = journal.recentTexts();
        QMetaObject::invokeMethod(
            this, [this, texts] { Q_EMIT recentTextsChanged(texts); }, Qt::QueuedConnection);
    });
}

bool JournalRecorder::waitForPending(int timeoutMs)
{
    // Shared: a wait that times out leaves the job behind it.
    const auto done = std::make_shared<QSemaphore>();
    // Queued behind all earlier jobs, so its release means that they are done. Called from a job
    // on the worker, this wait would block the very thread that has to release it.
    post([done](Journal&) { done->release(); });
    return done->tryAcquire(1, timeoutMs);
}

JournalOpenResult JournalRecorder::openResult() const
{
    // Returns a copy made under the lock. Until the worker has opened the journal, this is the
    // default result, whose status is Failed with an empty message.
    QMutexLocker lock(&mutex_);
    return openResult_;
}

QString JournalRecorder::lastFailure() const
{
    QMutexLocker lock(&mutex_);
    return lastFailure_;
}

} // namespace zl

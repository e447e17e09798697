// FileLoadJob: one load of a file into a new text document, on a worker thread, with a progress
// window that cancels it and the window's input held back meanwhile.
#pragma once

#include "formats/BookControl.h"
#include "ui/widgets/WaitCursor.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextOption>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QProgressBar;
class QProgressDialog;
class QTextDocument;
class QThread;
class QWidget;

namespace zl {

class DocumentConverter;

class FileLoadJob : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString path;
        DocumentConverter* converter = nullptr;
        bool removeHyphens = false;
    };
    struct Result {
        // The loaded text, tabs already replaced; empty when the load failed or was cancelled.
        std::unique_ptr<QTextDocument> document;
        QString error;
        bool viaConverter = false;
        bool cancelled = false;
    };

    // `like` lends the new document its defaults (font, text options, margin); `window` is the
    // progress window's parent and, with the other top-level windows, takes no input until the
    // load ends.
    FileLoadJob(Request request, const QTextDocument& like, QWidget* window,
                qint64 progressDelayMs);
    // Cancels a load still running and waits for its thread.
    ~FileLoadJob() override;
    FileLoadJob(const FileLoadJob&) = delete;
    FileLoadJob& operator=(const FileLoadJob&) = delete;

    // Disables `actions` until the load ends, when each gets back the state it had.
    void holdBack(const QList<QAction*>& actions);
    // Loads on a worker thread; finished() follows on this object's thread.
    void start();
    // Loads here and now, for a file small enough to take no noticeable time; no finished().
    void runHere();
    void cancel();
    bool cancelled() const { return cancel_.load(); }
    // Valid once finished() has come (or runHere() has returned).
    Result takeResult() { return std::move(result_); }

    // Small texts read directly load in place: they take a few milliseconds.
    static bool fitsInPlace(const QString& path);

    // Reads the plain text file `path` on a worker thread from now on, for the first job that
    // loads the same path: it takes the text over, read or still being read. For the file a
    // program is started with, read while the windows are built. Nothing for an empty path, a
    // file that loads in place or asks to be confirmed, or one not named ".txt". One at a time;
    // one that no job took is cancelled when it is destroyed.
    class Preload {
    public:
        explicit Preload(const QString& path);
        ~Preload();
        Preload(const Preload&) = delete;
        Preload& operator=(const Preload&) = delete;

        struct State;

    private:
        std::shared_ptr<State> state_;
    };

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void work();
    // Waits for the preload this job took; true when that ends the job: the text was read, and
    // is the result, or the job was cancelled.
    bool takePreloaded();
    void showProgress();
    void setPercent(int percent);
    void end();

    Request request_;
    QFont font_;
    QTextOption option_;
    qreal margin_ = 0;
    bool undo_ = true;
    QPointer<QWidget> window_;
    qint64 progressDelayMs_;
    std::atomic_bool cancel_ = false;
    QThread* thread_ = nullptr;
    std::shared_ptr<Preload::State> preloaded_;
    bool adopted_ = false; // the result came from the preload, without this job's defaults
    Result result_;
    std::optional<WaitCursor> wait_;
    QPointer<QProgressDialog> progress_;
    QProgressBar* bar_ = nullptr;
    int percent_ = -1;
    bool ended_ = false;
    QList<QPair<QPointer<QAction>, bool>> heldBack_;
};

} // namespace zl

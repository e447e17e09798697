// FileLoadJob: the worker thread, the progress window and the input held back during a load.
#include "ui/panels/FileLoadJob.h"

#include "formats/TextFileLoader.h"
#include "ui/panels/TextSources.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zl {

namespace {

// A text read directly up to this size loads in a few milliseconds.
constexpr qint64 kInPlaceBytes = 256 * 1024;

// glibc raises its threshold for taking large blocks straight from the system each time such a
// block is freed; past that, the megabytes a load passes through stay in the heap, resident, after
// they are freed. A fixed threshold hands them back at once.
void keepLargeBlocksOutOfTheHeap()
{
#ifdef __GLIBC__
    static const bool once = [] {
        return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    }();
    Q_UNUSED(once);
#endif
}

} // namespace

struct FileLoadJob::Preload::State {
    QString path;
    std::atomic_bool cancel = false;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    // Once done: the text, when it was a plain text and read.
    std::unique_ptr<QTextDocument> document;
};

namespace {

// The preload no job has taken yet; used on the GUI thread only.
std::shared_ptr<FileLoadJob::Preload::State>& pendingPreload()
{
    static std::shared_ptr<FileLoadJob::Preload::State> pending;
    return pending;
}

} // namespace

FileLoadJob::Preload::Preload(const QString& path)
{
    if (path.isEmpty() || fitsInPlace(path) ||
        QFileInfo(path).size() > TextSources::LargeTextSize ||
        TextFileLoader::extension(path) != QStringLiteral(".TXT"))
        return;
    keepLargeBlocksOutOfTheHeap();
    state_ = std::make_shared<State>();
    state_->path = path;
    QThread* gui = QThread::currentThread();
    state_->thread = std::thread([state = state_.get(), gui] {
        auto doc = std::make_unique<QTextDocument>();
        doc->setUndoRedoEnabled(false);
        BookControl control;
        control.cancel = &state->cancel;
        const std::optional<bool> loaded =
            TextFileLoader::loadPlain(state->path, *doc, nullptr, control);
        if (loaded.value_or(false) && !state->cancel) {
            TextFileLoader::replaceTabs(*doc);
            doc->moveToThread(gui);
        } else {
            doc.reset();
        }
        const std::lock_guard lock(state->mutex);
        state->document = std::move(doc);
        state->done = true;
        state->doneChanged.notify_all();
    });
    pendingPreload() = state_;
}

FileLoadJob::Preload::~Preload()
{
    if (!state_)
        return;
    if (pendingPreload() == state_) {
        pendingPreload().reset();
        state_->cancel = true;
    }
    state_->thread.join();
}

FileLoadJob::FileLoadJob(Request request, const QTextDocument& like, QWidget* window,
                         qint64 progressDelayMs)
    : request_(std::move(request)), font_(like.defaultFont()), option_(like.defaultTextOption()),
      margin_(like.documentMargin()), undo_(like.isUndoRedoEnabled()), window_(window),
      progressDelayMs_(progressDelayMs)
{
    keepLargeBlocksOutOfTheHeap();
    wait_.emplace();
    qApp->installEventFilter(this);
}

FileLoadJob::~FileLoadJob()
{
    cancel_ = true;
    if (preloaded_)
        preloaded_->cancel = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
    delete progress_;
}

bool FileLoadJob::fitsInPlace(const QString& path)
{
    const QFileInfo info(path);
    // What cannot be read fails at once.
    if (!info.exists() || info.isDir())
        return true;
    const QString ext = TextFileLoader::extension(path);
    const bool direct = ext == QStringLiteral(".TXT") || ext == QStringLiteral(".RTF") ||
                        ext == QStringLiteral(".HTM") || ext == QStringLiteral(".HTML");
    return direct && info.isFile() && info.size() <= kInPlaceBytes;
}

void FileLoadJob::holdBack(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        heldBack_.append({action, action->isEnabled()});
        action->setEnabled(false);
    }
}

void FileLoadJob::start()
{
    if (pendingPreload() && pendingPreload()->path == request_.path)
        preloaded_ = std::exchange(pendingPreload(), {});
    thread_ = QThread::create([this] { work(); });
    connect(thread_, &QThread::finished, this, &FileLoadJob::end);
    thread_->start();
    if (progressDelayMs_ <= 0)
        showProgress();
    else
        QTimer::singleShot(progressDelayMs_, this, &FileLoadJob::showProgress);
}

void FileLoadJob::runHere()
{
    work();
    end();
}

void FileLoadJob::cancel()
{
    cancel_ = true;
    if (preloaded_)
        preloaded_->cancel = true;
    if (progress_)
        progress_->hide();
}

bool FileLoadJob::takePreloaded()
{
    std::unique_lock lock(preloaded_->mutex);
    preloaded_->doneChanged.wait(lock, [this] { return preloaded_->done; });
    if (cancel_) {
        result_.cancelled = true;
        return true;
    }
    if (!preloaded_->document)
        return false;
    result_.document = std::move(preloaded_->document);
    adopted_ = true;
    return true;
}

void FileLoadJob::work()
{
    // A text not read by the preload (not a plain text after all, or it failed) is read again
    // here, for the reason of the failure.
    if (preloaded_ && takePreloaded())
        return;
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font_);
    doc->setDefaultTextOption(option_);
    doc->setDocumentMargin(margin_);
    doc->setUndoRedoEnabled(false);

    BookControl control;
    control.removeHyphens = request_.removeHyphens;
    control.cancel = &cancel_;
    control.progress = [this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { setPercent(percent); }, Qt::QueuedConnection);
    };
    const bool loaded = TextFileLoader::load(request_.path, *request_.converter, *doc,
                                             &result_.error, control, &result_.viaConverter);
    if (loaded && !cancel_)
        TextFileLoader::replaceTabs(*doc);
    result_.cancelled = cancel_.load();
    if (!loaded || result_.cancelled)
        return;
    doc->setUndoRedoEnabled(undo_);
    doc->moveToThread(thread());
    result_.document = std::move(doc);
}

void FileLoadJob::showProgress()
{
    if (ended_ || cancel_ || progress_)
        return;
    auto* dialog = new QProgressDialog(window_);
    // The bar is set directly: the dialog's own setValue() runs the event loop when modal.
    bar_ = new QProgressBar(dialog);
    dialog->setBar(bar_);
    bar_->setRange(0, percent_ >= 0 ? 100 : 0); // a busy bar until a book tells its progress
    bar_->setValue(std::max(percent_, 0));
    dialog->setLabelText(tr("Загрузка «%1»…").arg(QFileInfo(request_.path).fileName()));
    dialog->setCancelButtonText(tr("Отмена"));
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    if (window_)
        dialog->setWindowTitle(window_->windowTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &QProgressDialog::canceled, this, &FileLoadJob::cancel);
    progress_ = dialog;
    dialog->show();
}

void FileLoadJob::setPercent(int percent)
{
    percent_ = percent;
    if (!bar_ || !progress_)
        return;
    if (bar_->maximum() != 100)
        bar_->setRange(0, 100);
    bar_->setValue(percent);
}

void FileLoadJob::end()
{
    ended_ = true;
    qApp->removeEventFilter(this);
    if (adopted_ && result_.document) {
        // Read before this job's defaults were known; laid out by nothing yet, it takes them
        // at no cost.
        QTextDocument& doc = *result_.document;
        doc.setDefaultFont(font_);
        doc.setDefaultTextOption(option_);
        doc.setDocumentMargin(margin_);
        doc.setUndoRedoEnabled(undo_);
    }
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    bar_ = nullptr;
    for (const auto& [action, enabled] : std::exchange(heldBack_, {})) {
        if (action)
            action->setEnabled(enabled);
    }
    wait_.reset();
    if (thread_)
        Q_EMIT finished();
}

bool FileLoadJob::eventFilter(QObject* watched, QEvent* event)
{
    // Like a modal window from the start: the user's clicks and keys reach only the progress
    // window, so nothing starts a run or another load meanwhile. Drops are let through: the
    // window queues a dropped file.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (progress_ && widget->window() == progress_))
        return false;
    return true;
}

} // namespace zl

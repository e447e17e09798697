// LoopPlayer: plays a media file's sound in rounds with no gap between them, on a thread of its
// own so that a busy event loop of the window does not break the sound.
#include "audio/LoopPlayer.h"

#include "audio/LoopEngine.h"

namespace zl {

LoopPlayer::LoopPlayer(QObject* parent) : MusicPlayer(parent), engine_(new LoopEngine)
{
    thread_.setObjectName(QStringLiteral("music"));
    engine_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, engine_, &QObject::deleteLater);
    // Queued across the threads; a notice of a stopped or closed round is dropped on arrival.
    connect(engine_, &LoopEngine::delivered, this, &LoopPlayer::engineDelivered);
    thread_.start();
}

LoopPlayer::~LoopPlayer()
{
    close();
    thread_.quit();
    thread_.wait();
}

QAudioFormat LoopPlayer::outputFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

template <typename F> void LoopPlayer::onPlayerThread(F command) const
{
    QMetaObject::invokeMethod(engine_, command, Qt::BlockingQueuedConnection);
}

bool LoopPlayer::open(const QString& fileName)
{
    bool ok = false;
    onPlayerThread([&] {
        ok = engine_->open(fileName);
        session_ = engine_->session();
    });
    open_ = ok;
    return ok;
}

bool LoopPlayer::play()
{
    bool ok = false;
    onPlayerThread([&] { ok = engine_->play(); });
    return ok;
}

bool LoopPlayer::stop()
{
    bool ok = false;
    onPlayerThread([&] {
        ok = engine_->stop();
        session_ = engine_->session();
    });
    return ok;
}

void LoopPlayer::close()
{
    onPlayerThread([&] {
        engine_->close();
        session_ = engine_->session();
    });
    open_ = false;
}

qint64 LoopPlayer::underrunBytes() const
{
    qint64 bytes = 0;
    onPlayerThread([&] { bytes = engine_->underrunBytes(); });
    return bytes;
}

void LoopPlayer::setMemoryLoopLimit(qsizetype bytes)
{
    onPlayerThread([&] { engine_->setMemoryLimit(bytes); });
}

int LoopPlayer::decoderStarts() const
{
    int starts = 0;
    onPlayerThread([&] { starts = engine_->decoderStarts(); });
    return starts;
}

void LoopPlayer::engineDelivered(quint64 session)
{
    if (open_ && session == session_)
        Q_EMIT notify();
}

} // namespace zl

// LoopEngine: the looping player's works, on the player's own thread: decodes a media file on
// demand into a small ring that an audio sink pulls from, and decodes it again from its start
// when asked, right behind the round still sounding.
#include "audio/LoopEngine.h"

#include "audio/LoopPlayer.h"
#include "audio/PcmConverter.h"
#include "audio/PcmRing.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace zl {

LoopEngine::LoopEngine(QObject* parent) : QObject(parent) {}

LoopEngine::~LoopEngine()
{
    close();
}

qint64 LoopEngine::underrunBytes() const
{
    return ring_ ? ring_->missed() : 0;
}

bool LoopEngine::open(const QString& fileName)
{
    close();
    if (fileName.isEmpty() || QMediaDevices::defaultAudioOutput().isNull())
        return false;
    const QAudioFormat format = LoopPlayer::outputFormat();
    source_ = QUrl::fromLocalFile(fileName);
    ring_ = std::make_unique<PcmRing>(
        qsizetype(format.bytesForDuration(qint64(LoopPlayer::LeadMs) * 1000)));
    ring_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    ring_->drained = [this] {
        scheduleFill();
    };
    converter_ = std::make_unique<PcmConverter>(format);
    decoder_ = std::make_unique<QAudioDecoder>();
    if (!decoder_->isSupported()) {
        close();
        return false;
    }
    decoder_->setAudioFormat(format);
    connect(decoder_.get(), &QAudioDecoder::bufferReady, this, &LoopEngine::fill);
    connect(decoder_.get(), &QAudioDecoder::finished, this, &LoopEngine::decoderFinished);
    connect(decoder_.get(), qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            &LoopEngine::decoderFailed);

    // The file counts as playable once its first sound is decoded.
    startDecoding();
    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
    QTimer poll;
    connect(&poll, &QTimer::timeout, &wait, [&] {
        if (gotSound_ || failed_ || !decoding_)
            wait.quit();
    });
    timeout.start(LoopPlayer::OpenTimeoutMs);
    poll.start(5);
    if (!gotSound_ && !failed_ && decoding_)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!gotSound_) {
        close();
        return false;
    }
    return true;
}

void LoopEngine::startDecoding()
{
    converter_->reset();
    roundDelivered_ = false;
    roundHasSound_ = false;
    noticeSent_ = false;
    decoding_ = true;
    decoder_->stop();
    decoder_->setSource(source_);
    decoder_->start();
}

bool LoopEngine::play()
{
    if (!decoder_ || failed_)
        return false;
    if (sink_ && roundDelivered_) {
        // The last round is all queued: the next one goes right behind it.
        startDecoding();
    } else if (!sink_ && !decoding_ && ring_->used() == 0 && pending_.isEmpty()) {
        // Stopped, or played to the end: from the start again.
        startDecoding();
    }
    if (!sink_) {
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(),
                                             LoopPlayer::outputFormat());
        // Room for a stalled player thread before the sink runs dry.
        sink_->setBufferSize(
            LoopPlayer::outputFormat().bytesForDuration(LoopPlayer::SinkBufferMs * 1000));
        connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && roundDelivered_ && ring_->used() == 0 &&
                pending_.isEmpty())
                // What the sink holds still has to be heard.
                QTimer::singleShot(LoopPlayer::SinkBufferMs * 2, this, &LoopEngine::sinkRanDry);
        });
        sink_->start(ring_.get());
        if (sink_->error() != QAudio::NoError) {
            sink_.reset();
            return false;
        }
    }
    fill();
    return true;
}

bool LoopEngine::stop()
{
    if (!decoder_)
        return false;
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    decoder_->stop();
    decoding_ = false;
    roundDelivered_ = false;
    noticeSent_ = false;
    ++session_;
    pending_.clear();
    ring_->clear();
    return true;
}

void LoopEngine::close()
{
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    if (decoder_) {
        decoder_->disconnect(this);
        decoder_->stop();
        decoder_.reset();
    }
    ring_.reset();
    converter_.reset();
    pending_.clear();
    decoding_ = false;
    roundDelivered_ = false;
    noticeSent_ = false;
    failed_ = false;
    gotSound_ = false;
    ++session_;
}

// The file's sound has been heard to its end and nothing follows.
void LoopEngine::sinkRanDry()
{
    if (!sink_ || !roundDelivered_ || ring_->used() > 0 || !pending_.isEmpty())
        return; // a new round arrived meanwhile
    sink_->stop();
    sink_.reset();
}

void LoopEngine::scheduleFill()
{
    if (fillQueued_)
        return;
    fillQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fillQueued_ = false;
        fill();
    });
}

// Moves decoded sound into the ring while it has room; the decoder waits while it is full.
void LoopEngine::fill()
{
    if (!decoder_ || !ring_)
        return;
    if (!pending_.isEmpty()) {
        const qsizetype taken = ring_->append(pending_.constData(), pending_.size());
        pending_.remove(0, taken);
    }
    while (pending_.isEmpty() && decoder_->bufferAvailable() && ring_->room() > 0) {
        const QAudioBuffer buffer = decoder_->read();
        if (buffer.isValid())
            take(buffer);
    }
    if (!decoding_ && pending_.isEmpty() && !decoder_->bufferAvailable() && gotSound_ && !failed_)
        roundDelivered_ = true;
    // The notice waits until the sound plays.
    if (roundDelivered_ && !noticeSent_ && sink_) {
        noticeSent_ = true;
        Q_EMIT delivered(session_);
    }
}

void LoopEngine::take(const QAudioBuffer& buffer)
{
    if (buffer.byteCount() <= 0)
        return;
    gotSound_ = true;
    roundHasSound_ = true;
    const QByteArray pcm =
        converter_->convert(buffer.format(), buffer.constData<char>(), buffer.byteCount());
    const qsizetype taken = ring_->append(pcm.constData(), pcm.size());
    if (taken < pcm.size())
        pending_ = pcm.mid(taken);
}

// A round without any sound (the file was removed or spoiled meanwhile) ends the music where
// the queued sound ends, rather than starting round after empty round.
void LoopEngine::decoderFinished()
{
    decoding_ = false;
    if (!roundHasSound_)
        failed_ = true;
    fill();
}

void LoopEngine::decoderFailed()
{
    decoderFinished();
}

} // namespace zl

// LoopPlayer: plays a media file's sound with no gap between rounds, decoding on demand into a
// small ring that an audio sink pulls from.
#include "LoopPlayer.h"

#include "PcmConverter.h"
#include "PcmRing.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace zl {

LoopPlayer::LoopPlayer(QObject* parent) : MusicPlayer(parent) {}

LoopPlayer::~LoopPlayer()
{
    close();
}

QAudioFormat LoopPlayer::outputFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

qint64 LoopPlayer::underrunBytes() const
{
    return ring_ ? ring_->missed() : 0;
}

bool LoopPlayer::open(const QString& fileName)
{
    close();
    if (fileName.isEmpty() || QMediaDevices::defaultAudioOutput().isNull())
        return false;
    const QAudioFormat format = outputFormat();
    source_ = QUrl::fromLocalFile(fileName);
    ring_ = std::make_unique<PcmRing>(qsizetype(format.bytesForDuration(qint64(LeadMs) * 1000)));
    ring_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    ring_->drained = [this] { scheduleFill(); };
    converter_ = std::make_unique<PcmConverter>(format);
    decoder_ = std::make_unique<QAudioDecoder>();
    if (!decoder_->isSupported()) {
        close();
        return false;
    }
    decoder_->setAudioFormat(format);
    connect(decoder_.get(), &QAudioDecoder::bufferReady, this, &LoopPlayer::fill);
    connect(decoder_.get(), &QAudioDecoder::finished, this, &LoopPlayer::decoderFinished);
    connect(decoder_.get(), qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            &LoopPlayer::decoderFailed);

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
    timeout.start(OpenTimeoutMs);
    poll.start(5);
    if (!gotSound_ && !failed_ && decoding_)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (!gotSound_) {
        close();
        return false;
    }
    return true;
}

void LoopPlayer::startDecoding()
{
    converter_->reset();
    roundDelivered_ = false;
    noticeSent_ = false;
    decoding_ = true;
    decoder_->stop();
    decoder_->setSource(source_);
    decoder_->start();
}

bool LoopPlayer::play()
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
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), outputFormat());
        // Room for a stalled event loop before the sink runs dry.
        sink_->setBufferSize(outputFormat().bytesForDuration(SinkBufferMs * 1000));
        connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && roundDelivered_ && ring_->used() == 0 &&
                pending_.isEmpty())
                // What the sink holds still has to be heard.
                QTimer::singleShot(SinkBufferMs * 2, this, &LoopPlayer::sinkRanDry);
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

bool LoopPlayer::stop()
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

void LoopPlayer::close()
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
void LoopPlayer::sinkRanDry()
{
    if (!sink_ || !roundDelivered_ || ring_->used() > 0 || !pending_.isEmpty())
        return; // a new round arrived meanwhile
    sink_->stop();
    sink_.reset();
}

void LoopPlayer::scheduleFill()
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
void LoopPlayer::fill()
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
    if (!decoding_ && pending_.isEmpty() && !decoder_->bufferAvailable() && gotSound_ &&
        !failed_)
        roundDelivered_ = true;
    // The notice waits until the sound plays, and reaches the listener after the current
    // command has returned; a notice of a player closed meanwhile is dropped.
    if (roundDelivered_ && !noticeSent_ && sink_) {
        noticeSent_ = true;
        const quint64 session = session_;
        QTimer::singleShot(0, this, [this, session] {
            if (session == session_ && decoder_)
                Q_EMIT notify();
        });
    }
}

void LoopPlayer::take(const QAudioBuffer& buffer)
{
    if (buffer.byteCount() <= 0)
        return;
    gotSound_ = true;
    const QByteArray pcm =
        converter_->convert(buffer.format(), buffer.constData<char>(), buffer.byteCount());
    const qsizetype taken = ring_->append(pcm.constData(), pcm.size());
    if (taken < pcm.size())
        pending_ = pcm.mid(taken);
}

void LoopPlayer::decoderFinished()
{
    decoding_ = false;
    fill();
}

void LoopPlayer::decoderFailed()
{
    decoding_ = false;
    if (!gotSound_)
        failed_ = true;
    fill();
}

} // namespace zl

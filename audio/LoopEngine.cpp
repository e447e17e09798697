// LoopEngine: the looping player's works, on the player's own thread: decodes a media file on
// demand into a small ring that an audio sink pulls from, and decodes it again from its start
// when asked, right behind the round still sounding; a file whose sound fits the memory limit is
// decoded once and its rounds are served from memory.
#include "audio/LoopEngine.h"

#include "audio/EdgeSilence.h"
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

LoopEngine::LoopEngine(QObject* parent)
    : QObject(parent), memoryLimit_(LoopPlayer::MemoryLoopBytes)
{
}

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
    trimmer_ = std::make_unique<EdgeTrimmer>(
        mpegEdgeSilenceFrames(fileName, format.sampleRate()), format.channelCount());
    decoderStarts_ = 0;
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
    startRound();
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
    if (!gotSound_ || failed_) {
        close();
        return false;
    }
    return true;
}

void LoopEngine::startRound()
{
    roundDelivered_ = false;
    noticeSent_ = false;
    if (fromMemory_) {
        clipPos_ = 0;
        return;
    }
    converter_->reset();
    trimmer_->reset();
    roundHasSound_ = false;
    roundDecoded_ = false;
    decoding_ = true;
    collecting_ = !tooLong_;
    clip_.clear();
    ++decoderStarts_;
    decoder_->stop();
    decoder_->setSource(source_);
    decoder_->start();
}

bool LoopEngine::play()
{
    if (!isOpen() || failed_)
        return false;
    if (sink_ && roundDelivered_) {
        // The last round is all queued: the next one goes right behind it.
        startRound();
    } else if (!sink_ && !decoding_ && ring_->used() == 0 && pending_.isEmpty()) {
        // Stopped, or played to the end: from the start again.
        startRound();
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
    if (!isOpen())
        return false;
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    if (decoder_)
        decoder_->stop();
    decoding_ = false;
    roundDecoded_ = true; // nothing more of this round
    collecting_ = false;
    clipPos_ = clip_.size();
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
    trimmer_.reset();
    pending_.clear();
    clip_ = QByteArray();
    clipPos_ = 0;
    collecting_ = false;
    tooLong_ = false;
    fromMemory_ = false;
    decoding_ = false;
    roundDecoded_ = false;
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
    if (!ring_)
        return;
    if (!pending_.isEmpty()) {
        const qsizetype taken = ring_->append(pending_.constData(), pending_.size());
        pending_.remove(0, taken);
    }
    if (fromMemory_) {
        while (pending_.isEmpty() && clipPos_ < clip_.size() && ring_->room() > 0)
            clipPos_ += ring_->append(clip_.constData() + clipPos_, clip_.size() - clipPos_);
        if (pending_.isEmpty() && clipPos_ >= clip_.size())
            roundDelivered_ = true;
    } else if (decoder_) {
        while (pending_.isEmpty() && decoder_->bufferAvailable() && ring_->room() > 0) {
            const QAudioBuffer buffer = decoder_->read();
            if (buffer.isValid())
                take(buffer);
        }
        if (!decoding_ && !roundDecoded_ && !decoder_->bufferAvailable() && gotSound_ &&
            !failed_)
            endDecodedRound();
        if (roundDecoded_ && pending_.isEmpty())
            roundDelivered_ = true;
    }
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
    queue(trimmer_->push(
        converter_->convert(buffer.format(), buffer.constData<char>(), buffer.byteCount())));
}

// Into the ring as far as it has room, the rest waits in pending_; kept in clip_ as well while
// the round is collected.
void LoopEngine::queue(const QByteArray& pcm)
{
    if (pcm.isEmpty())
        return;
    if (collecting_) {
        if (clip_.size() + pcm.size() <= memoryLimit_) {
            clip_ += pcm;
        } else {
            collecting_ = false;
            tooLong_ = true;
            clip_ = QByteArray();
        }
    }
    const qsizetype taken = pending_.isEmpty() ? ring_->append(pcm.constData(), pcm.size()) : 0;
    if (taken < pcm.size())
        pending_.append(pcm.constData() + taken, pcm.size() - taken);
}

// The decoder has given the whole round: the held-back end is settled, and a round collected
// whole becomes the one every later round is played from.
void LoopEngine::endDecodedRound()
{
    roundDecoded_ = true;
    queue(trimmer_->finish());
    if (!collecting_ || clip_.isEmpty())
        return;
    collecting_ = false;
    fromMemory_ = true;
    clip_.squeeze();
    clipPos_ = clip_.size();
    // Its pipeline and buffers are no longer needed; deleted later, as this may run inside one
    // of its signals.
    decoder_->disconnect(this);
    decoder_->stop();
    decoder_.release()->deleteLater();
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
    // A round cut short is not the file's sound.
    collecting_ = false;
    clip_ = QByteArray();
    decoderFinished();
}

} // namespace zl

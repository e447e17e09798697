// LoopPlayer: plays a media file's sound with no gap between rounds, decoding on demand into a
// small ring that an audio sink pulls from.
#pragma once

#include "MusicPlayer.h"

#include <QAudioFormat>
#include <QPointer>
#include <QUrl>

#include <memory>

class QAudioBuffer;
class QAudioDecoder;
class QAudioSink;

namespace zl {

class PcmConverter;
class PcmRing;

class LoopPlayer final : public MusicPlayer {
    Q_OBJECT
public:
    explicit LoopPlayer(QObject* parent = nullptr);
    ~LoopPlayer() override;

    bool open(const QString& fileName) override;
    bool play() override;
    bool stop() override;
    void close() override;
    bool isOpen() const override { return decoder_ != nullptr; }

    // The format every file is converted to before it reaches the sink.
    static QAudioFormat outputFormat();
    // Decoded sound queued ahead of the sink: the ring's size, in milliseconds.
    static constexpr int LeadMs = 2000;
    // The sink's own buffer: how long the event loop may stall before the sound breaks.
    static constexpr int SinkBufferMs = 250;
    // How long open() waits for the first decoded sound before it gives up.
    static constexpr int OpenTimeoutMs = 5000;
    // Bytes the sink found missing since the last play() (an audible gap).
    qint64 underrunBytes() const;

private:
    void startDecoding();
    void fill();
    void scheduleFill();
    void take(const QAudioBuffer& buffer);
    void decoderFinished();
    void decoderFailed();
    void sinkRanDry();

    QUrl source_;
    std::unique_ptr<QAudioDecoder> decoder_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<PcmRing> ring_;
    std::unique_ptr<PcmConverter> converter_;
    QByteArray pending_;          // converted bytes that did not fit into the ring yet
    bool decoding_ = false;       // the decoder runs the current round
    bool roundDelivered_ = false; // the round's last byte is in the ring
    bool noticeSent_ = false;     // the completion notice of this round is on its way
    quint64 session_ = 0;         // counts stops and closes, to drop stale notices
    bool failed_ = false;
    bool gotSound_ = false;
    bool fillQueued_ = false;
};

} // namespace zl

// LoopEngine: the looping player's works, on the player's own thread: decodes a media file on
// demand into a small ring that an audio sink pulls from, and decodes it again from its start
// when asked, right behind the round still sounding; a file whose sound fits the memory limit is
// decoded once and its rounds are served from memory.
#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class QAudioBuffer;
class QAudioDecoder;
class QAudioSink;

namespace zl {

class EdgeTrimmer;
class PcmConverter;
class PcmRing;

class LoopEngine final : public QObject {
    Q_OBJECT
public:
    explicit LoopEngine(QObject* parent = nullptr);
    ~LoopEngine() override;

    bool open(const QString& fileName);
    bool play();
    bool stop();
    void close();
    bool isOpen() const { return decoder_ != nullptr || fromMemory_; }
    // Decoded bytes up to which a file is looped from memory; taken at open().
    void setMemoryLimit(qsizetype bytes) { memoryLimit_ = bytes; }
    // Times the decoder was started since open().
    int decoderStarts() const { return decoderStarts_; }
    // Counts stops and closes; a notice names the session it belongs to.
    quint64 session() const { return session_; }
    qint64 underrunBytes() const;

Q_SIGNALS:
    // The file has been decoded to its end while playing.
    void delivered(quint64 session);

private:
    void startRound();
    void fill();
    void scheduleFill();
    void take(const QAudioBuffer& buffer);
    void queue(const QByteArray& pcm);
    void endDecodedRound();
    void decoderFinished();
    void decoderFailed();
    void sinkRanDry();

    QUrl source_;
    std::unique_ptr<QAudioDecoder> decoder_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<PcmRing> ring_;
    std::unique_ptr<PcmConverter> converter_;
    std::unique_ptr<EdgeTrimmer> trimmer_;
    QByteArray pending_;          // converted bytes that did not fit into the ring yet
    QByteArray clip_;             // the whole round, collected while it fits the limit
    qsizetype clipPos_ = 0;       // the next byte of clip_ for the ring
    qsizetype memoryLimit_;
    bool collecting_ = false;     // the current round is being collected into clip_
    bool tooLong_ = false;        // the file's sound exceeds the limit: always decoded
    bool fromMemory_ = false;     // rounds are served from clip_; no decoder any more
    int decoderStarts_ = 0;
    bool decoding_ = false;       // the decoder runs the current round
    bool roundDecoded_ = false;   // the decoder has given all of the current round
    bool roundDelivered_ = false; // the round's last byte is in the ring
    bool roundHasSound_ = false;  // the current round has decoded some sound
    bool noticeSent_ = false;     // the completion notice of this round is on its way
    quint64 session_ = 0;
    bool failed_ = false;
    bool gotSound_ = false;
    bool fillQueued_ = false;
};

} // namespace zl

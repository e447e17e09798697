// LoopPlayer: plays a media file's sound in rounds with no gap between them, on a thread of its
// own so that a busy event loop of the window does not break the sound.
#pragma once

#include "audio/MusicPlayer.h"

#include <QAudioFormat>
#include <QThread>

namespace zl {

class LoopEngine;

class LoopPlayer final : public MusicPlayer {
    Q_OBJECT
public:
    explicit LoopPlayer(QObject* parent = nullptr);
    ~LoopPlayer() override;

    // Each command waits until the player's thread has carried it out.
    bool open(const QString& fileName) override;
    bool play() override;
    bool stop() override;
    void close() override;
    bool isOpen() const override { return open_; }

    // The format every file is converted to before it reaches the sink.
    static QAudioFormat outputFormat();
    // Decoded sound queued ahead of the sink: the ring's size, in milliseconds.
    static constexpr int LeadMs = 2000;
    // The sink's own buffer: how long the player's thread may stall before the sound breaks.
    static constexpr int SinkBufferMs = 250;
    // How long open() waits for the first decoded sound before it gives up.
    static constexpr int OpenTimeoutMs = 5000;
    // A file whose decoded sound takes at most this (about 47 s) is decoded once and looped from
    // memory: a restarted decoder costs time and, in Qt's GStreamer decoder, memory each round.
    static constexpr qsizetype MemoryLoopBytes = 8 * 1024 * 1024;
    // Lowers or raises that limit for the files opened after the call (0: always decode).
    void setMemoryLoopLimit(qsizetype bytes);
    // Times the decoder was started for the open file.
    int decoderStarts() const;
    // Bytes the sink found missing since the player was opened (an audible gap).
    qint64 underrunBytes() const;

private:
    // Runs `command` on the player's thread and waits for it.
    template <typename F> void onPlayerThread(F command) const;
    void engineDelivered(quint64 session);

    QThread thread_;
    LoopEngine* engine_ = nullptr; // lives on thread_
    bool open_ = false;
    quint64 session_ = 0; // the engine's session after the last command
};

} // namespace zl

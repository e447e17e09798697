// EdgeSilence: the silence an MP3 encoder and decoder add at a file's edges when the file has no
// header telling its encoder delay and padding, and its removal from decoded PCM round by round.
#pragma once

#include <QByteArray>
#include <QString>

namespace zl {

// The decoder's delay in samples, added before the encoder's own delay.
inline constexpr int MpegDecoderDelay = 529;

// How many frames of `outputRate` at each edge of the decoded sound may be silence the codec
// added: two MPEG frames (encoder delay and padding) plus the decoder's delay, at the file's
// rate. 0 when the file is no MPEG audio, or has the gapless header (its decoder then removes the
// silence itself).
int mpegEdgeSilenceFrames(const QString& fileName, int outputRate);
// The same for the file's first bytes.
int mpegEdgeSilenceFrames(const QByteArray& head, int outputRate);

// Removes near-silence of at most `boundFrames` frames at the start and at the end of a round of
// 16-bit PCM; a longer silent stretch is a real pause of the music and stays whole, and so does a
// round that is silent throughout.
class EdgeTrimmer {
public:
    // Frames whose samples all stay below this (of 32768, about -42 dBFS) are near-silent.
    static constexpr int NearSilence = 256;

    EdgeTrimmer(int boundFrames, int channels) : bound_(boundFrames), frameBytes_(2 * channels) {}
    int boundFrames() const { return bound_; }

    // Starts a round.
    void reset();
    // Takes the next piece of the round; returns what may be played now (a possibly trailing
    // silence is held back until sound follows it or the round ends).
    QByteArray push(const QByteArray& pcm);
    // The round's end: returns what is still to be played of the held-back part.
    QByteArray finish();

private:
    bool silent(const char* frame) const;
    QByteArray pushTrailing(const QByteArray& pcm);

    int bound_;
    int frameBytes_;
    bool leading_ = true;  // no sound yet in this round
    QByteArray held_;      // held-back frames: the round's silent start, or its silent tail
    qsizetype runFrames_ = 0; // length of the silent tail so far, held or passed on
};

} // namespace zl

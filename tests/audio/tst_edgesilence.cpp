// Tests of the codec silence at an MP3's edges: which files carry it, and its removal from
// synthetic PCM, fed whole and in pieces.
#include "audio/EdgeSilence.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

using namespace zl;

namespace {

constexpr int Bound = 2 * 1152 + MpegDecoderDelay;

// Stereo 16-bit PCM: `silent` frames of low noise (below the near-silence level), `tone` frames
// of a 440 Hz sine, `after` frames of noise again.
QByteArray pcm(int silent, int tone, int after)
{
    QByteArray bytes;
    auto frame = [&](qint16 v) {
        bytes.append(reinterpret_cast<const char*>(&v), 2);
        bytes.append(reinterpret_cast<const char*>(&v), 2);
    };
    for (int i = 0; i < silent; ++i)
        frame(qint16((i * 37) % 161 - 80));
    for (int i = 0; i < tone; ++i)
        frame(qint16(std::lround(16000.0 * std::sin(2.0 * M_PI * 440.0 * (i + 1) / 44100.0))));
    for (int i = 0; i < after; ++i)
        frame(qint16((i * 53) % 121 - 60));
    return bytes;
}

QByteArray trimmed(const QByteArray& round, int piece, int bound = Bound)
{
    EdgeTrimmer trimmer(bound, 2);
    QByteArray out;
    for (int round2 = 0; round2 < 2; ++round2) { // a second round gives the same
        trimmer.reset();
        out.clear();
        for (qsizetype at = 0; at < round.size(); at += piece)
            out += trimmer.push(round.mid(at, piece));
        out += trimmer.finish();
    }
    return out;
}

bool runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class TestEdgeSilence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trimsOnlyWhatACodecAdds_data();
    void trimsOnlyWhatACodecAdds();
    void filesWithoutTheGaplessHeader_data();
    void filesWithoutTheGaplessHeader();
};

void TestEdgeSilence::trimsOnlyWhatACodecAdds_data()
{
    QTest::addColumn<QByteArray>("round");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("bound");
    const int tone = 44100 / 4 + 7; // ends away from a zero crossing
    // lame's delay with the decoder's (1105 frames) before, padding to a whole frame after.
    QTest::newRow("codec silence at both edges")
        << pcm(1105, tone, 551) << pcm(0, tone, 0) << Bound;
    QTest::newRow("silence of just the bound") << pcm(Bound, tone, Bound) << pcm(0, tone, 0)
                                               << Bound;
    // A pause longer than a codec adds belongs to the music.
    QTest::newRow("real pause at the start")
        << pcm(22050, tone, 551) << pcm(22050, tone, 0) << Bound;
    QTest::newRow("real pause at the end")
        << pcm(1105, tone, 22050) << pcm(0, tone, 22050) << Bound;
    QTest::newRow("one frame over the bound") << pcm(Bound + 1, tone, Bound + 1)
                                              << pcm(Bound + 1, tone, Bound + 1) << Bound;
    // A short silence inside the music is not at an edge.
    QTest::newRow("short pause inside")
        << pcm(1105, tone, 1000) + pcm(0, tone, 551) << pcm(0, tone, 1000) + pcm(0, tone, 0)
        << Bound;
    QTest::newRow("silent throughout") << pcm(2000, 0, 0) << pcm(2000, 0, 0) << Bound;
    QTest::newRow("no bound: nothing trimmed") << pcm(1105, tone, 551) << pcm(1105, tone, 551)
                                               << 0;
}

void TestEdgeSilence::trimsOnlyWhatACodecAdds()
{
    QFETCH(QByteArray, round);
    QFETCH(QByteArray, expected);
    QFETCH(int, bound);
    // Whole, in decoder-sized buffers, in odd pieces and frame by frame.
    for (const int piece : {int(round.size()), 4608, 4 * 333, 4}) {
        const QByteArray out = trimmed(round, piece, bound);
        QVERIFY2(out == expected, qPrintable(QStringLiteral("pieces of %1 bytes: %2 frames, not %3")
                                                 .arg(piece)
                                                 .arg(out.size() / 4)
                                                 .arg(expected.size() / 4)));
    }
}

void TestEdgeSilence::filesWithoutTheGaplessHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");
    // 44.1 kHz MPEG-1: two frames of 1152 samples and the decoder's 529.
    QTest::newRow("sox mp3") << QStringLiteral("sox.mp3") << Bound;
    // 22.05 kHz MPEG-2: frames of 576 samples, twice as long at the output's rate.
    QTest::newRow("sox mp3 at 22.05 kHz") << QStringLiteral("sox22.mp3")
                                          << 2 * (2 * 576 + MpegDecoderDelay);
    QTest::newRow("sox mp3 behind an ID3 tag") << QStringLiteral("tagged.mp3") << Bound;
    // lame writes the header: its decoder trims the file itself.
    QTest::newRow("lame mp3") << QStringLiteral("lame.mp3") << 0;
    QTest::newRow("wav") << QStringLiteral("tone.wav") << 0;
    QTest::newRow("flac") << QStringLiteral("tone.flac") << 0;
    QTest::newRow("text") << QStringLiteral("text.mp3") << 0;
    QTest::newRow("missing") << QStringLiteral("missing.mp3") << 0;
}

void TestEdgeSilence::filesWithoutTheGaplessHeader()
{
    QFETCH(QString, name);
    QFETCH(int, frames);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QStringList synth = {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("2")};
    const QStringList sine = {QStringLiteral("synth"), QStringLiteral("0.5"),
                              QStringLiteral("sine"), QStringLiteral("440")};
    QVERIFY(runTool(QStringLiteral("sox"),
                    synth + QStringList{QStringLiteral("-r"), QStringLiteral("44100"), wav} +
                        sine));
    const QString path = dir.filePath(name);
    if (name == QStringLiteral("sox.mp3") || name == QStringLiteral("tagged.mp3")) {
        QVERIFY(runTool(QStringLiteral("sox"), {wav, dir.filePath(QStringLiteral("sox.mp3"))}));
    } else if (name == QStringLiteral("sox22.mp3")) {
        QVERIFY(runTool(QStringLiteral("sox"), {wav, QStringLiteral("-r"),
                                                QStringLiteral("22050"), path}));
    } else if (name == QStringLiteral("lame.mp3")) {
        QVERIFY(runTool(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, path}));
    } else if (name == QStringLiteral("tone.flac")) {
        QVERIFY(runTool(QStringLiteral("sox"), {wav, path}));
    } else if (name == QStringLiteral("text.mp3")) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("Это не музыка.\n").repeated(100));
    }
    if (name == QStringLiteral("tagged.mp3")) {
        // An ID3v2.3 tag of 3000 bytes (a syncsafe size) with zero padding.
        QFile plain(dir.filePath(QStringLiteral("sox.mp3")));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QByteArray tagged("ID3\x03\x00\x00\x00\x00\x17\x38", 10);
        tagged += QByteArray(3000, '\0') + plain.readAll();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tagged);
    }
    QCOMPARE(mpegEdgeSilenceFrames(path, 44100), frames);
}

QTEST_GUILESS_MAIN(TestEdgeSilence)
#include "tst_edgesilence.moc"

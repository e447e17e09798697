// Tests of the PCM conversion to the player's output format: sample formats, channel mixing,
// and resampling that carries on seamlessly from one decoded buffer to the next.
#include "audio/PcmConverter.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

using namespace zl;

namespace {

QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sample)
{
    // An unset sample format would leave the QAudioFormat invalid, so all three properties are set
    // here.
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sample);
    return f;
}

// Both the target of each converter in these tests and the input of the pass-through row.
// samples() relies on it being 16-bit, and indexes such as 2 * i rely on left and right
// alternating.
const QAudioFormat kOut = format(44100, 2, QAudioFormat::Int16);

std::vector<qint16> samples(const QByteArray& bytes)
{
    // The division drops an odd last byte, and memcpy avoids reading qint16 values through a char
    // pointer that may not be aligned for them.
    std::vector<qint16> out(size_t(bytes.size() / 2));
    std::memcpy(out.data(), bytes.constData(), out.size() * 2);
    return out;
}

// A sine of `hz` as 16-bit frames of `channels` equal channels.
QByteArray sine(int rate, int channels, double hz, int frames)
{
    // Frame 0 is at phase zero and the peak of 16000 is about half of the 16-bit range, so nothing
    // clips and the expected value at any time can be computed directly.
    QByteArray bytes;
    for (int i = 0; i < frames; ++i) {
        const auto s = qint16(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            bytes.append(reinterpret_cast<const char*>(&s), 2);
    }
    return bytes;
}

} // namespace

class TestPcmConverter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sampleFormatsAndChannels_data();
    void sampleFormatsAndChannels();
    void resamplingIsSeamlessAcrossBuffers_data();
    void resamplingIsSeamlessAcrossBuffers();
    void resetStartsAfresh();
};

void TestPcmConverter::sampleFormatsAndChannels_data()
{
    QTest::addColumn<QAudioFormat>("in");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<int>>("expected"); // output samples, left and right
    // 0.5 * 32767 is 16383.5, hence 16384. The values beyond full scale must stop at the limit
    // instead of wrapping round to the other sign.
    const float floats[] = {0.5f, -0.25f, 2.0f, -2.0f};
    // Unsigned 8-bit sound has its zero at 128, so 255 becomes 127 / 128 * 32767, about 32511, and
    // 0 becomes -32767.
    const quint8 bytes[] = {128, 255, 0};
    const qint16 six[] = {100, 200, 300, 400, 500, 600};
    // 1 << 30 is half of the 32-bit full scale, so it must come out as half of the 16-bit one,
    // 16384.
    const qint32 ints[] = {1 << 30, -(1 << 30)};
    // The length is given because the data contains a zero byte. In little-endian order the four
    // bytes are the samples 1 and -1.
    QTest::newRow("same format passes through")
        << kOut << QByteArray("\x01\x00\xff\xff", 4) << QList<int>{1, -1};
    QTest::newRow("float stereo, clamped")
        << format(44100, 2, QAudioFormat::Float)
        << QByteArray(reinterpret_cast<const char*>(floats), sizeof floats)
        << QList<int>{16384, -8192, 32767, -32767};
    QTest::newRow("unsigned 8-bit mono to both channels")
        << format(44100, 1, QAudioFormat::UInt8)
        << QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes)
        << QList<int>{0, 0, 32511, 32511, -32767, -32767};
    QTest::newRow("32-bit stereo") << format(44100, 2, QAudioFormat::Int32)
                                   << QByteArray(reinterpret_cast<const char*>(ints), sizeof ints)
                                   << QList<int>{16384, -16384};
    QTest::newRow("six channels keep the front pair")
        << format(44100, 6, QAudioFormat::Int16)
        << QByteArray(reinterpret_cast<const char*>(six), sizeof six) << QList<int>{100, 200};
}

void TestPcmConverter::sampleFormatsAndChannels()
{
    QFETCH(QAudioFormat, in);
    QFETCH(QByteArray, data);
    QFETCH(QList<int>, expected);
    PcmConverter converter(kOut);
    // Input and output rates are equal in these rows, so each input frame gives one output frame
    // and the results can be listed by hand.
    const std::vector<qint16> out = samples(converter.convert(in, data.constData(), data.size()));
    // Must stay ahead of the loop: a failed comparison returns, so the loop can't index past the
    // end of a short result.
    QCOMPARE(int(out.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs(out[size_t(i)] - expected[i]) <= 1,
                 qPrintable(QStringLiteral("sample %1: %2, expected %3")
                                .arg(i)
                                .arg(out[size_t(i)])
                                .arg(expected[i])));
}

void TestPcmConverter::resamplingIsSeamlessAcrossBuffers_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("split"); // frames in the first buffer
    // At 22050 Hz an output frame advances half an input frame, at 8000 Hz about 0.18 and at 96000
    // Hz about 2.18, so the cut is tried with both slower and faster input. A split has to stay
    // below rate / 10, the number of frames made.
    QTest::newRow("22050 Hz, even split") << 22050 << 1000;
    QTest::newRow("22050 Hz, odd split") << 22050 << 777;
    QTest::newRow("48000 Hz") << 48000 << 1001;
    QTest::newRow("8000 Hz") << 8000 << 333;
    QTest::newRow("96000 Hz, tiny first buffer") << 96000 << 1;
}

void TestPcmConverter::resamplingIsSeamlessAcrossBuffers()
{
    QFETCH(int, rate);
    QFETCH(int, split);
    const QAudioFormat in = format(rate, 1, QAudioFormat::Int16);
    const int frames = rate / 10; // 100 ms of 440 Hz
    const QByteArray data = sine(rate, 1, 440.0, frames);

    PcmConverter whole(kOut);
    const std::vector<qint16> one = samples(whole.convert(in, data.constData(), data.size()));
    PcmConverter parts(kOut);
    // A mono 16-bit frame is two bytes, so split * 2 cuts between frames.
    QByteArray joined = parts.convert(in, data.constData(), split * 2);
    joined += parts.convert(in, data.constData() + split * 2, data.size() - split * 2);
    const std::vector<qint16> two = samples(joined);

    // 100 ms at 44.1 kHz, less the part after the last input frame, which waits for the next
    // buffer; the same however the input was cut.
    QVERIFY(std::abs(int(one.size()) / 2 - 4410) <= 44100 / rate + 1);
    // The next loop indexes both vectors by the size of the first, so the sizes have to agree
    // before it runs.
    QCOMPARE(two.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i)
        QVERIFY2(std::abs(one[i] - two[i]) <= 1, qPrintable(QString::number(i)));
    // And it is still the same tone: each output frame matches the sine at its time.
    for (size_t i = 0; i + 1 < one.size() / 2; i += 97) {
        // Compares the left channel with the ideal curve, as two outputs could agree and both be
        // wrong. Near a zero crossing the sine changes by about 1000 per output frame, so a shift
        // of a single frame breaks the limit of 400.
        const double t = double(i) / 44100.0;
        const double expected = 16000.0 * std::sin(2.0 * M_PI * 440.0 * t);
        // Linear interpolation of 440 Hz stays within 250 of the curve, even from 8 kHz.
        QVERIFY2(
            std::abs(one[2 * i] - expected) < 400.0,
            qPrintable(QStringLiteral("frame %1: %2 vs %3").arg(i).arg(one[2 * i]).arg(expected)));
    }
}

void TestPcmConverter::resetStartsAfresh()
{
    const QAudioFormat in = format(22050, 1, QAudioFormat::Int16);
    const QByteArray data = sine(22050, 1, 440.0, 501);
    PcmConverter converter(kOut);
    const QByteArray first = converter.convert(in, data.constData(), data.size());
    converter.reset();
    // The comparison is exact, with no tolerance: a frame or position kept from the first call
    // would alter the start of the second result.
    QCOMPARE(converter.convert(in, data.constData(), data.size()), first);
}

QTEST_GUILESS_MAIN(TestPcmConverter)
#include "tst_pcmconverter.moc"

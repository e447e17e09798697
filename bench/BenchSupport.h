// BenchSupport: pieces the benchmark programs share: generated Russian words, the older \'hh
// form of a saved editor text, CPU time, resident memory and round figures.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace zl::bench {

// Common Russian words the generated texts are made of.
const QStringList& proseWords();

// A deterministic stream of words picked from `words`; `seed()` is the state after the last
// pick, whose other bits the callers use for punctuation.
class WordPicker {
public:
    WordPicker(const QStringList& words, std::uint32_t seed) : words_(words), seed_(seed) {}

    const QString& next()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return words_.at(qsizetype((seed_ >> 8) % std::uint32_t(words_.size())));
    }
    std::uint32_t seed() const { return seed_; }

private:
    QStringList words_;
    std::uint32_t seed_;
};

// Russian prose of about `bytes` UTF-8 bytes from the words `seed` picks, a full stop now and
// then, a paragraph every 60 words.
QByteArray russianProse(qsizetype bytes, std::uint32_t seed);

// `text` as RTF in the older form of "LastEdit": Windows-1251 with every byte above 0x7F as
// \'hh, a \pard and a group a paragraph.
QByteArray hexEscapedRtf(const QString& text);

// Writes `bytes` to a new file at `path`; false when it could not write them all.
bool writeFile(const QString& path, const QByteArray& bytes);

// CPU time (user and system) of the process, or of the calling thread only, in nanoseconds.
enum class CpuOf { Process, Thread };
qint64 cpuTimeNs(CpuOf who = CpuOf::Process);
inline double cpuTimeMs()
{
    return double(cpuTimeNs()) / 1e6;
}

// Resident memory of the process now, in KB; -1 when /proc cannot tell.
long currentRssKb();
// Peak resident memory of the process so far, in KB.
long peakRssKb();

double median(std::vector<double> v);

// One line of round figures: the median, the least and the largest, in milliseconds, with
// `what` padded to `width` characters.
void report(const char* what, const std::vector<double>& ms, int width);

} // namespace zl::bench

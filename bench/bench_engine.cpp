// Benchmarks of the reading engine.
#include "engine/LineSource.h"
#include "engine/ReadingEngine.h"
#include "engine/ReadingOptions.h"

#include <QStringList>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands the engine a list already in memory, so the timings hold no file reading or decoding.
class ListSource : public zl::LineSource {
public:
    // Implicit sharing makes the by-value copy cheap: the caller's static list and this one share
    // the same text.
    explicit ListSource(QStringList lines) : lines_(std::move(lines)) {}
    int lineCount() const override { return int(lines_.size()); }
    QString line(int index) const override { return lines_.at(index); }

private:
    QStringList lines_;
};

// The default options: smart pause, reaction to punctuation, chunk length 10.
class DefaultOptions : public zl::ReadingOptions {
public:
    bool readNonStop() const override { return false; }
    bool delMin() const override { return false; }
    bool reactOnSigns() const override { return true; }
    bool shortPause() const override { return false; }
    bool longPause() const override { return false; }
    bool smartPause() const override { return true; }
    int chunkLength() const override { return 10; }
};

// About 3 MB of Russian-looking prose in paragraphs, the same on every run.
QStringList russianParagraphs()
{
    static const QStringList syllables{u"ка"_s,   u"ро"_s,  u"ми"_s, u"на"_s,  u"то"_s, u"ле"_s,
                                       u"сти"_s,  u"вы"_s,  u"де"_s, u"пра"_s, u"ло"_s, u"жу"_s,
                                       u"ость"_s, u"ние"_s, u"ши"_s, u"гор"_s};
    std::uint32_t seed = 12345;
    // Linear congruential step modulo 2^32 by unsigned wraparound. The low bits of such a sequence
    // repeat quickly (the lowest one simply alternates), so the low 8 are dropped before the
    // remainder is taken.
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };

    QStringList paragraphs;
    qsizetype total = 0;
    // The limit counts UTF-16 units, with one more per paragraph for a line break. It is tested
    // between paragraphs, so the last one may run past it.
    while (total < 3'000'000) {
        QString paragraph;
        const int sentences = 3 + int(next(12));
        for (int s = 0; s < sentences; ++s) {
            const int words = 4 + int(next(14));
            for (int w = 0; w < words; ++w) {
                QString word;
                const int parts = 1 + int(next(4));
                for (int p = 0; p < parts; ++p)
                    word += syllables.at(next(std::uint32_t(syllables.size())));
                // Each word has at least one syllable, so index 0 exists.
                if (w == 0)
                    word[0] = word[0].toUpper();
                // About one word in eight gets a comma, but not the last of a sentence, where the
                // end mark follows.
                if (w + 1 < words && next(8) == 0)
                    word += u',';
                if (!paragraph.isEmpty())
                    paragraph += u' ';
                paragraph += word;
            }
            // Eight draws in ten give a full stop; otherwise 1 + next(2) picks index 1 or 2, "!"
            // or "?".
            paragraph += QStringView(u".!?").at(next(10) < 8 ? 0 : 1 + next(2));
        }
        total += paragraph.size() + 1;
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

// Builds a new engine in each iteration, so each pass starts from the first line. An empty chunk
// ends the pass, and the chunk count runs on over all iterations.
void streamThrough(benchmark::State& state, const QStringList& lines)
{
    const ListSource source(lines);
    const DefaultOptions options;
    std::int64_t chunks = 0;
    for (auto _ : state) {
        zl::ReadingEngine engine(source, options);
        for (QString chunk = engine.NextChunk(); !chunk.isEmpty(); chunk = engine.NextChunk()) {
            benchmark::DoNotOptimize(chunk);
            ++chunks;
        }
    }
    // items_per_second: chunks per second; tick: time of one NextChunk call.
    state.SetItemsProcessed(chunks);
    // A rate is chunks per second and the inversion turns it into seconds per chunk: 4,000,000
    // chunks in 2 s give 0.5 µs.
    state.counters["tick"] = benchmark::Counter(double(chunks), benchmark::Counter::kIsRate |
                                                                    benchmark::Counter::kInvert);
}

void BM_EngineStreamParagraphs(benchmark::State& state)
{
    // The library may call this function several times while it looks for an iteration count; the
    // static builds the text once, outside the timed loop.
    static const QStringList paragraphs = russianParagraphs();
    streamThrough(state, paragraphs);
}
BENCHMARK(BM_EngineStreamParagraphs)->Unit(benchmark::kMillisecond);

void BM_EngineStreamSingleHugeLine(benchmark::State& state)
{
    // The same prose as a list of one string, so a cost that grows with line length shows against
    // the paragraph benchmark.
    static const QStringList line{russianParagraphs().join(u' ')};
    streamThrough(state, line);
}
BENCHMARK(BM_EngineStreamSingleHugeLine)->Unit(benchmark::kMillisecond);

} // namespace

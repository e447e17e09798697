// reading_tick: how punctually the program's reading tick runs, through its own path (t1 ->
// T1Timer -> the first display line repainted) in the real main window, beside a bare precise
// QTimer and a clock_nanosleep loop of the same interval, in one run. The three take turns in
// rounds so that all see the same load. Usage: zl_reading_tick [rounds] [ticks] [busy threads]
// [stall ms] (defaults 4, 100, 0, 0): busy threads spin to load the machine further; a stall
// blocks the ticking thread once a round, in the middle, to make one tick late on purpose.
#include "bench/BenchSupport.h"
#include "engine/ReadingEngine.h"
#include "session/Clock.h"
#include "support/FakeConverter.h"
#include "support/FakeMusicPlayer.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr int kDelayMs = 50;
constexpr qint64 kDelayNs = qint64(kDelayMs) * 1'000'000;
int stallMs = 0;

// Blocks the thread for the stall, as a long handler or a descheduled process would.
void stall()
{
    if (stallMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
}

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// CPU time of the calling thread, the one that ticks, in nanoseconds.
qint64 cpuTimeNs()
{
    return zl::bench::cpuTimeNs(zl::bench::CpuOf::Thread);
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Nearest-rank percentile of the magnitudes of `values`.
qint64 percentile(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    for (qint64& v : values)
        v = std::abs(v);
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Figures of one way of ticking, pooled over the rounds.
struct Series {
    explicit Series(const char* title) : name(title) {}

    const char* name;
    std::vector<qint64> lateness; // each tick against its due time, ns
    std::vector<qint64> lastTick; // per round: the last tick against the original grid, ns
    int slotsMissed = 0;          // ticks that came a whole interval or more late
    qint64 cpuNs = 0;
    qint64 wallNs = 0;
    // the program only: the first line's repaint against the due time, and the time each chunk
    // stayed on screen against (pause ticks + 1) x delay
    std::vector<qint64> repaint;
    std::vector<qint64> onScreen;

    void print() const
    {
        std::printf("%s\n", name);
        std::printf("  ticks %zu, median |dev| %.3f ms, p99 %.3f ms, max %.3f ms, a slot or more "
                    "late: %d\n",
                    lateness.size(), ms(percentile(lateness, 50)), ms(percentile(lateness, 99)),
                    ms(percentile(lateness, 100)), slotsMissed);
        std::printf("  last tick of each round against the original grid:");
        for (const qint64 d : lastTick)
            std::printf(" %+.1f", ms(d));
        std::printf(" ms\n");
        std::printf("  CPU %.2f %% of one core\n", 100.0 * double(cpuNs) / double(wallNs));
        if (!repaint.empty())
            std::printf("  first line repainted: median %.3f ms, p99 %.3f ms after the due time\n",
                        ms(percentile(repaint, 50)), ms(percentile(repaint, 99)));
        if (!onScreen.empty())
            std::printf("  chunk on screen against (pause ticks + 1) x delay, %zu chunks: median "
                        "|dev| %.3f ms, p99 %.3f ms\n",
                        onScreen.size(), ms(percentile(onScreen, 50)),
                        ms(percentile(onScreen, 99)));
    }
};

// Deterministic Russian prose with sentence ends, commas and capitals, so chunks get pauses.
QString russianProse(int words)
{
    static const QStringList vocabulary =
        QStringLiteral("глаз схватывает слово целиком и строка за строкой текст становится "
                       "понятнее чтение ускоряется когда внимание не отвлекается на "
                       "проговаривание Москва Волга книга журнал статья письмо")
            .split(u' ');
    QString text;
    std::uint32_t seed = 7;
    qsizetype previous = -1;
    for (int i = 0; i < words; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // No word twice in a row: two equal chunks in a row would look like one on screen.
        qsizetype word = qsizetype((seed >> 8) % std::uint32_t(vocabulary.size()));
        if (word == previous)
            word = (word + 1) % vocabulary.size();
        previous = word;
        text += vocabulary.at(word);
        text += (seed & 0x700) == 0       ? QStringLiteral(". ")
                : (seed & 0x700) == 0x100 ? QStringLiteral(", ")
                : i % 80 == 79            ? QStringLiteral("\n")
                                          : QStringLiteral(" ");
    }
    return text;
}

void bareTimerRound(Series& s, int ticks)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kDelayMs);
    QEventLoop loop;
    qint64 start = 0;
    int count = 0;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const qint64 now = monotonicNs();
        ++count;
        const qint64 dev = now - (start + count * kDelayNs);
        s.lateness.push_back(dev);
        if (dev >= kDelayNs)
            ++s.slotsMissed;
        if (count == ticks / 2)
            stall();
        if (count == ticks) {
            timer.stop();
            s.lastTick.push_back(dev);
            loop.quit();
        }
    });
    const qint64 cpu = cpuTimeNs();
    start = monotonicNs();
    timer.start();
    loop.exec();
    s.wallNs += monotonicNs() - start;
    s.cpuNs += cpuTimeNs() - cpu;
}

void nanosleepRound(Series& s, int ticks)
{
    const qint64 cpu = cpuTimeNs();
    const qint64 start = monotonicNs();
    qint64 now = start;
    for (int k = 1; k <= ticks; ++k) {
        const qint64 due = start + k * kDelayNs;
        const timespec at{time_t(due / 1'000'000'000), long(due % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        now = monotonicNs();
        s.lateness.push_back(now - due);
        if (now - due >= kDelayNs)
            ++s.slotsMissed;
        if (k == ticks / 2)
            stall();
    }
    s.lastTick.push_back(now - (start + ticks * kDelayNs));
    s.wallNs += now - start;
    s.cpuNs += cpuTimeNs() - cpu;
}

// Repaints of the first display line whose text differs from the one painted before.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QLabel* label) : label_(label) { label->installEventFilter(this); }
    std::vector<qint64> times;
    QString painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Paint && label_->text() != painted) {
            painted = label_->text();
            times.push_back(monotonicNs());
        }
        return false;
    }

private:
    QLabel* label_;
};

void programRound(Series& s, zl::TForm1& f, int ticks)
{
    QLabel* line = f.MainLines[1];
    PaintWatch watch(line);
    watch.painted = line->text();
    QEventLoop loop;
    qint64 start = 0;
    qint64 slot = 0;
    int count = 0;
    // Per chunk shown: the due time of its tick and its pause ticks.
    std::vector<qint64> chunkDue;
    std::vector<int> chunkPause;
    QString shown = line->text();
    // Connected after the window's own handler, so it runs when T1Timer has done its work.
    const auto connection = QObject::connect(f.t1, &QTimer::timeout, &loop, [&] {
        const qint64 now = monotonicNs();
        // The slot this tick stands for, as the window counts them.
        const qint64 due = start + (slot + 1) * kDelayNs;
        const qint64 missed = std::max<qint64>(0, (now - due) / kDelayNs);
        slot += 1 + missed;
        s.lateness.push_back(now - due);
        if (missed > 0)
            ++s.slotsMissed;
        if (line->text() != shown) {
            shown = line->text();
            chunkDue.push_back(start + slot * kDelayNs);
            chunkPause.push_back(f.session().state().PauseTicks);
        }
        if (++count == ticks / 2)
            stall();
        if (count == ticks) {
            s.lastTick.push_back(now - (start + slot * kDelayNs));
            loop.quit();
        }
    });
    const qint64 cpu = cpuTimeNs();
    start = monotonicNs();
    f.ActBtStart->trigger();
    loop.exec();
    f.ActBtStop->trigger();
    s.wallNs += monotonicNs() - start;
    s.cpuNs += cpuTimeNs() - cpu;
    QObject::disconnect(connection);
    QCoreApplication::processEvents(); // the last repaint

    // Paint i belongs to chunk i: each new text is painted once, after the tick that set it.
    const std::size_t chunks = std::min(watch.times.size(), chunkDue.size());
    for (std::size_t i = 0; i < chunks; ++i)
        s.repaint.push_back(watch.times[i] - chunkDue[i]);
    for (std::size_t i = 0; i + 1 < chunks; ++i) {
        const qint64 expected = (chunkPause[i] + 1) * kDelayNs;
        s.onScreen.push_back(watch.times[i + 1] - watch.times[i] - expected);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const int ticks = argc > 2 ? std::max(2, std::atoi(argv[2])) : 100;
    const int busy = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
    stallMs = argc > 4 ? std::max(0, std::atoi(argv[4])) : 0;

    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int i = 0; i < busy; ++i) {
        spinners.emplace_back([&stop] {
            volatile std::uint64_t x = 0;
            while (!stop.load(std::memory_order_relaxed))
                x = x + 1;
        });
    }

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    zl::installFontSubstitutes();
    zl::SteadyClock clock;
    zl::test::ScriptedDialogs dialogs;
    zl::test::FakeConverter converter;
    zl::test::FakeMusicPlayer player;
    const zl::ProgramWindows windows(zl::FormServices{&dialogs, &clock, &converter, &player});
    zl::TForm1& form1 = windows.form1();
    form1.RichEdit1->setPlainText(russianProse(rounds * ticks * 4));
    form1.UpDown2->setPosition(kDelayMs);
    QCoreApplication::processEvents();
    if (form1.t1->interval() != kDelayMs) {
        std::fprintf(stderr, "the delay did not take: %d ms\n", form1.t1->interval());
        return 1;
    }

    Series program{"program: t1 -> T1Timer -> first display line repainted (real main window)"};
    Series bare{"bare QTimer (Qt::PreciseTimer)"};
    Series sleep{"clock_nanosleep loop (CLOCK_MONOTONIC, absolute due times)"};
    for (int round = 0; round < rounds; ++round) {
        programRound(program, form1, ticks);
        bareTimerRound(bare, ticks);
        nanosleepRound(sleep, ticks);
    }
    stop = true;
    for (std::thread& t : spinners)
        t.join();

    std::printf("%d rounds of %d ticks at %d ms each, %d busy threads, a %d ms stall a round, %u "
                "cores\n",
                rounds, ticks, kDelayMs, busy, stallMs, std::thread::hardware_concurrency());
    program.print();
    bare.print();
    sleep.print();
    return 0;
}

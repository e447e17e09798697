// tick_timing: how punctually a precise 50 ms QTimer ticks, as the reading tick does, and what it
// costs. Each tick is compared with its due time start + k * 50 ms, so lateness that builds up
// shows as drift. Runs for 25 seconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kIntervalMs = 50;
constexpr int kTicks = 500;

// Process CPU time (user and system) in nanoseconds.
qint64 cpuTimeNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) {
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_usec * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// Nearest-rank percentile of sorted values.
qint64 percentile(const std::vector<qint64>& sorted, double p)
{
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    std::vector<qint64> deviations; // ns, positive when late
    deviations.reserve(kTicks);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kIntervalMs);
    QElapsedTimer clock;
    qint64 cpuStart = 0;

    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 due = qint64(deviations.size() + 1) * kIntervalMs * 1'000'000;
        deviations.push_back(now - due);
        if (int(deviations.size()) == kTicks) {
            timer.stop();
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(0, &app, [&] {
        cpuStart = cpuTimeNs();
        clock.start();
        timer.start();
    });
    app.exec();

    const qint64 wallNs = clock.nsecsElapsed();
    const qint64 cpuNs = cpuTimeNs() - cpuStart;

    std::vector<qint64> magnitudes(deviations.size());
    std::transform(deviations.begin(), deviations.end(), magnitudes.begin(),
                   [](qint64 d) { return d < 0 ? -d : d; });
    std::sort(magnitudes.begin(), magnitudes.end());

    std::printf("ticks:            %d at %d ms (Qt::PreciseTimer)\n", kTicks, kIntervalMs);
    std::printf("median |dev|:     %.3f ms\n", ms(percentile(magnitudes, 50)));
    std::printf("p99 |dev|:        %.3f ms\n", ms(percentile(magnitudes, 99)));
    std::printf("max |dev|:        %.3f ms\n", ms(magnitudes.back()));
    std::printf("last tick (drift): %+.3f ms\n", ms(deviations.back()));
    std::printf("wall time:        %.3f s\n", double(wallNs) / 1e9);
    std::printf("CPU:              %.3f ms, %.4f %% of one core\n", ms(cpuNs),
                100.0 * double(cpuNs) / double(wallNs));
    return 0;
}

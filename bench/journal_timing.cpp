// The training journal with 100,000 runs (zl_journal_timing [runs] [folder to keep it in]): inserting them, opening and reading them as the
// journal window would, the bytes per run, and how long one record call holds its thread.
#include "journal/Journal.h"
#include "journal/JournalRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace zl;

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Run `n` of a journal ending now: twenty runs a day going back in time (100,000 runs make
// 13.7 years), 300 texts.
JournalRun runNumber(int n, const QDateTime& now)
{
    JournalRun run;
    run.endedAt = now.addSecs(-qint64(n) * 4320 - n % 7 * 60);
    run.title = QStringLiteral("Книга номер %1 — повесть о быстром чтении.fb2").arg(n % 300);
    run.fingerprint = textFingerprint(run.title);
    run.percentStart = n % 90;
    run.percentEnd = n % 90 + 5;
    run.activeMs = 300000 + n % 600000;
    run.charsShown = int(run.activeMs / 60000 * (900 + n % 1500));
    run.wordsShown = run.charsShown / 7;
    run.delayMs = 150 + n % 250;
    run.lines = 1 + n % 9;
    run.chunkLength = 12 + n % 30;
    run.pauseMode = PauseMode(n % 4);
    run.fullScreen = n % 3 == 0;
    if (n % 10 == 0)
        run.comprehension = 70 + n % 31;
    return run;
}

qint64 sizeOf(const QString& path)
{
    qint64 total = 0;
    for (const char* suffix : {"", "-wal", "-shm"})
        total += QFileInfo(path + QLatin1String(suffix)).size();
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    // A second argument names a folder to keep the journal in.
    QTemporaryDir dir;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(kJournalFileName);
    QFile::remove(path);
    const QDateTime now = QDateTime::currentDateTime();

    QElapsedTimer timer;
    timer.start();
    {
        Journal journal;
        if (!journal.open(path).isOpen())
            return 1;
        for (int first = 0; first < count; first += 1000) {
            QList<JournalRun> batch;
            for (int n = first; n < std::min(count, first + 1000); ++n)
                batch.append(runNumber(n, now));
            if (!journal.recordRuns(batch)) {
                std::printf("%s\n", journal.lastError().toUtf8().constData());
                return 1;
            }
        }
    }
    std::printf("insert %d runs in batches of 1000: %.0f ms\n", count, double(timer.elapsed()));
    std::printf("file: %lld bytes, %.1f bytes per run\n", sizeOf(path),
                double(sizeOf(path)) / count);

    // The window: open a connection beside the recorder's, read every run, the figures of the
    // whole journal; then a year of runs with its daily medians, as a chart would redraw it.
    std::vector<double> startup, window, windowCpu, readAll, figures, year, yearCpu;
    for (int round = 0; round < 5; ++round) {
        {
            timer.restart();
            Journal journal;
            journal.open(path, JournalOpenMode::Startup);
            startup.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        timer.restart();
        double cpu = threadCpuMs();
        Journal journal;
        journal.open(path, JournalOpenMode::Attach);
        const QList<JournalRun> runs = journal.runs();
        readAll.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (runs.size() != count)
            return 1;
        QElapsedTimer part;
        part.start();
        const auto best = personalBest(runs, SpeedUnit::Chars);
        const Trend trend = trendOf(dailyMedians(runs, SpeedUnit::Chars));
        figures.push_back(double(part.nsecsElapsed()) / 1e6);
        window.push_back(double(timer.nsecsElapsed()) / 1e6);
        windowCpu.push_back(threadCpuMs() - cpu);

        timer.restart();
        cpu = threadCpuMs();
        const QList<JournalRun> lastYear = journal.runs(now.addYears(-1), {});
        const QList<DailyMedian> days = dailyMedians(lastYear, SpeedUnit::Chars);
        year.push_back(double(timer.nsecsElapsed()) / 1e6);
        yearCpu.push_back(threadCpuMs() - cpu);
        if (round == 0)
            std::printf("best %d chars/min, trend %+.1f %% over %d days; a year: %lld runs, %lld "
                        "days\n",
                        best ? best->speedIn(SpeedUnit::Chars) : 0, trend.percent, trend.days,
                        qint64(lastYear.size()), qint64(days.size()));
    }
    std::printf("open at start-up (page check included): median %.1f ms\n", median(startup));
    std::printf("window: open, read every run, best, daily medians and trend: median %.1f ms "
                "(CPU %.1f ms; reading %.1f ms, figures %.1f ms), medians of 5\n",
                median(window), median(windowCpu), median(readAll), median(figures));
    std::printf("a year of runs read with its daily medians: median %.1f ms (CPU %.1f ms)\n",
                median(year), median(yearCpu));

    // Recording: each call on this thread, the writes on the recorder's.
    std::vector<double> calls;
    {
        JournalRecorder recorder(path);
        recorder.waitForPending();
        for (int n = 0; n < 200; ++n) {
            const JournalRun run = runNumber(n, now.addSecs(3600));
            timer.restart();
            recorder.record(run);
            calls.push_back(double(timer.nsecsElapsed()) / 1e6);
            QThread::msleep(5);
        }
        recorder.waitForPending();
        if (!recorder.lastFailure().isEmpty())
            return 1;
    }
    std::printf("record call on the calling thread, 200 runs: median %.3f ms, longest %.3f ms\n",
                median(calls), *std::max_element(calls.begin(), calls.end()));

    // What the same write costs where it is done: one transaction with a full sync.
    std::vector<double> writes;
    {
        Journal journal;
        journal.open(path, JournalOpenMode::Attach);
        for (int n = 0; n < 50; ++n) {
            const JournalRun run = runNumber(n, now.addSecs(7200));
            timer.restart();
            journal.recordRun(run);
            writes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("one run written on the worker (transaction, full sync), 50 runs: median %.2f ms, "
                "longest %.2f ms\n",
                median(writes), *std::max_element(writes.begin(), writes.end()));
    return 0;
}

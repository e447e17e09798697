// journal_window: the journal window over a journal of 100,000 runs (two years, about 137 a day):
// the time from its creation to its first paint, switching to a year and to all runs, and the
// chart's redraw over a year of runs; in-process on the offscreen platform. Prints medians.
#include "bench/BenchSupport.h"
#include "journal/Journal.h"
#include "journal/JournalRecorder.h"
#include "support/ScriptedDialogs.h"
#include "ui/panels/JournalChart.h"
#include "ui/panels/JournalRunsModel.h"
#include "ui/windows/JournalWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kDays = 730;

// Apart from the current time the data repeats from launch to launch, since the seed starts at a
// fixed number. Runs come out oldest first, and a count of zero gives an empty list.
QList<zl::JournalRun> manyRuns(int count)
{
    QList<zl::JournalRun> runs;
    runs.reserve(count);
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 spanMs = qint64(kDays) * 86'400'000;
    std::uint32_t seed = 7;
    for (int n = 0; n < count; ++n) {
        seed = seed * 1664525u + 1013904223u;
        zl::JournalRun run;
        // Multiplying before dividing keeps the spacing even, and the 64-bit span keeps the
        // product from overflowing an int. With 100,000 runs the step is 63,072,000,000 / 100,000
        // = 630,720 ms, about ten and a half minutes, and the last run ends one step before now.
        run.endedAt = now.addMSecs(-spanMs + spanMs * n / count);
        run.title = QStringLiteral("Книга %1.fb2").arg(n % 40);
        // The fingerprint is taken from the title, so the runs are spread over 40 books instead of
        // each having its own.
        run.fingerprint = zl::textFingerprint(run.title);
        run.percentStart = n % 90;
        run.percentEnd = n % 90 + 5;
        run.activeMs = 60'000 + (seed >> 20) % 600'000;
        // Dividing by 60,000.0 turns the active time into minutes, which are multiplied by a speed
        // of 600 to 2,099 characters a minute. One minute at 600 gives 600 characters, and the
        // next line makes 85 words of them.
        run.charsShown = int(run.activeMs / 60'000.0 * (600 + (seed >> 8) % 1500));
        run.wordsShown = run.charsShown / 7;
        run.delayMs = 150 + n % 200;
        run.lines = 1 + n % 9;
        run.chunkLength = 10 + n % 30;
        run.pauseMode = zl::PauseMode(n % 4);
        run.fullScreen = n % 3 == 0;
        runs.append(run);
    }
    return runs;
}

// Notes the paints of the chart and of the table's rows.
class Paints : public QObject {
public:
    QObject* chart = nullptr;
    QObject* rows = nullptr;
    bool chartPainted = false;
    bool rowsPainted = false;

protected:
    // Installed on the application, this sees the events of every widget, so it picks out the two
    // watched ones by pointer. The flags stay set once raised, and returning false lets the event
    // go on to its widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            chartPainted = chartPainted || watched == chart;
            rowsPainted = rowsPainted || watched == rows;
        }
        return false;
    }
};

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    {
        // The writer lives in this block alone, so it is destroyed before the recorder and the
        // reader are given the same path.
        zl::Journal writer;
        if (!writer.open(path).isOpen())
            return 1;
        // The runs are made before the clock starts, so the printed time covers the writing alone.
        QList<zl::JournalRun> runs = manyRuns(count);
        QElapsedTimer clock;
        clock.start();
        if (!writer.recordRuns(runs))
            return 1;
        std::printf("%d runs written in one transaction in %.0f ms\n", count, msSince(clock));
    }
    zl::JournalRecorder recorder(path);
    recorder.waitForPending();
    zl::Journal reader;
    if (!reader.open(path, zl::JournalOpenMode::Attach).isOpen())
        return 1;
    std::printf("journal file: %lld bytes, %.0f bytes a run\n",
                static_cast<long long>(QFileInfo(path).size()),
                double(QFileInfo(path).size()) / count);

    zl::test::ScriptedDialogs dialogs;
    std::vector<double> created, painted, year, all, allCpu, redraw, refill, read;
    int yearRuns = 0;
    // The window is new in each round while the reader and the recorder are kept, so anything they
    // hold on to carries over to later rounds.
    for (int round = 0; round < kRounds; ++round) {
        Paints paints;
        app.installEventFilter(&paints);
        QElapsedTimer clock;
        clock.start();
        zl::JournalWindow window(reader, recorder, zl::SpeedUnit::Chars, QString(), dialogs);
        created.push_back(msSince(clock));
        // The widgets exist only once the window is built. Until these pointers are set the filter
        // matches nothing, which loses no paint because the window is shown afterwards.
        paints.chart = window.chart();
        paints.rows = window.table()->viewport();
        window.show();
        // The clock still runs from before the constructor, so this figure includes the creation
        // time. After 30 seconds the wait gives up and the time is recorded all the same.
        while (!(paints.chartPainted && paints.rowsPainted) && clock.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        painted.push_back(msSince(clock));
        app.removeEventFilter(&paints);

        clock.restart();
        window.setPeriod(zl::JournalWindow::Period::Year);
        // A repaint draws at once instead of queueing a paint event, so the drawing falls inside
        // the measured time.
        window.repaint();
        year.push_back(msSince(clock));
        yearRuns = int(window.chart()->points().size());

        // The data stays the same here, so this measures drawing alone. Five redraws in each of
        // five rounds give the 25 samples behind the printed median.
        for (int i = 0; i < 5; ++i) {
            clock.restart();
            window.chart()->repaint();
            redraw.push_back(msSince(clock));
        }
        clock.restart();
        window.setUnit(zl::SpeedUnit::Words);
        window.chart()->repaint();
        refill.push_back(msSince(clock));

        // The CPU time is read outside the wall-clock interval on both sides, so taking it does
        // not lengthen the other figure.
        const double cpu = zl::bench::cpuTimeMs();
        clock.restart();
        window.setPeriod(zl::JournalWindow::Period::All);
        window.repaint();
        all.push_back(msSince(clock));
        allCpu.push_back(zl::bench::cpuTimeMs() - cpu);

        clock.restart();
        // This full read gives the share of the switch to all runs that reading could account for,
        // and it also ends the program with 1 if the journal does not return every run written.
        if (reader.runs().size() != count)
            return 1;
        read.push_back(msSince(clock));
    }
    using zl::bench::median;
    std::printf("window created (last 30 days shown): %.1f ms; to first paint: %.1f ms\n",
                median(created), median(painted));
    std::printf("switch to a year (%d runs) and repaint: %.1f ms\n", yearRuns, median(year));
    std::printf("chart redraw, a year of runs: %.1f ms (median of %d); unit switch with "
                "the chart's data remade and redrawn: %.1f ms\n",
                median(redraw), int(redraw.size()), median(refill));
    std::printf("switch to all %d runs and repaint: %.1f ms (CPU %.1f ms); the journal's read of "
                "them alone: %.1f ms\n",
                count, median(all), median(allCpu), median(read));
    std::printf("(medians of %d rounds)\n", kRounds);
    return 0;
}

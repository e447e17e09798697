// run_record: how long the end of a reading run holds the GUI thread, through the main window, now
// that the run goes into the training journal: the Stop button's handler with the journal's
// recording (the text's identity taken from a 10 MB text, the run queued to the recorder's
// thread) beside the same handler with no journal attached. Run by hand.
#include "bench/BenchSupport.h"
#include "controller/TrainingController.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"
#include "ui/widgets/TUpDown.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>

#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype kTextBytes = 10 * 1024 * 1024;
constexpr int kRounds = 20;

// Runs `rounds` runs of 120 ticks and returns how long each Stop took, in milliseconds.
std::vector<double> stopTimes(zl::test::TestWindows& w, int rounds)
{
    zl::TForm1& f = w.form1();
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        f.BtStartClick();
        for (int i = 0; i < 120; ++i) {
            w.clock.advance(f.UpDown2->position());
            f.T1Timer();
        }
        QElapsedTimer timer;
        timer.start();
        f.BtStopClick();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    zl::test::TestWindows w;
    const QString path = w.workDir() + QStringLiteral("/книга.txt");
    if (!zl::bench::writeFile(path, zl::bench::russianProse(kTextBytes, 7))) {
        std::fputs("cannot write the text\n", stderr);
        return 1;
    }
    w.dialogs.openAnswers.enqueue(path);
    w.form1().MnLoadFromFile->trigger();
    if (!zl::test::waitForLoad(w.form1(), 120000)) {
        std::fputs("the text did not load\n", stderr);
        return 1;
    }
    std::printf("%s: %lld characters\n", qPrintable(path),
                static_cast<long long>(w.form1().RichEdit1->document()->characterCount()));

    // The first run opens the journal on the recorder's thread; then every run is recorded.
    const std::vector<double> recorded = stopTimes(w, kRounds);
    w.form1().training().finishWrites();
    zl::bench::report("Stop, run recorded", recorded, 28);

    // The same handler without the journal's part: the session's stop and the display.
    QObject::disconnect(&w.form1().session(), &zl::ReadingSession::runEnded, nullptr, nullptr);
    zl::bench::report("Stop, nothing recorded", stopTimes(w, kRounds), 28);
    return 0;
}

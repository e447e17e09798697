// check_timing: how long the end of a run holds the GUI thread in the main window with a 1 MB
// and a 10 MB Russian text loaded: Stop without the comprehension check (the baseline) and
// with it (the check made over the whole text, its dialog shown). Prints the figures of several
// rounds; run by hand.
#include "bench/BenchSupport.h"
#include "controller/TrainingController.h"
#include "controller/WordLists.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/ComprehensionMenu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer lists;
    lists.start();
    if (zl::WordLists::system()->cyrillic.isEmpty()) {
        std::fprintf(stderr, "no Russian word list: run scripts/install-deps.sh\n");
        return 1;
    }
    std::printf("word lists read once: %.0f ms\n", double(lists.nsecsElapsed()) / 1e6);

    QTemporaryDir dir;
    for (const qsizetype megabytes : {1, 10}) {
        const QString path = dir.filePath(QStringLiteral("text%1.txt").arg(megabytes));
        if (!zl::bench::writeFile(path, zl::bench::russianProse(megabytes << 20, 7)))
            return 1;
        for (const bool check : {false, true}) {
            std::vector<double> stop;
            for (int round = 0; round < kRounds; ++round) {
                zl::test::TestWindows w;
                zl::TForm1& f = w.form1();
                f.comprehensionMenu().checkItem()->setChecked(check);
                w.dialogs.openAnswers.enqueue(path);
                f.MnLoadFromFile->trigger();
                if (!zl::test::waitForLoad(f))
                    return 1;
                f.BtStartClick();
                for (int i = 0; i < 300; ++i) {
                    w.clock.advance(f.UpDown2->position());
                    f.T1Timer();
                }
                QElapsedTimer clock;
                clock.start();
                f.BtStopClick();
                stop.push_back(double(clock.nsecsElapsed()) / 1e6);
                if (check != bool(f.comprehensionMenu().checkDialog())) {
                    std::fprintf(stderr, "the check %s\n", check ? "was not made" : "came");
                    return 1;
                }
            }
            const QByteArray what = QStringLiteral("%1 MB, Stop %2")
                                        .arg(megabytes)
                                        .arg(check ? QStringLiteral("with the check")
                                                   : QStringLiteral("without"))
                                        .toUtf8();
            zl::bench::report(what.constData(), stop, 30);
        }
    }
    return 0;
}

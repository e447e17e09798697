// book_memory: one "Загрузить из файла" of a large text in a fresh main window, as a person
// opens a book: the time until the first chunk is on the reading panel, and the process's
// resident memory (now and at its peak) before the load, after it with the editor hidden, and
// with the editor shown. Usage: zl_book_memory [file] (default: 10 MB of generated Russian
// prose as UTF-8). One load per process, so the peak belongs to it; run it several times.
#include "bench/BenchSupport.h"
#include "engine/ReadingEngine.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype kDefaultBytes = 10 * 1024 * 1024;

double peakMb()
{
    return double(zl::bench::peakRssKb()) / 1024.0;
}

double currentMb()
{
    return double(std::max(0L, zl::bench::currentRssKb())) / 1024.0;
}

void line(const char* what, double ms)
{
    std::printf("  %-40s %8.1f ms\n", what, ms);
}

void memory(const char* when)
{
    std::printf("  %-40s %8.1f MB now, %6.1f MB peak\n", when, currentMb(), peakMb());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("book.txt"));
        if (!zl::bench::writeFile(path, zl::bench::russianProse(kDefaultBytes, 99)))
            return 1;
    }

    zl::test::TestWindows w;
    zl::TForm1& f = w.form1();
    QCoreApplication::processEvents();
    std::printf("%s: %lld bytes\n", qPrintable(path), static_cast<long long>(QFile(path).size()));
    memory("before the load");

    w.dialogs.openAnswers.enqueue(path);
    QElapsedTimer clock;
    clock.start();
    const double cpu = zl::bench::cpuTimeMs();
    f.MnLoadFromFile->trigger();
    zl::test::waitForLoad(f); // read off the GUI thread
    QCoreApplication::processEvents();
    f.ActBtStart->trigger();
    f.T1Timer();
    QCoreApplication::processEvents(); // the chunk painted
    const double shown = double(clock.nsecsElapsed()) / 1e6;
    if (f.MainLines[1]->text().isEmpty() || !w.dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "the load failed\n");
        return 1;
    }
    line("file chosen until the first chunk", shown);
    line("CPU in that time", zl::bench::cpuTimeMs() - cpu);
    std::printf("  %-40s %8d paragraphs, %d characters\n", "editor",
                f.RichEdit1->document()->blockCount(), f.RichEdit1->document()->characterCount());
    memory("editor hidden");

    f.ActBtStop->trigger();
    f.MnShowEdit->trigger();
    // The editor lays a large text out in steps from the event loop.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (f.RichEdit1->isHidden()) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
    }
    memory("editor shown (after 3 s)");
    return 0;
}

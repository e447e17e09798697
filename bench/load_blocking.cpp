// load_blocking: how long "Загрузить из файла" keeps the GUI event loop from running, for a .docx
// converted by the real LibreOffice and a 10 MB Russian text: the largest gap between the ticks of
// a 10 ms timer while the load runs (and for a second after, while the editor lays the text out),
// and the time until the load has ended; beside the same files read the old way, synchronously on
// the GUI thread. Usage: zl_load_blocking [text file] (default: 10 MB of generated prose).
#include "bench/BenchSupport.h"
#include "formats/OfficeConverter.h"
#include "formats/TextFileLoader.h"
#include "support/FakeClock.h"
#include "support/FakeMusicPlayer.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/Fonts.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype kTextBytes = 10 * 1024 * 1024;
constexpr qsizetype kDocumentBytes = 300 * 1024;
constexpr int kSettleMs = 1000;

// The main window with the real converter and fakes for the rest.
struct Windows {
    zl::test::ScriptedDialogs dialogs;
    zl::test::FakeClock clock;
    zl::test::FakeMusicPlayer player;
    std::unique_ptr<zl::ProgramWindows> windows;
    zl::TForm1* form1 = nullptr;

    explicit Windows(zl::DocumentConverter& converter)
    {
        zl::installFontSubstitutes();
        windows = std::make_unique<zl::ProgramWindows>(
            zl::FormServices{&dialogs, &clock, &converter, &player});
        form1 = &windows->form1();
        QCoreApplication::processEvents();
    }
};

// Records the largest gap between the ticks of a 10 ms timer.
class GapMeter {
public:
    GapMeter()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            largest_ = std::max(largest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
    }
    void start()
    {
        largest_ = 0;
        clock_.start();
        timer_.start();
    }
    // The largest gap so far, counting the one still open.
    double largest() const { return std::max(largest_, clock_.nsecsElapsed() / 1e6); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double largest_ = 0;
};

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Figures {
    double total = 0;   // until the load has ended
    double blocked = 0; // largest gap up to then
    double settled = 0; // largest gap in the second after
    int characters = 0;
};

// The load as the window runs it now; `over` first loads the same file, which the second load
// then replaces (and its document is deleted).
Figures loadThroughWindow(zl::DocumentConverter& converter, const QString& path, bool over = false)
{
    Windows w(converter);
    zl::TForm1& f = *w.form1;
    if (over) {
        w.dialogs.openAnswers.enqueue(path);
        f.MnLoadFromFile->trigger();
        while (f.isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runFor(kSettleMs);
    }
    GapMeter gaps;
    QSignalSpy finished(&f, &zl::TForm1::loadFinished);
    w.dialogs.openAnswers.enqueue(path);
    QElapsedTimer clock;
    gaps.start();
    clock.start();
    f.MnLoadFromFile->trigger();
    while (f.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Figures out;
    out.total = double(clock.nsecsElapsed()) / 1e6;
    out.blocked = gaps.largest();
    gaps.start();
    runFor(kSettleMs);
    out.settled = gaps.largest();
    out.characters = f.RichEdit1->document()->characterCount();
    if (!w.dialogs.messages.isEmpty())
        std::fprintf(stderr, "message: %s\n", qPrintable(w.dialogs.messages.join(u'|')));
    return out;
}

// The load as it was made before: read straight into the editor on the GUI thread.
Figures loadSynchronously(zl::DocumentConverter& converter, const QString& path)
{
    Windows w(converter);
    zl::TForm1& f = *w.form1;
    GapMeter gaps;
    QElapsedTimer clock;
    gaps.start();
    clock.start();
    QString error;
    zl::TextFileLoader::load(path, converter, *f.RichEdit1->document(), &error);
    f.ReplaceTabs();
    Figures out;
    out.total = double(clock.nsecsElapsed()) / 1e6;
    out.blocked = out.total; // nothing else ran meanwhile
    gaps.start();
    runFor(kSettleMs);
    out.settled = gaps.largest();
    out.characters = f.RichEdit1->document()->characterCount();
    if (!error.isEmpty())
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
    return out;
}

// A .docx made by LibreOffice from `text`; empty when it could not make one.
QString makeDocx(const QString& soffice, const QString& text, const QTemporaryDir& dir)
{
    QProcess process;
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    process.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=") + profile,
                            QStringLiteral("--convert-to"), QStringLiteral("docx"),
                            QStringLiteral("--outdir"), dir.path(), text});
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        return {};
    const QString docx =
        QDir(dir.path()).filePath(QFileInfo(text).completeBaseName() + QStringLiteral(".docx"));
    return QFileInfo::exists(docx) ? docx : QString();
}

void print(const char* what, const Figures& f)
{
    std::printf("  %-34s %8.0f ms to the end, %6.0f ms longest block; %5.0f ms longest block "
                "in the second after (%d characters)\n",
                what, f.total, f.blocked, f.settled, f.characters);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    QString text = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (text.isEmpty()) {
        text = dir.filePath(QStringLiteral("книга.txt"));
        if (!zl::bench::writeFile(text, zl::bench::russianProse(kTextBytes, 7)))
            return 1;
    }
    zl::OfficeConverter office;
    QString docx;
    if (office.program().isEmpty()) {
        std::fprintf(stderr, "soffice not found: the document is left out\n");
    } else {
        const QString source = dir.filePath(QStringLiteral("документ.txt"));
        zl::bench::writeFile(source, zl::bench::russianProse(kDocumentBytes, 7));
        docx = makeDocx(office.program(), source, dir);
        if (docx.isEmpty())
            std::fprintf(stderr, "soffice could not make a .docx\n");
    }

    std::printf("%s: %lld bytes\n", qPrintable(text),
                static_cast<long long>(QFileInfo(text).size()));
    print("through the window", loadThroughWindow(office, text));
    print("through the window, over itself", loadThroughWindow(office, text, true));
    print("synchronously (the old way)", loadSynchronously(office, text));
    if (!docx.isEmpty()) {
        std::printf("%s: %lld bytes\n", qPrintable(docx),
                    static_cast<long long>(QFileInfo(docx).size()));
        print("through the window", loadThroughWindow(office, docx));
        print("synchronously (the old way)", loadSynchronously(office, docx));
    }
    return 0;
}

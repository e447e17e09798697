// load_timing: how long the main window takes to load a 3 MB Russian text file (UTF-8 and
// Windows-1251) into its hidden editor through "Загрузить из файла", and then to show the first
// chunk. Prints the figures of several rounds; run by hand.
#include "bench/BenchSupport.h"
#include "engine/ReadingEngine.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype kFileBytes = 3 * 1024 * 1024;
constexpr int kRounds = 5;

// Deterministic Russian prose of at least `bytes` bytes once encoded by `encodedSize`:
// sentences of common words, a paragraph every 60 words, a tab now and then; with `indent`
// every paragraph opens with a tab, as in many e-books.
template <typename EncodedSize>
QString russianProse(qsizetype bytes, EncodedSize encodedSize, bool indent = false)
{
    static const QStringList words =
        zl::bench::proseWords() +
        QStringLiteral("статья письмо всё читается быстрее после недели упражнений").split(u' ');
    zl::bench::WordPicker picker(words, 2024);
    QString text;
    int inSentence = 0;
    int inParagraph = 0;
    qsizetype size = 0;
    while (size < bytes) {
        QString word = picker.next();
        const std::uint32_t seed = picker.seed();
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        QString piece = word;
        if (++inSentence == 11) {
            piece += (seed & 0x100) ? u'.' : u'!';
            inSentence = 0;
        } else if ((seed & 0x1F) == 0) {
            piece += u',';
        }
        if (++inParagraph == 60) {
            piece += indent ? QStringLiteral("\n\t") : QStringLiteral("\n");
            inParagraph = 0;
        } else {
            piece += (seed & 0x3FF) == 0 ? u'\t' : u' ';
        }
        size += encodedSize(piece);
        text += piece;
    }
    return text;
}

struct Sample {
    const char* name;
    QByteArray bytes;
};

void report(const char* what, const std::vector<double>& ms)
{
    zl::bench::report(what, ms, 34);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QStringEncoder cp1251("windows-1251");
    if (!cp1251.isValid()) {
        std::fprintf(stderr, "no Windows-1251 encoder\n");
        return 1;
    }
    const QString utf8Text =
        russianProse(kFileBytes, [](const QString& s) { return s.toUtf8().size(); });
    const QString cp1251Text = russianProse(kFileBytes, [](const QString& s) { return s.size(); });
    const QString indented = russianProse(
        kFileBytes, [](const QString& s) { return s.toUtf8().size(); }, true);
    const Sample samples[] = {
        {"UTF-8", utf8Text.toUtf8()},
        {"Windows-1251", cp1251.encode(cp1251Text)},
        {"UTF-8, paragraphs indented by tabs", indented.toUtf8()},
    };

    QTemporaryDir dir;
    for (const Sample& sample : samples) {
        const QString path = dir.filePath(QStringLiteral("sample%1.txt").arg(&sample - samples));
        if (!zl::bench::writeFile(path, sample.bytes))
            return 1;

        std::vector<double> load, events, firstChunk, total, background;
        qsizetype chars = 0;
        int paragraphs = 0;
        for (int round = 0; round < kRounds; ++round) {
            zl::test::TestWindows w;
            zl::TForm1& f = w.form1();
            QCoreApplication::processEvents();
            w.dialogs.openAnswers.enqueue(path);

            QElapsedTimer clock;
            clock.start();
            f.MnLoadFromFile->trigger();
            zl::test::waitForLoad(f); // read off the GUI thread
            const qint64 loaded = clock.nsecsElapsed();
            // Work the load left for the event loop (deferred layout and the like).
            QCoreApplication::processEvents();
            const qint64 idle = clock.nsecsElapsed();
            f.ActBtStart->trigger();
            f.T1Timer();
            const qint64 shown = clock.nsecsElapsed();

            // Work the window does on its own afterwards while the run goes on: the CPU time of
            // half a second of the event loop, reading ticks included.
            const qint64 cpuBefore = zl::bench::cpuTimeNs();
            QEventLoop loop;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
            loop.exec();
            background.push_back(double(zl::bench::cpuTimeNs() - cpuBefore) / 1e6);

            if (!w.dialogs.messages.isEmpty() || f.MainLines[1]->text().isEmpty()) {
                std::fprintf(stderr, "%s: load failed\n", sample.name);
                return 1;
            }
            chars = f.RichEdit1->document()->characterCount();
            paragraphs = f.RichEdit1->document()->blockCount();
            load.push_back(double(loaded) / 1e6);
            events.push_back(double(idle - loaded) / 1e6);
            firstChunk.push_back(double(shown - idle) / 1e6);
            total.push_back(double(shown) / 1e6);
        }
        std::printf("%s: %lld bytes, %lld characters, %d paragraphs, %d rounds\n", sample.name,
                    static_cast<long long>(sample.bytes.size()), static_cast<long long>(chars),
                    paragraphs, kRounds);
        report("load from file", load);
        report("pending events after the load", events);
        report("start and first chunk", firstChunk);
        report("total", total);
        report("CPU in the next 500 ms", background);
    }
    return 0;
}

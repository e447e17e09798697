// load_timing: how long the main window takes to load a 3 MB Russian text file (UTF-8 and
// Windows-1251) into its hidden editor through "Загрузить из файла", and then to show the first
// chunk. Prints the figures of several rounds; run by hand.
#include "ReadingEngine.h"
#include "TestWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sys/resource.h>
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
        QStringLiteral("глаз схватывает слово целиком и строка за строкой текст становится "
                       "понятнее чтение ускоряется когда внимание не отвлекается на "
                       "проговаривание ёмкие фразы запоминаются лучше длинных книга журнал "
                       "статья письмо всё читается быстрее после недели упражнений")
            .split(u' ');
    QString text;
    std::uint32_t seed = 2024;
    int inSentence = 0;
    int inParagraph = 0;
    qsizetype size = 0;
    while (size < bytes) {
        seed = seed * 1664525u + 1013904223u;
        QString word = words.at(qsizetype((seed >> 8) % std::uint32_t(words.size())));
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

// Process CPU time (user and system) in nanoseconds.
qint64 cpuTimeNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) {
        return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

struct Sample {
    const char* name;
    QByteArray bytes;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& ms)
{
    std::printf("  %-34s median %7.1f ms   min %7.1f   max %7.1f\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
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
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sample.bytes) != sample.bytes.size())
            return 1;
        file.close();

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
            const qint64 loaded = clock.nsecsElapsed();
            // Work the load left for the event loop (deferred layout and the like).
            QCoreApplication::processEvents();
            const qint64 idle = clock.nsecsElapsed();
            f.ActBtStart->trigger();
            f.T1Timer();
            const qint64 shown = clock.nsecsElapsed();

            // Work the window does on its own afterwards while the run goes on: the CPU time of
            // half a second of the event loop, reading ticks included.
            const qint64 cpuBefore = cpuTimeNs();
            QEventLoop loop;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
            loop.exec();
            background.push_back(double(cpuTimeNs() - cpuBefore) / 1e6);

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

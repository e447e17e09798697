// book_timing: how long "Загрузить из файла" takes for a 10 MB FB2, a 5 MB EPUB and a 300-page
// PDF, from the chosen file to the first chunk on the reading panel, and how much of it is the
// reader alone. Also the longest the event loop went without a turn during the load. Prints the
// figures of several rounds; run by hand.
#include "bench/BenchSupport.h"
#include "engine/ReadingEngine.h"
#include "formats/BookReader.h"
#include "support/BookFixtures.h"
#include "support/LoadWait.h"
#include "support/TestWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

struct Sample {
    const char* name;
    const char* fileName;
    QByteArray bytes;
};

void report(const char* what, const std::vector<double>& ms)
{
    zl::bench::report(what, ms, 36);
}

QString paragraphsMarkup(const QStringList& paragraphs, const QString& tag)
{
    QString markup;
    for (const QString& paragraph : paragraphs)
        markup += u'<' + tag + u'>' + paragraph + QStringLiteral("</") + tag + u'>';
    return markup;
}

// A 10 MB FB2: sections of twenty paragraphs with titles.
QByteArray fb2Sample()
{
    const QStringList paragraphs = zl::test::russianParagraphs(5'400'000);
    QString body;
    for (qsizetype i = 0; i < paragraphs.size(); i += 20) {
        body += QStringLiteral("<section><title><p>Глава %1</p></title>").arg(i / 20 + 1);
        body += paragraphsMarkup(paragraphs.mid(i, 20), QStringLiteral("p"));
        body += QStringLiteral("</section>");
    }
    return zl::test::fb2Book(body);
}

// A 5 MB EPUB: fifty chapters of XHTML (5 million characters, about 1 MB packed) and 4 MB of
// pictures, which the reader leaves alone.
QByteArray epubSample()
{
    zl::test::ZipEntries pictures;
    std::uint32_t seed = 7;
    for (int i = 0; i < 40; ++i) {
        QByteArray picture(100 * 1024, Qt::Uninitialized);
        for (char& byte : picture) {
            seed = seed * 1664525u + 1013904223u;
            byte = char(seed >> 24);
        }
        pictures.append({QStringLiteral("OEBPS/images/p%1.jpg").arg(i), picture});
    }
    zl::test::ZipEntries chapters;
    const QStringList paragraphs = zl::test::russianParagraphs(5'000'000);
    const qsizetype perChapter = paragraphs.size() / 50 + 1;
    for (qsizetype i = 0; i < paragraphs.size(); i += perChapter) {
        const QString body = QStringLiteral("<h2>Глава %1</h2>").arg(i / perChapter + 1) +
                             paragraphsMarkup(paragraphs.mid(i, perChapter), QStringLiteral("p"));
        chapters.append(
            {QStringLiteral("chapter%1.xhtml").arg(i / perChapter, 3, 10, QLatin1Char('0')),
             zl::test::xhtml(body)});
    }
    return zl::test::epubBook(chapters, QString(), pictures);
}

// A 300-page PDF of book-like pages.
QByteArray pdfSample()
{
    QList<zl::test::PdfPage> pages = zl::test::bookPages(zl::test::russianParagraphs(1'100'000));
    pages.resize(std::min<qsizetype>(pages.size(), 300));
    return zl::test::pdfBook(pages);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::printf("making the samples...\n");
    const Sample samples[] = {
        {"FB2", "book.fb2", fb2Sample()},
        {"EPUB", "book.epub", epubSample()},
        {"PDF", "book.pdf", pdfSample()},
    };

    QTemporaryDir dir;
    for (const Sample& sample : samples) {
        const QString path = dir.filePath(QString::fromLatin1(sample.fileName));
        if (!zl::bench::writeFile(path, sample.bytes))
            return 1;

        std::vector<double> reader, readerCpu, load, loadCpu, firstChunk, total, stall;
        qsizetype chars = 0;
        int paragraphs = 0;
        int pages = 0;
        for (int round = 0; round < kRounds; ++round) {
            // The reader alone, off any window.
            QElapsedTimer clock;
            clock.start();
            double cpu = zl::bench::cpuTimeMs();
            QString error;
            const zl::BookFormat format = zl::BookReader::detect(sample.bytes, path);
            const std::optional<QStringList> text =
                zl::BookReader::read(sample.bytes, format, zl::BookControl(), &error);
            reader.push_back(double(clock.nsecsElapsed()) / 1e6);
            readerCpu.push_back(zl::bench::cpuTimeMs() - cpu);
            if (!text) {
                std::fprintf(stderr, "%s: %s\n", sample.name, qPrintable(error));
                return 1;
            }

            // The window: the load, then Start and the first chunk. A timer that would tick
            // every millisecond tells the longest time the event loop was kept waiting.
            zl::test::TestWindows w;
            zl::TForm1& f = w.form1();
            QCoreApplication::processEvents();
            w.dialogs.openAnswers.enqueue(path);
            QElapsedTimer turn;
            qint64 longest = 0;
            QTimer probe;
            probe.setInterval(1);
            QObject::connect(&probe, &QTimer::timeout, &probe,
                             [&] { longest = std::max(longest, turn.restart()); });
            probe.start();
            turn.start();
            clock.restart();
            cpu = zl::bench::cpuTimeMs();
            f.MnLoadFromFile->trigger();
            zl::test::waitForLoad(f); // read off the GUI thread
            const qint64 loaded = clock.nsecsElapsed();
            loadCpu.push_back(zl::bench::cpuTimeMs() - cpu);
            longest = std::max(longest, turn.restart());
            probe.stop();
            QCoreApplication::processEvents();
            const qint64 idle = clock.nsecsElapsed();
            f.ActBtStart->trigger();
            f.T1Timer();
            const qint64 shown = clock.nsecsElapsed();
            if (!w.dialogs.messages.isEmpty() || f.MainLines[1]->text().isEmpty()) {
                std::fprintf(stderr, "%s: load failed\n", sample.name);
                return 1;
            }
            chars = f.RichEdit1->document()->characterCount();
            paragraphs = f.RichEdit1->document()->blockCount();
            load.push_back(double(loaded) / 1e6);
            firstChunk.push_back(double(shown - idle) / 1e6);
            total.push_back(double(shown) / 1e6);
            stall.push_back(double(longest));
            if (format == zl::BookFormat::Pdf)
                pages = 300;
        }
        std::printf("%s: %.1f MB file, %lld characters, %d paragraphs%s, %d rounds\n", sample.name,
                    double(sample.bytes.size()) / (1024 * 1024), static_cast<long long>(chars),
                    paragraphs, pages ? ", 300 pages" : "", kRounds);
        report("reader alone", reader);
        report("reader alone, CPU time", readerCpu);
        report("load from file (window)", load);
        report("load from file (window), CPU time", loadCpu);
        report("start and first chunk", firstChunk);
        report("total, file chosen to first chunk", total);
        report("longest wait of the event loop", stall);
    }
    return 0;
}

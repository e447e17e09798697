// start_timing: how long the main window takes from its creation to its first paint, and to
// the end of the start-up, with a saved "LastEdit" of several sizes (none, 3 MB and 10 MB of
// Russian text, as the program saves it now and in the older \'hh form). In-process: the
// loading of the program and its libraries is not counted. Prints the median of several rounds.
#include "RtfWriter.h"
#include "TestWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

QString russianProse(qsizetype utf8Bytes)
{
    static const QStringList words =
        QStringLiteral("глаз схватывает слово целиком и строка за строкой текст становится "
                       "понятнее чтение ускоряется когда внимание не отвлекается на "
                       "проговаривание ёмкие фразы запоминаются лучше длинных книга журнал")
            .split(u' ');
    QString text;
    std::uint32_t seed = 5;
    qsizetype bytes = 0;
    int inParagraph = 0;
    while (bytes < utf8Bytes) {
        seed = seed * 1664525u + 1013904223u;
        const QString& word = words.at(qsizetype((seed >> 8) % std::uint32_t(words.size())));
        text += word;
        text += ++inParagraph % 60 == 0 ? u'\n' : u' ';
        bytes += word.size() * 2 + 1;
    }
    return text;
}

// The older form of "LastEdit": every Cyrillic letter as \'hh, a \pard and a group a paragraph.
QByteArray hexEscaped(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 "
                     "Sans Serif;}}\n\\viewkind4\\uc1\n\\pard {";
    static constexpr char hex[] = "0123456789abcdef";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\n') {
            rtf += "}\\par\n\\pard {";
        } else if (b >= 0x80) {
            rtf += "\\'";
            rtf += hex[b >> 4];
            rtf += hex[b & 0xF];
        } else {
            rtf += ch;
        }
    }
    rtf += "}\\par\n}\n";
    return rtf;
}

// Notes the first paint of the watched window.
class FirstPaint : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 at = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (at < 0 && event->type() == QEvent::Paint &&
            watched->objectName() == QLatin1String("Form1"))
            at = clock->nsecsElapsed();
        return false;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    struct Sample {
        const char* name;
        QByteArray lastEdit; // empty: no file
    };
    std::vector<Sample> samples;
    samples.push_back({"no LastEdit", {}});
    for (const qsizetype mb : {3, 10}) {
        const QString text = russianProse(mb * 1024 * 1024);
        QTextDocument doc;
        doc.setPlainText(text);
        samples.push_back(
            {mb == 3 ? "3 MB text, LastEdit as written now" : "10 MB text, LastEdit as written now",
             zl::RtfWriter::write(doc)});
        samples.push_back({mb == 3 ? "3 MB text, LastEdit in the \\'hh form"
                                   : "10 MB text, LastEdit in the \\'hh form",
                           hexEscaped(text)});
    }

    for (const Sample& sample : samples) {
        std::vector<double> painted, done;
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir dir;
            if (!sample.lastEdit.isEmpty()) {
                QFile file(dir.filePath(QStringLiteral("LastEdit")));
                if (!file.open(QIODevice::WriteOnly) || file.write(sample.lastEdit) < 0)
                    return 1;
            }
            QElapsedTimer clock;
            FirstPaint paint;
            paint.clock = &clock;
            app.installEventFilter(&paint);
            clock.start();
            {
                zl::test::TestWindows w(dir.path());
                const qint64 created = clock.nsecsElapsed();
                while (paint.at < 0 && clock.nsecsElapsed() < 30'000'000'000)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
                painted.push_back(double(paint.at) / 1e6);
                done.push_back(double(created) / 1e6);
            }
            app.removeEventFilter(&paint);
        }
        std::printf("%-40s %9lld bytes: start-up done %7.1f ms, first paint %7.1f ms (median of "
                    "%d)\n",
                    sample.name, static_cast<long long>(sample.lastEdit.size()), median(done),
                    median(painted), kRounds);
    }
    return 0;
}

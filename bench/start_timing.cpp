// start_timing: how long the main window takes from its creation to its first paint, to the
// end of its creation and to the moment its saved editor text is in place, with a saved
// "LastEdit" of several sizes (none, 3 MB and 10 MB of Russian text, as the program saves it now
// and in the older \'hh form); each both ways: the text read while the window is created, and
// read after the first paint as the program entry asks. In-process: the loading of the program
// and its libraries is not counted. Prints the median of several rounds.
#include "bench/BenchSupport.h"
#include "formats/RtfWriter.h"
#include "support/FakeClock.h"
#include "support/FakeConverter.h"
#include "support/FakeMusicPlayer.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/Fonts.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

QString russianProse(qsizetype utf8Bytes)
{
    zl::bench::WordPicker words(zl::bench::proseWords(), 5);
    QString text;
    qsizetype bytes = 0;
    int inParagraph = 0;
    while (bytes < utf8Bytes) {
        const QString& word = words.next();
        text += word;
        text += ++inParagraph % 60 == 0 ? u'\n' : u' ';
        bytes += word.size() * 2 + 1;
    }
    return text;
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
                           zl::bench::hexEscapedRtf(text)});
    }

    zl::installFontSubstitutes();
    for (const Sample& sample : samples) {
        for (const bool afterPaint : {false, true}) {
            std::vector<double> painted, done, loaded;
            for (int round = 0; round < kRounds; ++round) {
                QTemporaryDir dir;
                if (!sample.lastEdit.isEmpty()) {
                    if (!zl::bench::writeFile(dir.filePath(QStringLiteral("LastEdit")),
                                              sample.lastEdit))
                        return 1;
                }
                zl::test::ScriptedDialogs dialogs;
                zl::test::FakeClock fakeClock;
                zl::test::FakeConverter converter;
                zl::test::FakeMusicPlayer player;
                QElapsedTimer clock;
                FirstPaint paint;
                paint.clock = &clock;
                app.installEventFilter(&paint);
                clock.start();
                {
                    // As the program entry does.
                    const zl::ProgramWindows windows({&dialogs, &fakeClock, &converter, &player},
                                                     {dir.path(), dir.path()},
                                                     {.textAfterFirstPaint = afterPaint});
                    zl::TForm1& form1 = windows.form1();
                    const qint64 created = clock.nsecsElapsed();
                    qint64 inPlace = form1.textLoadPending() ? -1 : created;
                    while ((paint.at < 0 || inPlace < 0) && clock.nsecsElapsed() < 30'000'000'000) {
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
                        if (inPlace < 0 && !form1.textLoadPending())
                            inPlace = clock.nsecsElapsed();
                    }
                    painted.push_back(double(paint.at) / 1e6);
                    done.push_back(double(created) / 1e6);
                    loaded.push_back(double(inPlace) / 1e6);
                }
                app.removeEventFilter(&paint);
            }
            std::printf("%-40s %9lld bytes, %-22s created %7.1f ms, first paint %7.1f ms, "
                        "text in place %7.1f ms (median of %d)\n",
                        sample.name, static_cast<long long>(sample.lastEdit.size()),
                        afterPaint ? "text after first paint:" : "text while created:",
                        zl::bench::median(done), zl::bench::median(painted),
                        zl::bench::median(loaded), kRounds);
            std::fflush(stdout);
        }
    }
    return 0;
}

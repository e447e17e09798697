// screenshots: grabs the real windows on the offscreen platform for the metainfo: the main window
// reading, the editor over it, the full-screen window. Usage: zl_screenshots <output folder>
#include "audio/LazyMusicPlayer.h"
#include "formats/OfficeConverter.h"
#include "session/Clock.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/QtDialogs.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/ProgramWindows.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The sizes desktops and software centres show best: 16:9, the screen for the full-screen window.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 576;

const char* const kSampleText =
    "Быстрое чтение начинается не со скорости, а с внимания. Глаз, который привык "
    "останавливаться на каждом слове, учится охватывать строку целиком, а мысль перестаёт "
    "проговаривать прочитанное про себя.\n"
    "Тренажёр показывает текст короткими порциями: сначала по одной строке, потом по две и по "
    "три. Задержку можно понемногу уменьшать, пока смысл ещё успевает складываться.\n"
    "Знаки препинания дают короткую паузу, конец предложения и заглавная буква — паузу "
    "подлиннее. Так ритм чтения остаётся похожим на обычный, только быстрее.\n"
    "Каждый прогон записывается в дневник тренировок, и через неделю занятий по графику видно, "
    "как растёт скорость.\n"
    "После прогона можно проверить себя: программа покажет десять слов и попросит отметить те, "
    "что встречались в тексте. Если ответы верны, темп сам становится чуть быстрее.\n"
    "Таблицы Шульте тренируют периферийное зрение: взгляд остаётся в центре таблицы, а числа "
    "по порядку находятся боковым зрением.\n"
    "Расширяющиеся строки идут от коротких порций к длинным, и поле зрения понемногу растёт "
    "вместе с ними.\n"
    "Заниматься лучше понемногу, но каждый день: пятнадцать минут чтения с тренажёром дают "
    "больше, чем час раз в неделю.\n"
    "Для тренировки годится любой текст: статья, рассказ, учебник или книга, открытая из файла "
    "или вставленная из буфера обмена.";

// An offscreen screen of the chosen size, written for the platform plug-in to read.
bool useOffscreenScreen(const QString& configPath)
{
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                     .arg(kScreenWidth)
                     .arg(kScreenHeight)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configPath));
    return true;
}

// Runs the event loop for a while, so that layouts, timers set to zero and paints are done.
void settle(int ms = 200)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the fit measurements the windows hold pending, as their timers would.
void measure(zl::TForm1& form1, zl::TForm2& form2)
{
    for (int round = 0; round < 3; ++round) {
        if (form1.TMaxLength->isActive())
            form1.TMaxLengthTimer();
        if (form2.Timer1->isActive())
            form2.Timer1Timer();
    }
    settle();
}

bool save(QWidget& window, const QDir& out, const QString& name)
{
    const QString path = out.filePath(name);
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("Usage: zl_screenshots <output folder>\n", stderr);
        return 2;
    }
    QTemporaryDir state; // the windows' state files, thrown away
    if (!state.isValid() || !useOffscreenScreen(state.filePath(QStringLiteral("screen.json"))))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorkolist"));
    zl::installFontSubstitutes();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "Cannot create %s\n", argv[1]);
        return 1;
    }

    zl::QtDialogs dialogs;
    zl::SteadyClock clock;
    zl::OfficeConverter converter;
    zl::LazyMusicPlayer player({});
    const zl::ProgramWindows windows({&dialogs, &clock, &converter, &player},
                                     {state.path(), state.path()});
    zl::TForm1& form1 = windows.form1();
    zl::TForm2& form2 = windows.form2();
    form1.resize(kWindowWidth, kWindowHeight);
    form1.move((kScreenWidth - kWindowWidth) / 2, (kScreenHeight - kWindowHeight) / 2);
    form1.UpDown4->setPosition(3);
    form1.RichEdit1->setPlainText(QString::fromUtf8(kSampleText));
    settle();
    measure(form1, form2);

    bool saved = true;
    // Reading: a few chunks in, so that the counters and the status bar show a run.
    form1.ActBtStart->trigger();
    for (int tick = 0; tick < 4; ++tick)
        form1.T1Timer();
    settle();
    saved = save(form1, out, QStringLiteral("reading.png")) && saved;

    // The editor over the reading panel, its caret where the reading stopped.
    form1.ActBtStop->trigger();
    form1.MnShowEditClick();
    settle();
    saved = save(form1, out, QStringLiteral("editor.png")) && saved;
    form1.ActHideEdit->trigger();
    settle();

    // The full-screen window, reading on.
    form1.ActBtStart->trigger();
    form1.ActFulScreen->trigger();
    settle();
    measure(form1, form2);
    for (int tick = 0; tick < 6; ++tick)
        form1.T1Timer();
    settle();
    saved = save(form2, out, QStringLiteral("fullscreen.png")) && saved;
    form1.ActBtStop->trigger();
    return saved ? 0 : 1;
}

// TForm1: construction of the main window, its menus, actions and timers, and the menu handlers.
#include "ui/TForm1.h"

#include "engine/DelayStep.h"
#include "engine/ReadingEngine.h"
#include "session/Clock.h"
#include "session/MusicControl.h"
#include "session/ReadingSession.h"
#include "ui/EditorPanel.h"
#include "ui/FileDrop.h"
#include "ui/Fonts.h"
#include "ui/ReadingPanel.h"
#include "ui/ReadingSources.h"
#include "ui/SettingsBinding.h"
#include "ui/StatusStrip.h"
#include "ui/TForm2.h"
#include "ui/TPanel.h"
#include "ui/TTimer.h"
#include "ui/TUpDown.h"
#include "ui/TextLoader.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <span>
#include <unordered_map>

namespace zl {

// Caption and pattern list alternate, split by "|", and the patterns in a list are split by ";". A
// caption without its list would shift all the pairs after it. The books group stands only in
// OpenFilter, between the text files and the catch-all.
const QString TForm1::TextFilter = QStringLiteral(
    "Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|Все файлы |*.*;*");
const QString TForm1::OpenFilter = QStringLiteral(
    "Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|"
    "Книги fb2, epub, pdf|*.fb2;*.fb2.zip;*.fbz;*.epub;*.pdf;*.zip|Все файлы |*.*;*");
const QString TForm1::MusicFilter =
    QStringLiteral("Музыкальные файлы|*.avi;*.mov;*.mp?;*.wav;*.mid|Все файлы|*.*;*");

namespace {

using Handler = void (TForm1::*)();
using Member = QAction* TForm1::*;

// Bits of MenuRow::flags, combined with |: Checkable | Checked is 12 and Submenu | Hidden is 18.
// buildMenu tests Submenu first, then Separator, then Checkable, so a row should carry one of
// these three at most. Checked and Hidden set just the starting state and may change while the
// program runs.
enum Flags : unsigned {
    Separator = 1,
    Submenu = 2,   // opens a submenu; the handler runs when it opens
    Checkable = 4, // shows a check mark that its handler sets
    Checked = 8,
    Hidden = 16,
};

// One menu item as data. buildMenu makes the QAction and stores it in the TForm1 field that
// `member` points to, so the rest of the class can use the item by name. A null handler leaves the
// item without a connection, as with separators and some submenus.
struct MenuRow {
    Member member;
    const char* name;
    const char* parent; // objectName of the submenu that holds it; nullptr: the menu itself
    const char* caption;
    const char* shortcut;
    unsigned flags;
    Handler handler;
};

// Builds the field pointer and the object name from the same token, so the two can't drift apart:
// ROW(N1, ...) gives &TForm1::N1 and "N1". Other rows refer to a submenu by that string in their
// parent column, so renaming a submenu's field means changing its children's rows too.
#define ROW(name, parent, caption, shortcut, flags, handler)                                       \
    MenuRow                                                                                        \
    {                                                                                              \
        &TForm1::name, #name, parent, caption, shortcut, flags, handler                            \
    }
// The "-" caption is a placeholder: buildMenu clears the text and turns the action into a
// separator.
#define SEP(name, parent) ROW(name, parent, "-", nullptr, Separator, nullptr)

// clang-format off
const MenuRow mainMenuRows[] = {
    ROW(N1, nullptr, "&Файл", nullptr, Submenu, &TForm1::N1Click),
    ROW(MnLoadFromFile, "N1", "Загрузить из файла", nullptr, 0, &TForm1::MnLoadFromFileClick),
    ROW(MnLoadFromBuffer, "N1", "Загрузить из буфера", nullptr, 0, &TForm1::MnLoadFromBufferClick),
    SEP(N8, "N1"),
    ROW(MnSaveEdit, "N1", "Сохранить редактор", nullptr, 0, &TForm1::MnSaveEditClick),
    ROW(MnClearEdit, "N1", "Очистить редактор", nullptr, 0, &TForm1::MnClearEditClick),
    SEP(N11, "N1"),
    ROW(MnExit, "N1", "Выход из программы", nullptr, 0, &TForm1::MnExitClick),
    ROW(N2, nullptr, "&Вид", nullptr, Submenu, &TForm1::N2Click),
    ROW(N13, "N2", "Шрифт", nullptr, 0, &TForm1::N13Click),
    ROW(N14, "N2", "Фон", nullptr, 0, &TForm1::N14Click),
    ROW(N15, "N2", "Картинка", nullptr, Submenu | Hidden, nullptr),
    ROW(N44, "N15", "Загрузить из файла", nullptr, 0, nullptr),
    ROW(MnPictClip, "N15", "Загрузить из буфера", nullptr, 0, nullptr),
    ROW(MnShowPicture, "N15", "Показать картинку", nullptr, Checkable | Checked, nullptr),
    SEP(N39, "N2"),
    ROW(N3, "N2", "Время Скорость", nullptr, Submenu, nullptr),
    ROW(MnShowTimeAndSpeed, "N3", "Показывать Время и Скорость", nullptr, Checkable | Checked, &TForm1::MnShowTimeAndSpeedClick),
    SEP(N6, "N3"),
    ROW(MnShowTimeOfReading, "N3", "Время быстрого чтения", nullptr, Checkable | Checked, &TForm1::MnShowTimeOfReadingClick),
    ROW(MnShowTimeOfWork, "N3", "Время работы программы", nullptr, Checkable, &TForm1::MnShowTimeOfWorkClick),
    SEP(N21, "N3"),
    ROW(MnShowSpeedInSigns, "N3", "Скорость чтения в знаках в минуту", nullptr, Checkable | Checked, &TForm1::MnShowSpeedInSignsClick),
    ROW(MnShowSpeedInWords, "N3", "Скорость чтения в словах в минуту", nullptr, Checkable, &TForm1::MnShowSpeedInWordsClick),
    SEP(N26, "N2"),
    ROW(MnEditFont, "N2", "Шрифт редактора", nullptr, 0, &TForm1::MnEditFontClick),
    ROW(MnEditColor, "N2", "Фон редактора", nullptr, 0, &TForm1::MnEditColorClick),
    SEP(N17, "N2"),
    ROW(MnFulScreen, "N2", "Полный экран", "F3", 0, &TForm1::MnFulScreenClick),
    SEP(N25, "N2"),
    ROW(MnSetView, "N2", "Восстановить вид", nullptr, 0, &TForm1::MnSetViewClick),
    ROW(N22, nullptr, "&Настройки", nullptr, Submenu, &TForm1::N22Click),
    ROW(MnReactOnSigns, "N22", "Реагировать на знаки препинания", nullptr, Checkable | Checked, &TForm1::MnReactOnSignsClick),
    ROW(MnPause, "N22", "Пауза", nullptr, Submenu, nullptr),
    ROW(MnWithoutPause, "MnPause", "Без паузы", nullptr, Checkable, &TForm1::MnWithoutPauseClick),
    ROW(MnShortPause, "MnPause", "Малая", nullptr, Checkable, &TForm1::MnShortPauseClick),
    ROW(MnLongPause, "MnPause", "Большая", nullptr, Checkable, &TForm1::MnLongPauseClick),
    ROW(MnSmartPause, "MnPause", "Умная", nullptr, Checkable | Checked, &TForm1::MnSmartPauseClick),
    SEP(N7, "N22"),
    ROW(MnDelMin, "N22", "Убирать переносы", nullptr, Checkable, &TForm1::MnDelMinClick),
    ROW(MnReadNonStop, "N22", "Читать бесконечно", nullptr, Checkable, &TForm1::MnReadNonStopClick),
    ROW(MnReactOnFocus, "N22", "Приостанавливаться при потере активности", nullptr, Checkable, &TForm1::MnReactOnFocusClick),
    ROW(MnRemAll, "N22", "Помнить чтение, редактор, музыку", nullptr, Checkable, &TForm1::MnRemAllClick),
    SEP(N27, "N22"),
    ROW(N28, "N22", "Восстановить настройки", nullptr, 0, &TForm1::N28Click),
    ROW(MnShowEdit, nullptr, "&Показать редактор", "F2", 0, &TForm1::MnShowEditClick),
    ROW(MnHideEdit, nullptr, "С&прятать редактор", "F2", Hidden, &TForm1::ActHideEditExecute),
    ROW(N4, nullptr, "&Музыка", nullptr, Submenu, &TForm1::N4Click),
    ROW(N34, "N4", "Выбрать музыкальный файл", nullptr, 0, &TForm1::N34Click),
    ROW(N35, "N4", "Начать воспроизведение", nullptr, 0, &TForm1::N35Click),
    ROW(N36, "N4", "Закончить воспроизведение", nullptr, 0, &TForm1::N36Click),
    ROW(N5, nullptr, "&О программе", nullptr, 0, &TForm1::N5Click),
    ROW(MnHelp, nullptr, "?", nullptr, Hidden, &TForm1::ActHelpExecute),
};

// The context menu of the reading panel and its controls. Most rows share their handlers with the
// main menu, so a command has one implementation. The checkable rows carry no Checked flag because
// PopupMenu1Popup calls mirrorOptionsToPopup at each opening. Both F2 rows name the same handler,
// so it makes no difference which of them takes the key.
const MenuRow popupMenu1Rows[] = {
    ROW(PumFile, nullptr, "Файл", nullptr, Submenu, &TForm1::PumFileClick),
    ROW(N16, "PumFile", "Загрузить из файла", nullptr, 0, &TForm1::MnLoadFromFileClick),
    ROW(N19, "PumFile", "Загрузить из буфера", nullptr, 0, &TForm1::MnLoadFromBufferClick),
    SEP(N57, "PumFile"),
    ROW(N58, "PumFile", "Сохранить редактор", nullptr, 0, &TForm1::MnSaveEditClick),
    ROW(N59, "PumFile", "Очистить редактор", nullptr, 0, &TForm1::MnClearEditClick),
    SEP(N60, "PumFile"),
    ROW(N61, "PumFile", "Выход из программы", nullptr, 0, &TForm1::MnExitClick),
    SEP(N50, nullptr),
    ROW(PumStart, nullptr, "Старт", nullptr, 0, &TForm1::BtStartClick),
    ROW(PumStop, nullptr, "Стор", nullptr, 0, &TForm1::BtStopClick),
    SEP(N23, nullptr),
    ROW(PumFont, nullptr, "Шрифт", nullptr, 0, &TForm1::N13Click),
    ROW(PumBackGround, nullptr, "Фон", nullptr, 0, &TForm1::N14Click),
    SEP(N30, nullptr),
    ROW(PumTumes, nullptr, "Настройки", nullptr, Submenu, &TForm1::PumTumesClick),
    ROW(PumDelMin, "PumTumes", "Убирать переносы", nullptr, Checkable, &TForm1::MnDelMinClick),
    ROW(PumReadNonStop, "PumTumes", "Читать бесконечно", nullptr, Checkable, &TForm1::MnReadNonStopClick),
    ROW(PumReactOnFocus, "PumTumes", "Останавливаться при потере фокуса", nullptr, Checkable, &TForm1::MnReactOnFocusClick),
    ROW(PumReactOnSigns, "PumTumes", "Реагировать на знаки препинания", nullptr, Checkable, &TForm1::MnReactOnSignsClick),
    ROW(PumPause, "PumTumes", "Пауза", nullptr, Submenu, &TForm1::PumPauseClick),
    ROW(PumWithoutPause, "PumPause", "Без паузы", nullptr, Checkable, &TForm1::MnWithoutPauseClick),
    ROW(PumShortPause, "PumPause", "Малая", nullptr, Checkable, &TForm1::MnShortPauseClick),
    ROW(PumLongPause, "PumPause", "Большая", nullptr, Checkable, &TForm1::MnLongPauseClick),
    ROW(PumSmartPause, "PumPause", "Умная", nullptr, Checkable, &TForm1::MnSmartPauseClick),
    ROW(N40, nullptr, "Музыка", nullptr, Submenu, &TForm1::N40Click),
    ROW(Pum34, "N40", "Выбрать музыкальный файл", nullptr, 0, &TForm1::N34Click),
    ROW(Pum35, "N40", "Начать воспроизведение", nullptr, 0, &TForm1::N35Click),
    ROW(Pum36, "N40", "Закончить воспроизведение", nullptr, 0, &TForm1::N36Click),
    SEP(N53, nullptr),
    ROW(PumShowEdit, nullptr, "Показать редактор", "F2", 0, &TForm1::MnShowEditClick),
    ROW(PumHideEdit, nullptr, "Спрятать редактор", "F2", 0, &TForm1::MnShowEditClick),
    ROW(PumFullScreen, nullptr, "Полный экран", "F3", 0, &TForm1::MnFulScreenClick),
    ROW(PumWindow, nullptr, "Окно", nullptr, 0, &TForm1::MnFulScreenClick),
    SEP(N37, nullptr),
    ROW(PumExit, nullptr, "Выход из программы", nullptr, 0, &TForm1::MnExitClick),
};

// The editor's context menu. The last row is hidden and exists for its key: a second shortcut for
// pasting, next to Ctrl+V. It works because KeyDispatcher counts hidden items as long as they are
// enabled; disabling it would switch Shift+Ins off.
const MenuRow popupMenu2Rows[] = {
    ROW(N24, nullptr, "Выделить все", "Ctrl+A", 0, &TForm1::N24Click),
    SEP(N32, nullptr),
    ROW(PumCopy, nullptr, "Копировать", "Ctrl+C", 0, &TForm1::PumCopyClick),
    ROW(PumCut, nullptr, "Вырезать", "Ctrl+X", 0, &TForm1::PumCutClick),
    ROW(PumPaste, nullptr, "Вставить", "Ctrl+V", 0, &TForm1::PumPasteClick),
    SEP(N12, nullptr),
    ROW(N29, nullptr, "Шрифт редактора", nullptr, 0, &TForm1::MnEditFontClick),
    ROW(N31, nullptr, "Фон редактора", nullptr, 0, &TForm1::MnEditColorClick),
    SEP(N33, nullptr),
    ROW(N38, nullptr, "Спрятать редактор", "F2", 0, &TForm1::MnShowEditClick),
    ROW(pum1, nullptr, "shiftinsert", "Shift+Ins", Hidden, &TForm1::PumPasteClick),
};

// The status strip's context menu. Its items run the main menu's handlers and have twins there;
// createMenus hands both sets to the strip through setViewItems.
const MenuRow popupMenu3Rows[] = {
    ROW(PumShowTimeAndSpeed, nullptr, "Показывть время и скорость", nullptr, Checkable, &TForm1::MnShowTimeAndSpeedClick),
    SEP(N42, nullptr),
    ROW(PumShowTimeOfWork, nullptr, "Время работы программы", nullptr, Checkable, &TForm1::MnShowTimeOfWorkClick),
    ROW(PumShowTimeOfReading, nullptr, "Время быстрого чтения", nullptr, Checkable, &TForm1::MnShowTimeOfReadingClick),
    SEP(N43, nullptr),
    ROW(PumShowSpeedInSigns, nullptr, "Скорость чтения в знаках в минуту", nullptr, Checkable, &TForm1::MnShowSpeedInSignsClick),
    ROW(PumShowSpeedInWords, nullptr, "Скорость чтения в словах в минуту", nullptr, Checkable, &TForm1::MnShowSpeedInWordsClick),
};

// An action that belongs to no menu. createActions uses `name` as both the object name and the
// text, and stores the action in the field that `member` points to.
struct ActionRow {
    Member member;
    const char* name;
    const char* shortcut;
    Handler handler;
};

#define ACT(name, shortcut, handler) ActionRow{&TForm1::name, #name, shortcut, handler}

// Several actions reuse a button's or a menu item's handler, so triggering the action equals using
// that control. ActClose is also the way closeEvent reaches the closing code.
const ActionRow actionRows[] = {
    ACT(ActLocateSelStart, nullptr, &TForm1::ActLocateSelStartExecute),
    ACT(ActBtStart, nullptr, &TForm1::BtStartClick),
    ACT(ActBtStop, nullptr, &TForm1::ActBtStopExecute),
    ACT(ActBtStartFull, nullptr, &TForm1::BtStartClick),
    ACT(ActBtStopFull, nullptr, &TForm1::BtStopClick),
    ACT(ActBeginToCount, nullptr, &TForm1::ActBeginToCountExecute),
    ACT(ActClose, nullptr, &TForm1::ActCloseExecute),
    ACT(ActMaxLength2, nullptr, &TForm1::ActMaxLength2Execute),
    ACT(ActHideEdit, nullptr, &TForm1::ActHideEditExecute),
    ACT(ActLoadFromFile, nullptr, &TForm1::MnLoadFromFileClick),
    ACT(ActCheckLines, nullptr, &TForm1::ActCheckLinesExecute),
    ACT(ActFulScreen, nullptr, &TForm1::MnFulScreenClick),
    ACT(ActGoToStart, nullptr, &TForm1::ActGoToStartExecute),
    ACT(ActSetFont, nullptr, &TForm1::ActSetFontExecute),
    ACT(ActHelp, "F1", &TForm1::ActHelpExecute),
    ACT(actmaxlength1, nullptr, &TForm1::actmaxlength1Execute),
};
// clang-format on

#undef ROW
#undef SEP
#undef ACT

// The tables hold narrow literals with Cyrillic text, so the compiler must store them as UTF-8;
// with another execution character set the captions would come out garbled.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The system colours of an ordinary control, set role by role so that they are not
// inherited from the black reading panel.
QPalette controlPalette()
{
    const QPalette system = QApplication::palette();
    QPalette p;
    // A colour set explicitly is marked as the widget's own and wins over the parent's palette.
    // Roles missing from this list stay unset and can still be inherited, so a role that shows the
    // panel's black or yellow has to be added here.
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                      QPalette::ButtonText, QPalette::Base, QPalette::Text, QPalette::Highlight,
                      QPalette::HighlightedText, QPalette::ToolTipBase, QPalette::ToolTipText}) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, role, system.color(group, role));
    }
    return p;
}

} // namespace

// `services` must hold a clock and dialogs, since FormCreate dereferences both. textPending_ is
// set before FormCreate runs because it decides there whether the last text is loaded at once or
// left for deferTextLoad.
TForm1::TForm1(const FormServices& services, const FormFolders& folders, QWidget* parent,
               const FormStart& start)
    : QMainWindow(parent), services_(services), folders_(folders),
      textPending_(start.textAfterFirstPaint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Зорколист 2.1"));
    setFont(formFont());
    move(19, 22);
    resizeOuter(QSize(610, 386));

    // The order matters. createMenus attaches popups to the controls and passes items to the
    // status strip, so the controls must exist. FormCreate uses the editor, the spinners, the menu
    // items and the timers, so it comes last.
    createActions();
    createControls();
    createMenus();
    createTimers();
    FormCreate();
    if (textPending_)
        deferTextLoad();
    new FileDrop(this, [this](const QString& path) { OpenFile(path); });
}

// Defined here, where EditorLines, ReadingSession and TextLoader are complete types, as destroying
// the objects made in FormCreate requires.
TForm1::~TForm1() = default;

// Second half of the construction: it builds the objects behind the controls, records the
// defaults, then loads the settings and applies them in steps. It relies on the finished controls,
// menus and timers, and connects the application state last, so activation changes can't arrive
// through it before the setup is done.
void TForm1::FormCreate()
{
    // The session is constructed from *editorLines_ and *t1, so the line source is made before it
    // here and the timer already in createTimers.
    editorLines_ = std::make_unique<EditorLines>(RichEdit1);
    createSettingsBinding();
    bindOptions();
    session_ = std::make_unique<ReadingSession>(*editorLines_, Options, *services_.clock, *t1);
    textLoader_ = std::make_unique<TextLoader>(*services_.dialogs, services_.converter, *this);
    connect(textLoader_.get(), &TextLoader::finished, this, &TForm1::finishLoad);
    connectSession();
    EditorFont = {RichEdit1->font(), Qt::black};
    // The reading tick keeps the delay the spinner shows, from the first run on.
    UpDown2->setIncrement(delayStep(UpDown2->position()));
    session_->setDelay(UpDown2->position());

    // Each folder falls back to the one before it. With both folders empty, all three are the
    // working directory; with the state folder "/data" and no help folder, StartDir and HelpDir
    // are both "/data" while OpenDir stays the working directory.
    OpenDir = QDir::currentPath();
    StartDir = folders_.state.isEmpty() ? OpenDir : folders_.state;
    HelpDir = folders_.help.isEmpty() ? StartDir : folders_.help;
    // The "?" item starts hidden in its row and appears when the readme is found in HelpDir, so
    // HelpDir must be settled first.
    MnHelp->setVisible(QFileInfo::exists(QDir(HelpDir).filePath(ReadmeName)));
    TrackSelection = true;
    // Runs before the settings are loaded and applied, while the controls still hold the values
    // the tables gave them. Moved below the Apply calls, it would take the user's settings for the
    // defaults.
    CaptureSettings(DefaultSettings);
    LoadSettingsFile();
    CreateDisplayLines();
    session_->resetWorkTime();
    ApplyViewSettings(Settings);
    // The text goes in before the position settings, which need something to refer to. When the
    // text is pending this step is skipped, and the position is applied a second time later.
    if (!textPending_)
        LoadLastEdit();
    ApplyWindowSettings(Settings);
    ApplyPositionSettings(Settings); // again once a pending text is read
    ApplyOptionSettings(Settings);
    // A pending text arms the editor's reopening once it is read.
    if (Settings.EditorOn() && MnRemAll->isChecked() && !textPending_)
        TEditOn->setEnabled(true);
    AttachMusicPlayer();
    // Asked after ApplyOptionSettings because it reads the check mark of MnRemAll, and after
    // AttachMusicPlayer so that the player is attached before the timer can fire. The timer just
    // delays the start; its handler does the work.
    if (MusicControl::restoreWanted(Settings.MusicOn(), Settings.MusicFile(),
                                    MnRemAll->isChecked()))
        TMusicOn->setEnabled(true);

    // Lets eventFilter run FormResize whenever the panel changes size, including changes that come
    // from the layout and not from the window's own resizing.
    MainPanel->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Qt also reports hidden and suspended states; neither branch takes them, so they
                // run no handler here.
                if (state == Qt::ApplicationActive)
                    ApplicationEvents1Activate();
                else if (state == Qt::ApplicationInactive)
                    ApplicationEvents1Deactivate();
            });
}

// Form2 may still be null, so the pointer is tested before its visibility.
bool TForm1::fullScreenVisible() const
{
    return Form2 && Form2->isVisible();
}

// Makes `menu` the context menu of `widget`. The connection has the menu as its context object and
// the widget as its sender, so it ends with whichever is destroyed first and the lambda is not
// left with a dangling pointer.
void TForm1::attachPopup(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Records the menu on the widget so that it can be found from the widget alone. It is stored
    // as QObject*, so a reader has to ask for that type and cast it to QMenu.
    widget->setProperty("zlPopupMenu", QVariant::fromValue<QObject*>(menu));
    // The signal gives the position relative to the widget, while popup() wants screen
    // coordinates: (5, 5) in a widget whose corner is at (100, 50) becomes (105, 55).
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); });
}

// Creates the child widgets and stores them in the fields that the other methods use. Qt's parent
// links own them, so the raw pointers need no delete. The reading panel is black with a large
// font, which children would inherit; the controls on it therefore get their own palette and font.
void TForm1::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // Stays hidden and is left out of the layout at the end of this method, so resizing the window
    // does not change its 602 by 323 geometry. The lines wrap at that width.
    reTest = new QTextEdit(client);
    reTest->setObjectName(QStringLiteral("reTest"));
    reTest->setPlainText(
        QStringLiteral("'0g2345678900g2345678900g2345678900g2345678900g234567890'"));
    reTest->setLineWrapMode(QTextEdit::WidgetWidth);
    reTest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reTest->setGeometry(0, 0, 602, 323);
    reTest->hide();

    readingPanel_ = new ReadingPanel(client);
    MainPanel = readingPanel_;
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    MainPanel->setAccessibleName(QStringLiteral("Панель чтения"));
    {
        QPalette p = MainPanel->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::yellow);
        MainPanel->setPalette(p);
        QFont f(QStringLiteral("Bookman Old Style"));
        // The size is in pixels, not points, so it does not depend on the screen's DPI setting.
        f.setPixelSize(64);
        MainPanel->setFont(f);
    }
    connect(MainPanel, &TPanel::doubleClicked, this, &TForm1::MainPanelDblClick);

    const QPalette ordinary = controlPalette();
    // Start and stop share one rectangle, so just one of them may be visible at a time; BtStop is
    // hidden right after its creation and BtStart is the one seen first.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(text(caption), MainPanel);
        b->setObjectName(text(name));
        b->setGeometry(6, 6, 97, 25);
        b->setFont(formFont());
        b->setPalette(ordinary);
        return b;
    };
    BtStop = button("BtStop", "Стоп");
    BtStop->hide();
    BtStart = button("BtStart", "Старт");
    connect(BtStop, &QPushButton::clicked, this, &TForm1::BtStopClick);
    connect(BtStart, &QPushButton::clicked, this, &TForm1::BtStartClick);

    Mediapanel = new QWidget(MainPanel);
    Mediapanel->setObjectName(QStringLiteral("Mediapanel"));
    Mediapanel->setGeometry(104, 112, 0, 0);

    // One spinner: a captioned panel with a read-only field and an up-down control. The member
    // pointers say which TForm1 fields receive the three widgets, so a single loop can build all
    // the rows.
    struct SpinnerRow {
        TPanel* TForm1::*panel;
        QLineEdit* TForm1::*edit;
        TUpDown* TForm1::*upDown;
        int number;
        int left;
        const char* caption;
        const char* hint;
        int editLeft, editWidth, min, max, position;
    };
    // The panels are 120 wide and their left edges 124 apart, which leaves gaps of 4: 106, 230,
    // 354, 478. A further panel would start at 602. `number` counts from 1 and forms the object
    // names; the panels are numbered 6 higher, so row 2 is Panel8, Edit2 and UpDown2.
    const SpinnerRow spinners[] = {
        {&TForm1::Panel7, &TForm1::Edit1, &TForm1::UpDown1, 1, 106, " Прочитано%",
         "В начало текста", 73, 28, 0, 99, 0},
        {&TForm1::Panel8, &TForm1::Edit2, &TForm1::UpDown2, 2, 230, " Задержка", "Задержка --> 150",
         65, 36, 50, 9000, 150},
        {&TForm1::Panel9, &TForm1::Edit3, &TForm1::UpDown3, 3, 354, "  Длина",
         "Длина строки --> 10", 73, 28, 1, 50, 10},
        {&TForm1::Panel10, &TForm1::Edit4, &TForm1::UpDown4, 4, 478, "  Строки",
         "Количество строк --> 1", 73, 28, 1, 9, 1},
    };
    for (const SpinnerRow& row : spinners) {
        auto* panel = new TPanel(MainPanel);
        panel->setObjectName(QStringLiteral("Panel%1").arg(row.number + 6));
        panel->setGeometry(row.left, 6, 120, 25);
        panel->setBevels(TPanel::Bevel::Raised, TPanel::Bevel::None, 3);
        panel->setCaption(text(row.caption));
        panel->setCaptionAlignment(Qt::AlignLeft);
        panel->setToolTip(text(row.hint));
        panel->setFont(formFont());
        panel->setPalette(ordinary);

        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("Edit%1").arg(row.number));
        edit->setGeometry(row.editLeft, 3, row.editWidth, 18);
        edit->setReadOnly(true);
        edit->setToolTip(text(row.hint));
        edit->setFont(formFont());
        QPalette ep = ordinary;
        // Gives the read-only field the button colour as its background, so that it doesn't look
        // like a box to type in.
        ep.setColor(QPalette::Base, ordinary.color(QPalette::Button));
        edit->setPalette(ep);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setAccessibleName(text(row.caption).trimmed());
        // A double click on the field would not reach the panel's doubleClicked signal, so
        // eventFilter catches it and runs the panel's handler.
        edit->installEventFilter(this);

        auto* upDown = new TUpDown(panel);
        upDown->setObjectName(QStringLiteral("UpDown%1").arg(row.number));
        upDown->setGeometry(101, 3, 15, 18);
        // A single space, not an empty string: with an empty tool tip Qt passes the event on to
        // the parent, and the panel's hint would show over the arrows.
        upDown->setToolTip(QStringLiteral(" "));
        upDown->setAccessibleName(text(row.caption).trimmed());
        // Range, then position, then the associated field: the position is set against this row's
        // own limits, and the field is joined when the value is already the starting one.
        upDown->setRange(row.min, row.max);
        upDown->setPosition(row.position);
        upDown->setAssociate(edit);

        this->*row.panel = panel;
        this->*row.edit = edit;
        this->*row.upDown = upDown;
    }
    // One character is enough, as the row's range ends at 9.
    Edit4->setMaxLength(1);
    UpDown1->setWrap(true);
    // Connected after the loop, so filling in the starting values runs none of these handlers.
    // That matters because session_ is not created until FormCreate.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TForm1::ActCheckLinesExecute);
    // The position has two signals: the text change also comes when the program moves the spinner
    // during reading, while the click tells that the user asked for another place.
    connect(UpDown1, &TUpDown::clicked, this, &TForm1::UpDown1Click);
    connect(Panel7, &TPanel::doubleClicked, this, &TForm1::Panel7DblClick);
    connect(Panel8, &TPanel::doubleClicked, this, &TForm1::Panel8DblClick);
    connect(Panel9, &TPanel::doubleClicked, this, &TForm1::Panel9DblClick);
    connect(Panel10, &TPanel::doubleClicked, this, &TForm1::Panel10DblClick);

    // The panel provides the editor and its cover; RichEdit1 and Memo1 are shortcuts to its
    // widgets, not separate objects.
    editorPanel = new EditorPanel(MainPanel);
    RichEdit1 = editorPanel->editor();
    Memo1 = editorPanel->cover();
    RichEdit1->setAcceptRichText(true);
    {
        QPalette p = ordinary;
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        p.setColor(QPalette::Text, Qt::black);
        RichEdit1->setPalette(p);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(16);
        RichEdit1->setFont(f);
        RichEdit1->document()->setDefaultFont(f);
        // defaultTextOption() returns a copy, so the changed option has to be set back on the
        // document. It centres paragraphs that have no alignment of their own; a loaded text with
        // explicit alignment keeps it.
        QTextOption option = RichEdit1->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        RichEdit1->document()->setDefaultTextOption(option);
    }
    connect(editorPanel, &EditorPanel::caretMoved, this, &TForm1::RichEdit1SelectionChange);

    MediaPlayer1Control = new QWidget(MainPanel);
    MediaPlayer1Control->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer1Control->setGeometry(160, 272, 253, 30);
    MediaPlayer1Control->setFocusPolicy(Qt::NoFocus);
    MediaPlayer1Control->hide();

    // PnTimeAndSpeed and the Pn fields below point into the strip and are valid as long as it is.
    // createMenus needs statusStrip_ to exist.
    statusStrip_ = new StatusStrip(client);
    statusStrip_->setPalette(ordinary);
    PnTimeAndSpeed = statusStrip_;
    PnSigns = statusStrip_->signsPanel();
    PnSigns1 = statusStrip_->signsFigure();
    PnWords = statusStrip_->wordsPanel();
    PnWords1 = statusStrip_->wordsFigure();
    PnWork = statusStrip_->workPanel();
    PnReading = statusStrip_->readingPanel();
    connect(PnReading, &TPanel::doubleClicked, this, &TForm1::PnReadingDblClick);
    connect(PnWork, &TPanel::doubleClicked, this, &TForm1::PnWorkDblClick);
    // The connections are crossed on purpose: a double click on the words figure asks for signs,
    // and one on the signs figure asks for words, so the click switches to the other unit.
    for (TPanel* p : {PnWords, PnWords1})
        connect(p, &TPanel::doubleClicked, this, &TForm1::MnShowSpeedInSignsClick);
    for (TPanel* p : {PnSigns, PnSigns1})
        connect(p, &TPanel::doubleClicked, this, &TForm1::MnShowSpeedInWordsClick);

    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the reading panel all the spare height, while the strip below keeps
    // the height it asks for.
    layout->addWidget(MainPanel, 1);
    layout->addWidget(PnTimeAndSpeed);
}

namespace {

// Builds one menu from its rows: items in order, submenus by their parent's name.
void buildMenu(TForm1* form, QWidget* root, std::span<const MenuRow> rows)
{
    // Keyed by std::string, so a row's parent is found by its text and not by the address of the
    // literal.
    std::unordered_map<std::string, QMenu*> submenus;
    for (const MenuRow& row : rows) {
        // A submenu's row must stand above the rows it holds, because at() throws
        // std::out_of_range for a name not yet stored. N44 names N15 and N15 names N2, so the
        // table lists N2, then N15, then N44.
        QWidget* parent = row.parent ? static_cast<QWidget*>(submenus.at(row.parent)) : root;
        QAction* action;
        // A submenu has no click of its own: its handler is tied to aboutToShow and runs at each
        // opening, which is when N2Click refreshes the enabled items. The field receives the
        // menu's own action, so hiding or disabling that action affects the whole submenu.
        if (row.flags & Submenu) {
            auto* menu = new QMenu(text(row.caption), parent);
            menu->setObjectName(text(row.name));
            submenus[row.name] = menu;
            action = menu->menuAction();
            if (row.handler)
                QObject::connect(menu, &QMenu::aboutToShow, form, row.handler);
        } else {
            action = new QAction(text(row.caption), form);
            if (row.flags & Separator) {
                action->setText(QString());
                action->setSeparator(true);
            } else if (row.flags & Checkable) {
                action->setCheckable(true);
                // The handler decides the check mark, so undo the automatic toggle first.
                QObject::connect(action, &QAction::triggered, form, [form, action, row] {
                    // Qt has flipped the mark by the time triggered arrives. For an option that is
                    // on, Qt turns it off, this line turns it on again, and a handler such as
                    // MnRemAllClick then inverts it to off. Without this line the two flips would
                    // cancel out. setChecked emits toggled, not triggered, so the lambda does not
                    // call itself.
                    action->setChecked(!action->isChecked());
                    if (row.handler)
                        (form->*row.handler)();
                });
            } else if (row.handler) {
                QObject::connect(action, &QAction::triggered, form, row.handler);
            }
        }
        action->setObjectName(text(row.name));
        if (row.shortcut) {
            action->setShortcut(QKeySequence(text(row.shortcut)));
            // F2 and F3 stand in several menus at once. With a window-wide context Qt would find
            // such keys ambiguous and trigger none of the items.
            action->setShortcutContext(Qt::WidgetShortcut); // keys are dispatched by KeyDispatcher
        }
        // Sets the starting mark without running the handler, which listens to triggered and not
        // to toggled.
        action->setChecked(row.flags & Checked);
        action->setVisible(!(row.flags & Hidden));
        parent->addAction(action);
        form->*row.member = action;
    }
}

} // namespace

// Fills the menu bar and three context menus from their tables, then attaches the context menus to
// the widgets. Each aboutToShow handler of a context menu brings its items up to date just before
// they are seen.
void TForm1::createMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    buildMenu(this, MainMenu1, mainMenuRows);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    buildMenu(this, PopupMenu1, popupMenu1Rows);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    buildMenu(this, PopupMenu2, popupMenu2Rows);
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TForm1::PopupMenu2Popup);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    buildMenu(this, PopupMenu3, popupMenu3Rows);
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TForm1::PopupMenu3Popup);
    // Must follow the building of both tables, since the fields are filled there. The two lists
    // run in the same order (time and speed, reading time, work time, signs, words), so an item
    // and its twin share an index; a change to one list needs the same change in the other.
    statusStrip_->setViewItems({MnShowTimeAndSpeed, MnShowTimeOfReading, MnShowTimeOfWork,
                                MnShowSpeedInSigns, MnShowSpeedInWords},
                               {PumShowTimeAndSpeed, PumShowTimeOfReading, PumShowTimeOfWork,
                                PumShowSpeedInSigns, PumShowSpeedInWords});

    attachPopup(MainPanel, PopupMenu1);
    // The controls on the panel are attached one by one; otherwise a field such as Edit1 would
    // open Qt's own editing menu instead of PopupMenu1.
    for (QWidget* w : {static_cast<QWidget*>(BtStart), static_cast<QWidget*>(BtStop),
                       static_cast<QWidget*>(Panel7), static_cast<QWidget*>(Panel8),
                       static_cast<QWidget*>(Panel9), static_cast<QWidget*>(Panel10),
                       static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4),
                       static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(UpDown2),
                       static_cast<QWidget*>(UpDown3), static_cast<QWidget*>(UpDown4)})
        attachPopup(w, PopupMenu1);
    attachPopup(RichEdit1, PopupMenu2);
    attachPopup(PnTimeAndSpeed, PopupMenu3);
    // findChildren searches all levels but sees just the widgets that exist now; one added to the
    // strip later needs its own attachPopup call.
    for (QWidget* w : PnTimeAndSpeed->findChildren<QWidget*>())
        attachPopup(w, PopupMenu3);
}

void TForm1::createActions()
{
    for (const ActionRow& row : actionRows) {
        auto* action = new QAction(text(row.name), this);
        action->setObjectName(text(row.name));
        if (row.shortcut) {
            action->setShortcut(QKeySequence(text(row.shortcut)));
            // Keeps Qt from acting on the key across the window, as with the menu shortcuts.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(action, &QAction::triggered, this, row.handler);
        ActionList1 << action;
        this->*row.member = action;
    }
}

void TForm1::createTimers()
{
    struct TimerRow {
        TTimer* TForm1::*member;
        const char* name;
        int interval;
        bool enabled;
        Handler handler;
    };
    // t1 has no handler here because FormCreate hands it to the session, which also decides when
    // it runs. TEditOn and TMusicOn start disabled and are enabled in FormCreate when the settings
    // call for them.
    const TimerRow timers[] = {
        {&TForm1::t1, "t1", 110, false, nullptr}, // the session's tick
        {&TForm1::T2, "T2", 1000, true, &TForm1::T2Timer},
        {&TForm1::timer1, "timer1", 1000, true, &TForm1::Timer1Timer},
        {&TForm1::TMaxLength, "TMaxLength", 110, true, &TForm1::TMaxLengthTimer},
        {&TForm1::TEditOn, "TEditOn", 300, false, &TForm1::TEditOnTimer},
        {&TForm1::TMusicOn, "TMusicOn", 500, false, &TForm1::TMusicOnTimer},
    };
    for (const TimerRow& row : timers) {
        auto* timer = new TTimer(this);
        timer->setObjectName(text(row.name));
        timer->setInterval(row.interval);
        if (row.handler)
            connect(timer, &QTimer::timeout, this, row.handler);
        // Enabled after the interval and the connection are set. Timeouts come from the event
        // loop, so an enabled timer does not call its handler from inside this loop.
        timer->setEnabled(row.enabled);
        this->*row.member = timer;
    }
    // Qt's default coarse timers may be off by about 5 percent, some 5 ms at 110 ms, which would
    // make the reading pace uneven.
    t1->setTimerType(Qt::PreciseTimer);
}

void TForm1::ShowStatusPanelsAsChecked()
{
    statusStrip_->showAsChecked();
}

// Menus opening -------------------------------------------------------------------------------

void TForm1::PopupMenu1Popup()
{
    // isHidden() tells whether the editor itself was hidden. isVisible() would also be false while
    // the main window is hidden, and the menu can be opened from the full-screen window too.
    const bool editorHidden = RichEdit1->isHidden();
    // Exactly one of start and stop is shown, according to whether a run is going on.
    PumStart->setVisible(!running());
    PumStop->setVisible(running());
    PumWindow->setVisible(fullScreenVisible());
    // The full-screen item belongs to the main window and PumWindow to the full-screen one; both
    // run MnFulScreenClick. Going to full screen is disabled while the editor is open.
    PumFullScreen->setVisible(isVisible());
    PumFullScreen->setEnabled(editorHidden);
    PumShowEdit->setVisible(editorHidden);
    PumShowEdit->setEnabled(!fullScreenVisible());
    PumHideEdit->setVisible(MnHideEdit->isVisible());
    PumFont->setEnabled(editorHidden);
    PumBackGround->setEnabled(editorHidden);
    mirrorOptionsToPopup();
}

// Runs when the view menu opens. The editor's font and colour can be chosen while the editor is
// shown, the reading panel's while it is hidden, so one pair is enabled at a time.
void TForm1::N2Click()
{
    const bool editorShown = !RichEdit1->isHidden();
    MnEditFont->setEnabled(editorShown);
    MnEditColor->setEnabled(editorShown);
    N13->setEnabled(!editorShown);
    N14->setEnabled(!editorShown);
}

void TForm1::MnRemAllClick()
{
    // Inverts the mark itself, relying on buildMenu to have undone Qt's automatic toggle. This
    // option has no twin in the context menu; its row in the bindings has nullptr there.
    MnRemAll->setChecked(!MnRemAll->isChecked());
}

// Window events -------------------------------------------------------------------------------

bool TForm1::event(QEvent* event)
{
    // The base class goes first, so the state and geometry read below are already the new ones.
    // Its result is returned unchanged, as the extra steps do not consume the event.
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // A window manager may drop the state of a hidden window; only a shown one tells.
        if (isVisible())
            maximized_ = isMaximized();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
        fitFrame();
        break;
    default:
        break;
    }
    return handled;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing by the window frame takes the same path as the ActClose action, so the closing steps
    // live in one handler.
    ActClose->trigger();
}

void TForm1::showEvent(QShowEvent* event)
{
    // Restores the maximized state that event() remembered, for a window manager that dropped it
    // while the window was hidden. The bit is added to the current state, so other state flags are
    // kept.
    if (maximized_ && !isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. FormShow is left to the shows the program itself asks for.
    if (!event->spontaneous())
        FormShow();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is observed and not consumed: control goes on to the base class, and the panel
    // still gets its event.
    if (watched == MainPanel && event->type() == QEvent::Resize)
        FormResize();
    if (event->type() == QEvent::MouseButtonDblClick) {
        const std::pair<QLineEdit*, Handler> edits[] = {{Edit1, &TForm1::Panel7DblClick},
                                                        {Edit2, &TForm1::Panel8DblClick},
                                                        {Edit3, &TForm1::Panel9DblClick},
                                                        {Edit4, &TForm1::Panel10DblClick}};
        for (const auto& [edit, handler] : edits) {
            if (watched == edit) {
                (this->*handler)();
                // Returning true stops the event here, so the field does not also select its text.
                // A double click on Edit2 thus does what one on Panel8 does.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zl

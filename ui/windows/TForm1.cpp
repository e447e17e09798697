// TForm1: the main window built from its tables and wired to the session, the panels and the
// helpers.
#include "ui/windows/TForm1.h"

#include "controller/MenuRules.h"
#include "controller/TrainingController.h"
#include "engine/DelayStep.h"
#include "session/Clock.h"
#include "session/MusicControl.h"
#include "ui/commands/SettingsBinding.h"
#include "ui/commands/TextIdentity.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/ReadingPanel.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/DeferredStart.h"
#include "ui/widgets/FileDrop.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/InterfaceLanguage.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"
#include "ui/widgets/WaitCursor.h"
#include "ui/windows/ComprehensionMenu.h"
#include "ui/windows/ExerciseMenu.h"
#include "ui/windows/MainWindowControls.h"
#include "ui/windows/MainWindowMenus.h"
#include "ui/windows/TForm2.h"
#include "ui/windows/TForm3.h"
#include "ui/windows/TForm4.h"
#include "ui/windows/TrainingMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

namespace zl {

// The sample whose first wrapped line tells how many characters fit on a display line.
const QString TForm1::FitSample =
    QStringLiteral("0g2345678900g2345678900g2345678900g2345678900g234567890");

namespace {


} // namespace

// The order of the steps matters. The action pointers have no initial value, so nothing may read
// them before createMainWindowActions(). FormCreate() comes after the widgets, menus and timers
// because it hands them to the controller and the commands by reference.
TForm1::TForm1(const FormServices& services, const FormFolders& folders, QWidget* parent,
               const FormStart& start)
    : QMainWindow(parent), services_(services), folders_(folders)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    setFont(formFont());
    move(19, 22);
    frame_ = new OuterFrame(*this, SettingsBinding::minimumOuterSize);
    frame_->resize(QSize(610, 386));

    createMainWindowActions(*this);
    createControls();
    createMainWindowMenus(*this);
    createMainWindowTimers(*this);
    // Reads widgets, actions and popup menus together, so it has to follow the steps that fill
    // those members.
    attachPopups();
    // Must exist before FormCreate(), which asks textLoadPending() whether to read the saved text
    // at once or leave it to this object. The first lambda looks Form2 up when it is called, since
    // the full-screen window is created only after this constructor.
    if (start.textAfterFirstPaint) {
        deferredText_ = new DeferredStart(
            *this, [this]() -> const QWidget* { return Form2; },
            [this] {
                // Declared first so that its scope takes in both the reading of the text and the
                // positioning after it.
                WaitCursor wait;
                LoadLastEdit();
                // The saved line and its percentage mean something only in the saved text.
                ApplyPositionSettings(Settings);
            });
    }
    FormCreate();
    // OpenFile() goes through textCommands_, which is null until FormCreate() has run.
    new FileDrop(this, [this](const QString& path) { OpenFile(path); });
}

// Defined here and not in the header because unique_ptr needs the complete SettingsBinding to
// delete it, and the header only declares that class. The unique_ptr members are destroyed before
// the child objects, which the QObject base deletes later, so a child's destructor must not use
// the session or the pausing dialogs.
TForm1::~TForm1() = default;

// Builds the working parts and then restores the saved state. Each create step dereferences
// pointers set by earlier ones: the editor commands need the text commands, the reading commands
// need the editor commands, and the window settings need nearly all of them. Moving a step up
// would bind a reference through a null pointer.
void TForm1::FormCreate()
{
    editorLines_ = std::make_unique<EditorLines>(RichEdit1);
    // bindOptions() works on settingsBinding_, so the binding is made first.
    createSettingsBinding();
    bindOptions();
    // Each folder falls back on the one before it. With no folders given, all three are the
    // current folder; with only a state folder "/s", StartDir and HelpDir are "/s" while OpenDir
    // stays the current folder.
    OpenDir = QDir::currentPath();
    StartDir = folders_.state.isEmpty() ? OpenDir : folders_.state;
    HelpDir = folders_.help.isEmpty() ? StartDir : folders_.help;
    // The window passes itself as the TextView. That base is private, so the conversion compiles
    // only inside the class. The view's answers use textCommands_, editorCommands_ and position_,
    // all still null here, so the controller must not ask for them before the steps below have
    // run.
    controller_ = std::make_unique<ProgramController>(
        ProgramController::Parts{.lines = *editorLines_,
                                 .options = Options,
                                 .clock = *services_.clock,
                                 .tickTimer = *t1,
                                 .player = services_.player,
                                 .stateFolder = StartDir,
                                 .view = *this});
    // A borrowed pointer, valid as long as controller_ lives.
    session_ = &controller_->session();
    // The reading time shows from the program's first run on.
    connect(controller_.get(), &ProgramController::runStarting, this, [this] { timer1->Tag = 1; });
    connect(controller_.get(), &ProgramController::linesCleared, this,
            [this] { display_->clear(); });
    // Wraps the plain dialogs service together with the session, so it has to follow the line that
    // sets session_.
    dialogs_ = std::make_unique<PausingDialogs>(*services_.dialogs, *session_);
    display_ = new ReadingDisplay(*readingPanel_, *session_, this);
    position_ = new EditorPosition(*editorPanel, *session_, *UpDown1, this);
    createTextCommands();
    createEditorCommands();
    createDisplayCommands();
    createReadingCommands();
    createWindowSettings();
    connectSession();
    EditorFont = {RichEdit1->font(), Qt::black};
    // The reading tick keeps the delay the spinner shows, from the first run on.
    UpDown2->setIncrement(delayStep(UpDown2->position()));
    session_->setDelay(UpDown2->position());

    MnHelp->setVisible(QFileInfo::exists(helpFilePath(HelpDir)));
    createTraining();
    // Taken while the controls still hold their built-in values. Once the saved record has been
    // applied, the same call would capture the user's settings as the defaults.
    CaptureSettings(DefaultSettings);
    LoadSettingsFile();
    readingPanel_->createLines(PopupMenu1, FitSample);
    MainLines = readingPanel_->lines();
    connect(readingPanel_, &ReadingPanel::lineDoubleClicked, this, &TForm1::MainPanelDblClick);
    session_->resetWorkTime();
    ApplyViewSettings(Settings);
    // A text that is held back is read by the deferredText_ callback instead, which then applies
    // the position itself.
    if (!textLoadPending())
        LoadLastEdit();
    ApplyWindowSettings(Settings);
    ApplyPositionSettings(Settings); // again once a pending text is read
    ApplyOptionSettings(Settings);
    // The editor reopens on the saved text, read by then or when the timer fires.
    const ProgramController::Restore plan =
        ProgramController::restorePlan(Settings, MnRemAll->isChecked());
    if (plan.reopenEditor)
        TEditOn->setEnabled(true);
    // TMusicOnTimer() uses music_, so the menu object must exist before that timer is enabled.
    AttachMusicPlayer();
    if (plan.restoreMusic)
        TMusicOn->setEnabled(true);

    // Installed late on purpose: a resize of MainPanel leads through FormResize() to
    // displayCommands_, which does not exist during the first steps.
    MainPanel->installEventFilter(this);
    // With this window as the context object, Qt drops the connection when the window is
    // destroyed, although qApp lives on.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Only Active and Inactive are acted on; Qt's Hidden and Suspended states pass
                // without a call.
                if (state == Qt::ApplicationActive)
                    ApplicationEvents1Activate();
                else if (state == Qt::ApplicationInactive)
                    ApplicationEvents1Deactivate();
            });
}

// The caller owns the returned window, and Form2 is a QPointer that turns null when it is deleted.
// The window is built on this one's session and reading panel, so it must not outlive this window.
// Call it only on a finished TForm1, since it needs display_ and controller_.
std::unique_ptr<TForm2> TForm1::createFullScreenWindow()
{
    auto form2 =
        std::make_unique<TForm2>(*session_, *readingPanel_, PopupMenu1, BtStart->palette());
    Form2 = form2.get();
    display_->setFullScreen(form2->readingPanel());
    connect(Form2, &TForm2::toggleRequested, this, &TForm1::MainPanelDblClick);
    // Unlike the double click, which calls toggleRun() with its default argument, this request
    // passes Lines::Clear explicitly.
    connect(Form2, &TForm2::spaceToggleRequested, this,
            [this] { controller_->toggleRun(ProgramController::Lines::Clear); });
    // Going through the actions gives these requests the same path as the menu items. A disabled
    // QAction ignores trigger(), so disabling the action blocks the request as well.
    connect(Form2, &TForm2::windowRequested, ActFulScreen, &QAction::trigger);
    connect(Form2, &TForm2::closeRequested, ActClose, &QAction::trigger);
    return form2;
}

// Runs after the text commands, status strip and dialogs exist. The training menu comes first
// among the menus, because the exercise and comprehension menus are added to the one it creates.
void TForm1::createTraining()
{
    training_ = &controller_->training();
    // The lambda reads the spinners and options each time it is called, so a run gets the values
    // of that moment and not those at start-up.
    training_->setRunSettings([this] {
        return RunSettings{UpDown2->position(), session_->lineCount(), Options.ChunkLength,
                           TrainingController::pauseModeOf(Options), fullScreenVisible()};
    });
    // Worked out on request from the document as it then stands, so edits made since loading
    // count.
    training_->setTextIdentity(
        [this] { return textIdentityOf(*RichEdit1->document(), training_->textPath()); });
    connect(textCommands_, &TextCommands::textSourceChanged, training_,
            &TrainingController::textLoaded);
    // Setting the spinner only changes the number shown. The explicit UpDown1Click() then takes
    // the route of a user's click, through positionClicked().
    connect(textCommands_, &TextCommands::positionRequested, this, [this](int percent) {
        UpDown1->setPosition(percent);
        UpDown1Click();
    });
    trainingMenu_ = new TrainingMenu(*MainMenu1,
                                     {.training = *training_,
                                      .texts = *textCommands_,
                                      .dialogs = *dialogs_,
                                      .window = *this,
                                      .speedInWords = [this] { return MnShowSpeedInWords->isChecked(); }},
                                     this);
    // Start and stop reuse the button handlers, so an exercise follows the same rules as a run
    // started by hand, and its stop also passes Lines::Clear.
    exerciseMenu_ = new ExerciseMenu(*trainingMenu_->menu(),
                                     {.training = *training_,
                                      .session = *session_,
                                      .clock = *services_.clock,
                                      .length = *UpDown3,
                                      .start = [this] { BtStartClick(); },
                                      .stop = [this] { BtStopClick(); },
                                      .window = *this},
                                     this);
    comprehensionMenu_ = new ComprehensionMenu(
        *trainingMenu_->menu(),
        {.training = *training_,
         .session = *session_,
         .delay = *UpDown2,
         .status = *statusStrip_,
         .readingWindow = [this]() -> QWidget* {
             // The cast gives both branches a common type: TForm2* and TForm1* do not convert to
             // each other, so the expression would not compile without it. The choice is made at
             // each call, so it follows a switch to or from full screen.
             return fullScreenVisible() && Form2 ? static_cast<QWidget*>(Form2) : this;
         },
         .editor = *RichEdit1},
        this);
}

// The controller was given the same services_.player in FormCreate(), so MediaPlayer1 and the
// music control deal with one player.
void TForm1::AttachMusicPlayer()
{
    MediaPlayer1 = services_.player;
    music_ = new MusicMenu(controller_->music(), *dialogs_, *this, Settings, OpenDir);
}

// Restores the music of the last session, once.
void TForm1::TMusicOnTimer()
{
    // Switched off before the restore, so that if restoring runs an event loop of its own, this
    // timer cannot start it a second time.
    TMusicOn->setEnabled(false);
    music_->restore();
}

void TForm1::ApplicationEvents1Activate()
{
    // A box counts only while it exists and is visible. Both pointers turn null when their window
    // is deleted, hence the null test ahead of isVisible().
    const bool boxOpen = (Form3 && Form3->isVisible()) || (Form4 && Form4->isVisible());
    controller_->programActivated(MnReactOnFocus->isChecked(), boxOpen);
}

void TForm1::ApplicationEvents1Deactivate()
{
    controller_->programDeactivated(MnReactOnFocus->isChecked());
}

bool TForm1::editorShown() const
{
    return editorPanel->editorShown();
}

void TForm1::loadFileAndStart()
{
    // The flag is the one MnLoadFromFileClick() passes when ActLoadFromFile is the sender. The
    // text commands ask for a start through startRequested, which createTextCommands() wires to
    // BtStartClick().
    textCommands_->loadFromFile(true);
}

void TForm1::hideEditor()
{
    editorCommands_->hide();
}

void TForm1::locateCaret()
{
    editorCommands_->locate();
}

void TForm1::stopTrackingCaret()
{
    position_->TrackSelection = false;
}

// The argument list is positional, unlike those of the other commands, so its order must match the
// fields of the struct it fills. A new field there has to be added at the same place here.
void TForm1::createTextCommands()
{
    textCommands_ = new TextCommands({*services_.dialogs, services_.converter, *this, *editorPanel,
                                      *position_, *session_, controller_->loads(), Options,
                                      EditorFont, OpenDir},
                                     this);
    // Other loads and the starts wait for the end of a load.
    textCommands_->setHeldBack({MnLoadFromFile, N16, ActLoadFromFile, MnLoadFromBuffer, N19,
                                MnClearEdit, N59, ActBtStart, ActBtStartFull, PumStart});
    // Wired to BtStopClick() and not ActBtStopExecute(), so a stop asked for by the text commands
    // passes Lines::Clear.
    connect(textCommands_, &TextCommands::stopRequested, this, &TForm1::BtStopClick);
    connect(textCommands_, &TextCommands::goToStartRequested, position_,
            &EditorPosition::readFromStart);
    connect(textCommands_, &TextCommands::startRequested, this, &TForm1::BtStartClick);
    // A signal connected to a signal: the window re-emits it, so outside code can wait for a load
    // without knowing the text commands.
    connect(textCommands_, &TextCommands::loadFinished, this, &TForm1::loadFinished);
}

void TForm1::createEditorCommands()
{
    editorCommands_ = new EditorCommands({.panel = *editorPanel,
                                          .position = *position_,
                                          .session = *session_,
                                          .display = *display_,
                                          .texts = *textCommands_,
                                          .dialogs = *dialogs_,
                                          .window = *this,
                                          .editorFont = EditorFont,
                                          .fullScreenItem = MnFulScreen,
                                          .showItem = MnShowEdit,
                                          .hideItem = MnHideEdit,
                                          .startButton = BtStart,
                                          .stopButton = BtStop},
                                         this);
}

// Needs editorCommands_ to be set already. The pause items are listed here as short, long, smart,
// without, whereas optionItems() puts MnWithoutPause first; the two orders are separate and must
// not be copied from one another.
void TForm1::createReadingCommands()
{
    readingCommands_ = new ReadingCommands(
        {.session = *session_,
         .position = *position_,
         .editor = *editorPanel,
         .options = Options,
         .percent = UpDown1,
         .delay = UpDown2,
         .length = UpDown3,
         .lines = UpDown4,
         .editorCommands = *editorCommands_,
         .reactOnSigns = MnReactOnSigns,
         .pauseMenu = MnPause,
         .pauseModes = {MnShortPause, MnLongPause, MnSmartPause, MnWithoutPause}},
        this);
}

// Dereferences centralWidget(), so the controls must have been built. The full-screen measurement
// is passed as a callback because Form2 is created later and may be gone when it is wanted;
// ActMaxLength2Execute() checks for that.
void TForm1::createDisplayCommands()
{
    displayCommands_ = new DisplayCommands({.display = *display_,
                                            .panel = *readingPanel_,
                                            .session = *session_,
                                            .strip = *statusStrip_,
                                            .dialogs = *dialogs_,
                                            .window = *this,
                                            .client = *centralWidget(),
                                            .sample = *reTest,
                                            .editor = *RichEdit1,
                                            .lines = UpDown4,
                                            .measureTimer = TMaxLength,
                                            .readingFontPitch = ReadingFontPitch,
                                            .measureFullScreen = [this] { ActMaxLength2Execute(); }},
                                           this);
}

// The last of the command objects, as it takes the editor and display commands by reference. The
// Capture, Apply, Load and Save methods in the header all forward to it, so none of them may be
// called earlier.
void TForm1::createWindowSettings()
{
    windowSettings_ = new WindowSettings({.binding = *settingsBinding_,
                                          .display = *display_,
                                          .strip = *statusStrip_,
                                          .frame = *frame_,
                                          .session = *session_,
                                          .lines = *editorLines_,
                                          .texts = *textCommands_,
                                          .options = Options,
                                          .editorFont = EditorFont,
                                          .readingFontPitch = ReadingFontPitch,
                                          .window = *this,
                                          .settings = Settings,
                                          .defaults = DefaultSettings,
                                          .editorCommands = *editorCommands_,
                                          .displayCommands = *displayCommands_},
                                         this);
}

QString TForm1::StatePath(const QString& name) const
{
    // Only joins the names: "/s" and "a.ini" give "/s/a.ini". Nothing checks that the file exists,
    // and QDir returns an absolute name unchanged.
    return QDir(StartDir).filePath(name);
}

// Pointers to members let one static table serve any window instance. Row 2, for example, gives
// MnShortPause with PumShortPause, while row 8 gives MnRemAll with null, since that option has no
// popup twin. Callers must be ready for a null second item.
std::pair<QAction*, QAction*> TForm1::optionItems(std::size_t row) const
{
    // In the order of optionBindings().
    static constexpr std::pair<QAction* TForm1::*, QAction* TForm1::*> items[] = {
        {&TForm1::MnReactOnSigns, &TForm1::PumReactOnSigns},
        {&TForm1::MnWithoutPause, &TForm1::PumWithoutPause},
        {&TForm1::MnShortPause, &TForm1::PumShortPause},
        {&TForm1::MnLongPause, &TForm1::PumLongPause},
        {&TForm1::MnSmartPause, &TForm1::PumSmartPause},
        {&TForm1::MnDelMin, &TForm1::PumDelMin},
        {&TForm1::MnReadNonStop, &TForm1::PumReadNonStop},
        {&TForm1::MnReactOnFocus, &TForm1::PumReactOnFocus},
        {&TForm1::MnRemAll, nullptr},
    };
    // Catches a row added to one table and not to the other. Q_ASSERT vanishes from release
    // builds, so callers still have to keep the row below optionBindings().size().
    Q_ASSERT(std::size(items) == optionBindings().size() && row < std::size(items));
    const auto [menuItem, popupItem] = items[row];
    // The test is needed because applying a null member pointer is undefined behaviour.
    return {this->*menuItem, popupItem ? this->*popupItem : nullptr};
}

void TForm1::createSettingsBinding()
{
    SettingsBinding::Controls controls{
        .readingPanel = MainPanel,
        .editor = RichEdit1,
        .showPicture = MnShowPicture,
        .showTimeAndSpeed = MnShowTimeAndSpeed,
        .showTimeOfReading = MnShowTimeOfReading,
        .showTimeOfWork = MnShowTimeOfWork,
        .showSpeedInWords = MnShowSpeedInWords,
        .showSpeedInSigns = MnShowSpeedInSigns,
        .position = UpDown1,
        .delay = UpDown2,
        .length = UpDown3,
        .lines = UpDown4,
        .options = {},
    };
    // Appends in row order, so an item's place in controls.options is its row in optionBindings().
    for (std::size_t row = 0; row < optionBindings().size(); ++row) {
        const auto [menuItem, popupItem] = optionItems(row);
        controls.options.push_back({menuItem, popupItem});
    }
    settingsBinding_ = std::make_unique<SettingsBinding>(std::move(controls));
}

void TForm1::bindOptions()
{
    settingsBinding_->bindOptions(Options, this);
}

// Called when the popup or one of its submenus opens, so the popup's marks are brought up to date
// at that moment.
void TForm1::mirrorOptionsToPopup()
{
    settingsBinding_->mirrorOptionsToPopup(Options);
}

void TForm1::connectSession()
{
    // Asked anew at each call: reading has somewhere to show its lines if either the main window
    // or the full-screen one is visible.
    session_->setDisplayCheck([this] { return isVisible() || fullScreenVisible(); });
    connect(session_, &ReadingSession::chunksReady, display_, &ReadingDisplay::showChunks);
    connect(session_, &ReadingSession::percentChanged, UpDown1, &TUpDown::setPosition);
    connect(session_, &ReadingSession::tickingChanged, T2, &TTimer::setEnabled);
    // One of the two buttons shows at a time. Focus moves last, once the target button has been
    // made visible, so the keyboard stays on the button that can be used.
    connect(session_, &ReadingSession::runningChanged, this, [this](bool on) {
        BtStop->setVisible(on);
        BtStart->setVisible(!on);
        (on ? BtStop : BtStart)->setFocus();
    });
    // Writing Edit1 also fires textChanged, and so positionEdited(), unless the field already
    // reads "0"; QLineEdit stays silent when the text does not change.
    connect(session_, &ReadingSession::endOfText, this, [this] {
        display_->clear();
        UpDown1->setPosition(0);
        Edit1->setText(QStringLiteral("0"));
    });
    statusStrip_->attach(*session_, *T2, *timer1);
}

// createMainWindowControls() fills the public widget members and returns the two parts kept
// privately. The handlers wired here forward to command objects that are null until FormCreate()
// makes them, so the edits' texts must not change before that.
void TForm1::createControls()
{
    const MainWindowControls built = createMainWindowControls(*this);
    readingPanel_ = built.readingPanel;
    statusStrip_ = built.statusStrip;
    connect(MainPanel, &TPanel::doubleClicked, this, &TForm1::MainPanelDblClick);
    connect(BtStop, &QPushButton::clicked, this, &TForm1::BtStopClick);
    connect(BtStart, &QPushButton::clicked, this, &TForm1::BtStartClick);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    // Edit4 holds the number of lines, so its change goes to the display commands' fitLines() and
    // not to the reading commands like the other three.
    connect(Edit4, &QLineEdit::textChanged, this, &TForm1::ActCheckLinesExecute);
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->installEventFilter(this); // a double click acts as on the spinner's panel
    connect(UpDown1, &TUpDown::clicked, this, &TForm1::UpDown1Click);
    connect(Panel7, &TPanel::doubleClicked, this, &TForm1::Panel7DblClick);
    connect(Panel8, &TPanel::doubleClicked, this, &TForm1::Panel8DblClick);
    connect(Panel9, &TPanel::doubleClicked, this, &TForm1::Panel9DblClick);
    connect(Panel10, &TPanel::doubleClicked, this, &TForm1::Panel10DblClick);
    connect(editorPanel, &EditorPanel::caretMoved, this, &TForm1::RichEdit1SelectionChange);
    connect(PnReading, &TPanel::doubleClicked, this, &TForm1::PnReadingDblClick);
    connect(PnWork, &TPanel::doubleClicked, this, &TForm1::PnWorkDblClick);
    // The pairs are crossed on purpose: a double click on a words panel switches to signs, and one
    // on a signs panel switches back to words.
    for (TPanel* p : {PnWords, PnWords1})
        connect(p, &TPanel::doubleClicked, this, &TForm1::MnShowSpeedInSignsClick);
    for (TPanel* p : {PnSigns, PnSigns1})
        connect(p, &TPanel::doubleClicked, this, &TForm1::MnShowSpeedInWordsClick);
}

void TForm1::attachPopups()
{
    // The two lists are matched by position, so the popup twins must stand in the same order as
    // the main menu items.
    statusStrip_->setViewItems({MnShowTimeAndSpeed, MnShowTimeOfReading, MnShowTimeOfWork,
                                MnShowSpeedInSigns, MnShowSpeedInWords},
                               {PumShowTimeAndSpeed, PumShowTimeOfReading, PumShowTimeOfWork,
                                PumShowSpeedInSigns, PumShowSpeedInWords});
    ContextMenus::attach(MainPanel, PopupMenu1);
    // The element type is spelled out because the widgets have different classes, from which a
    // braced list cannot deduce one pointer type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtStart, BtStop, Panel7, Panel8, Panel9, Panel10, Edit1,
                                         Edit2, Edit3, Edit4, UpDown1, UpDown2, UpDown3, UpDown4})
        ContextMenus::attach(w, PopupMenu1);
    ContextMenus::attach(RichEdit1, PopupMenu2);
    ContextMenus::attach(PnTimeAndSpeed, PopupMenu3);
    // findChildren() searches at all depths, so a right click on a nested label opens the same
    // menu. Widgets added to the strip after this point would need their own attach().
    for (QWidget* w : PnTimeAndSpeed->findChildren<QWidget*>())
        ContextMenus::attach(w, PopupMenu3);
}

// Menus opening -------------------------------------------------------------------------------

MenuContext TForm1::menuContext() const
{
    // isHidden() reports only the editor's own hidden state. While the main window is hidden
    // behind the full-screen one, isVisible() would be false for the editor too, but here it still
    // counts as shown.
    return {.running = running(),
            .editorShown = !RichEdit1->isHidden(),
            .fullScreen = fullScreenVisible(),
            .mainWindowShown = isVisible(),
            .hideEditorAvailable = MnHideEdit->isVisible()};
}

// Reworks the items from the current state at each opening, so nothing else has to keep them up to
// date while the popup is closed.
void TForm1::PopupMenu1Popup()
{
    const ReadingPopupState popup = readingPopupState(menuContext());
    PumStart->setVisible(popup.startVisible);
    PumStop->setVisible(popup.stopVisible);
    PumWindow->setVisible(popup.windowVisible);
    PumFullScreen->setVisible(popup.fullScreenVisible);
    PumFullScreen->setEnabled(popup.fullScreenEnabled);
    PumShowEdit->setVisible(popup.showEditorVisible);
    PumShowEdit->setEnabled(popup.showEditorEnabled);
    PumHideEdit->setVisible(popup.hideEditorVisible);
    PumFont->setEnabled(popup.panelFontEnabled);
    PumBackGround->setEnabled(popup.panelBackgroundEnabled);
    mirrorOptionsToPopup();
}

// Uses the same menuContext() as PopupMenu1Popup(), so both menus judge the windows alike.
void TForm1::N2Click()
{
    const ViewMenuState view = viewMenuState(menuContext());
    MnEditFont->setEnabled(view.editorFontEnabled);
    MnEditColor->setEnabled(view.editorColorEnabled);
    N13->setEnabled(view.panelFontEnabled);
    N14->setEnabled(view.panelBackgroundEnabled);
}

void TForm1::ActMaxLength2Execute()
{
    // Form2 is null before the full-screen window is created and after it is deleted; the request
    // is then dropped.
    if (Form2)
        Form2->measureSoon();
}

void TForm1::toggle(QAction* item)
{
    // setChecked() emits toggled() but not triggered(), so a handler run by a trigger can call
    // this without starting itself again.
    item->setChecked(!item->isChecked());
}

// Window events -------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event)
{
    // Accepted before the shut-down runs, so ActCloseExecute() has no say in whether the window
    // closes. MnExitClick() reaches the same method without a close event.
    event->accept();
    ActCloseExecute();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and are left out. A later show() by the program itself does run FormShow() again.
    if (!event->spontaneous())
        FormShow();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The panel already has its new size when this event arrives. The event is not consumed, so
    // the panel goes on to handle it as well.
    if (watched == MainPanel && event->type() == QEvent::Resize)
        FormResize();
    if (event->type() == QEvent::MouseButtonDblClick) {
        const std::pair<QLineEdit*, void (TForm1::*)()> edits[] = {
            {Edit1, &TForm1::Panel7DblClick},
            {Edit2, &TForm1::Panel8DblClick},
            {Edit3, &TForm1::Panel9DblClick},
            {Edit4, &TForm1::Panel10DblClick}};
        // Maps each edit to the handler of the panel beside it: a double click in Edit2 runs
        // Panel8DblClick(), which sets the default delay.
        for (const auto& [edit, handler] : edits) {
            if (watched == edit) {
                (this->*handler)();
                // Consumes the event, so the QLineEdit does not also select the word under the
                // mouse.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zl

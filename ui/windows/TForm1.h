// TForm1: the main window with its reading panel, spinners, status strip, menus, actions and
// timers. It builds the widgets and wires them: its handlers (named as the design names them)
// become the program controller's intents and the commands' calls, and it is the controller's
// view of the editor. The rules live in the controller, the session and the commands.
#pragma once

#include "controller/MenuRules.h"
#include "controller/ProgramController.h"
#include "session/MusicControl.h"
#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"
#include "settings/TSettingsRec.h"
#include "ui/commands/DisplayCommands.h"
#include "ui/commands/EditorCommands.h"
#include "ui/commands/EditorPosition.h"
#include "ui/commands/ReadingCommands.h"
#include "ui/commands/TextCommands.h"
#include "ui/commands/WindowSettings.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/OuterFrame.h"
#include "ui/panels/ReadingDisplay.h"
#include "ui/panels/ReadingSources.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/PausingDialogs.h"
#include "ui/widgets/TTimer.h"
#include "ui/windows/FormServices.h"
#include "ui/windows/MusicMenu.h"
#include "ui/windows/TForm2.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace zl {

class DeferredStart;
class ComprehensionMenu;
class ExerciseMenu;
class SettingsBinding;
class TForm3;
class TForm4;
class TPanel;
class TrainingController;
class TrainingMenu;
class TUpDown;

class TForm1 : public QMainWindow, private ProgramController::TextView {
    Q_OBJECT
public:
    explicit TForm1(const FormServices& services, const FormFolders& folders = {},
                    QWidget* parent = nullptr, const FormStart& start = {});
    ~TForm1() override;

    // Creates the full-screen window, which reads with this window's session and asks this
    // window's commands for what its keys and clicks want.
    std::unique_ptr<TForm2> createFullScreenWindow();
    TForm2* fullScreenWindow() const { return Form2; }
    bool fullScreenVisible() const { return display_->fullScreenVisible(); }
    // The about box and the help window created last; null once closed.
    QPointer<TForm3> Form3;
    QPointer<TForm4> Form4;

    // Widgets, named as their objectName.
    QTextEdit* reTest = nullptr;
    TPanel* MainPanel = nullptr;
    QPushButton* BtStop = nullptr;
    QPushButton* BtStart = nullptr;
    QWidget* Mediapanel = nullptr;
    TPanel *Panel7 = nullptr, *Panel8 = nullptr, *Panel9 = nullptr, *Panel10 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    TUpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr, *UpDown4 = nullptr;
    // The editor over the reading panel, with RichEdit1 and its cover Memo1.
    EditorPanel* editorPanel = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QWidget* MediaPlayer1Control = nullptr; // the player's place on the panel, never shown
    QPlainTextEdit* Memo1 = nullptr;
    TPanel* PnTimeAndSpeed = nullptr;
    TPanel *PnReading = nullptr, *PnWork = nullptr;
    TPanel *PnWords = nullptr, *PnWords1 = nullptr, *PnSigns = nullptr, *PnSigns1 = nullptr;
    // Display lines 1..9 and the measuring label 10 of MainPanel; index 0 is unused.
    std::array<QLabel*, 11> MainLines{};
    // MainPanel as the reading panel it is.
    ReadingPanel* readingPanel() const { return readingPanel_; }

    // Menus.
    QMenuBar* MainMenu1 = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr, *PopupMenu3 = nullptr;

    // Main menu items.
    QAction *N1, *MnLoadFromFile, *MnLoadFromBuffer, *N8, *MnSaveEdit, *MnClearEdit, *N11, *MnExit;
    QAction *N2, *N13, *N14, *N15, *N44, *MnPictClip, *MnShowPicture, *N39, *N3;
    QAction *MnShowTimeAndSpeed, *N6, *MnShowTimeOfReading, *MnShowTimeOfWork, *N21;
    QAction *MnShowSpeedInSigns, *MnShowSpeedInWords, *N26, *MnEditFont, *MnEditColor, *N17;
    QAction *MnFulScreen, *N25, *MnSetView;
    QAction *N22, *MnReactOnSigns, *MnPause, *MnWithoutPause, *MnShortPause, *MnLongPause;
    QAction *MnSmartPause, *N7, *MnDelMin, *MnReadNonStop, *MnReactOnFocus, *MnRemAll, *N27, *N28;
    QAction *MnShowEdit, *MnHideEdit, *N4, *N34, *N35, *N36, *N5, *MnHelp;
    // Reading panel popup items.
    QAction *PumFile, *N16, *N19, *N57, *N58, *N59, *N60, *N61, *N50, *PumStart, *PumStop, *N23;
    QAction *PumFont, *PumBackGround, *N30, *PumTumes, *PumDelMin, *PumReadNonStop;
    QAction *PumReactOnFocus, *PumReactOnSigns, *PumPause, *PumWithoutPause, *PumShortPause;
    QAction *PumLongPause, *PumSmartPause, *N40, *Pum34, *Pum35, *Pum36, *N53, *PumShowEdit;
    QAction *PumHideEdit, *PumFullScreen, *PumWindow, *N37, *PumExit;
    // Editor popup items.
    QAction *N24, *N32, *PumCopy, *PumCut, *PumPaste, *N12, *N29, *N31, *N33, *N38, *pum1;
    // Status strip popup items.
    QAction *PumShowTimeAndSpeed, *N42, *PumShowTimeOfWork, *PumShowTimeOfReading, *N43;
    QAction *PumShowSpeedInSigns, *PumShowSpeedInWords;

    // Action list.
    QList<QAction*> ActionList1;
    QAction *ActLocateSelStart, *ActBtStart, *ActBtStop, *ActBtStartFull, *ActBtStopFull;
    QAction *ActBeginToCount, *ActClose, *ActMaxLength2, *ActHideEdit, *ActLoadFromFile;
    QAction *ActCheckLines, *ActFulScreen, *ActGoToStart, *ActSetFont, *ActHelp, *actmaxlength1;

    // Timers.
    TTimer *t1 = nullptr, *T2 = nullptr, *timer1 = nullptr, *TMaxLength = nullptr;
    TTimer *TEditOn = nullptr, *TMusicOn = nullptr;

    // The background music player; its Tag is 1 while music plays.
    MusicPlayer* MediaPlayer1 = nullptr;
    // The music's rules over that player.
    MusicControl& musicControl() const { return controller_->music(); }

    // Folders: home of the state files (where the program started, unless told otherwise) and
    // of the help document.
    QString StartDir;
    QString HelpDir;
    // Where the file dialogs open until a folder is chosen: the folder the program started in,
    // which is StartDir unless the state files live elsewhere.
    QString OpenDir;
    // The font that restyling gives the editor's whole text.
    FontChoice EditorFont;
    // The reading font's pitch as the settings record stores it.
    quint8 ReadingFontPitch = 0;
    // The settings record in use, and the window's default values captured at start-up.
    TSettingsRec Settings;
    TSettingsRec DefaultSettings;
    static const QString LastEditName;
    static const QString ReadmeName;
    static const QString FitSample;

    // The program's rules without widgets: the session, the music's control and the trainer.
    ProgramController& controller() const { return *controller_; }
    // The reading run: its engine, run state, tick grid and counters.
    ReadingSession& session() const { return *session_; }
    // The reading options the menus write into and the engine reads.
    ReadingOptionsValue Options;
    // The editor's caret and the reading position, kept in step.
    EditorPosition& editorPosition() const { return *position_; }
    // The text sources: loading, clearing and saving the editor, with the text folder.
    TextCommands& textCommands() const { return *textCommands_; }
    // A reading run is active.
    bool running() const { return session_->running(); }
    // The trainer's rules: the journal, the text's source, the recent texts.
    TrainingController& training() const { return *training_; }
    TrainingMenu& trainingMenu() const { return *trainingMenu_; }
    ExerciseMenu& exerciseMenu() const { return *exerciseMenu_; }
    ComprehensionMenu& comprehensionMenu() const { return *comprehensionMenu_; }
    // The editor holds nothing but blanks and line breaks.
    bool editorIsBlank() const { return editorPanel->isBlank(); }

public Q_SLOTS:
    // Menus opening.
    void PopupMenu1Popup();
    void N2Click();
    // What the menus' states depend on, as the windows stand now.
    MenuContext menuContext() const;
    void MnRemAllClick() { toggle(MnRemAll); }

    // Lifecycle.
    void FormShow();
    void ActCloseExecute();
    void MnExitClick() { ActCloseExecute(); }

    // Reading cycle.
    void BtStartClick() { controller_->start(); }
    void ActBtStopExecute() { controller_->stop(); }
    void BtStopClick() { controller_->stop(ProgramController::Lines::Clear); }
    void T1Timer() { session_->tick(); }
    void MainPanelDblClick() { controller_->toggleRun(); }

    // Reading controls.
    void Edit1Change() { readingCommands_->positionEdited(); }
    void UpDown1Click() { readingCommands_->positionClicked(); }
    void Edit2Change() { readingCommands_->delayChanged(); }
    void Edit3Change() { readingCommands_->lengthChanged(); }
    void Panel7DblClick() { readingCommands_->positionToStart(); }
    void Panel8DblClick() { readingCommands_->defaultDelay(); }
    void Panel9DblClick() { readingCommands_->defaultLength(); }
    void Panel10DblClick() { readingCommands_->oneLine(); }
    void ActGoToStartExecute() { readingCommands_->goToStart(); }
    void MnReactOnSignsClick() { readingCommands_->toggleReactOnSigns(); }
    void MnWithoutPauseClick() { readingCommands_->setPauseMode(MnWithoutPause); }
    void MnShortPauseClick() { readingCommands_->setPauseMode(MnShortPause); }
    void MnLongPauseClick() { readingCommands_->setPauseMode(MnLongPause); }
    void MnSmartPauseClick() { readingCommands_->setPauseMode(MnSmartPause); }
    void MnDelMinClick() { toggle(MnDelMin); }
    void MnReadNonStopClick() { toggle(MnReadNonStop); }
    void MnReactOnFocusClick() { toggle(MnReactOnFocus); }
    void N22Click() { readingCommands_->updateSettingsMenu(); }
    void PumTumesClick() { mirrorOptionsToPopup(); }
    void PumPauseClick() { mirrorOptionsToPopup(); }
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();

    // Display lines, layout and fit measurement.
    void FormResize() { displayCommands_->resize(); }
    void TMaxLengthTimer() { displayCommands_->measure(); }
    void actmaxlength1Execute() { displayCommands_->measureSoon(); }
    void ActMaxLength2Execute();
    void ActCheckLinesExecute() { displayCommands_->fitLines(); }
    void N13Click() { displayCommands_->chooseFont(); }
    void N14Click() { displayCommands_->chooseBackground(); }
    void MnFulScreenClick();

    // Statistics.
    void ActBeginToCountExecute() { session_->resetCounters(); }
    void T2Timer() { statusStrip_->speedTick(); }
    void Timer1Timer() { statusStrip_->workTick(); }
    void PnWorkDblClick() { statusStrip_->resetWorkTime(); }
    void PnReadingDblClick() { statusStrip_->resetReadingTime(); }
    void MnShowTimeAndSpeedClick() { displayCommands_->toggleTimeAndSpeed(); }
    void MnShowSpeedInSignsClick() { statusStrip_->showSpeedInSigns(); }
    void MnShowSpeedInWordsClick() { statusStrip_->showSpeedInWords(); }
    void MnShowTimeOfReadingClick() { statusStrip_->showTimeOfReading(); }
    void MnShowTimeOfWorkClick() { statusStrip_->showTimeOfWork(); }
    void PopupMenu3Popup() { statusStrip_->mirrorToPopup(); }

    // Editor.
    void MnShowEditClick() { editorCommands_->showOrHide(); }
    void ActHideEditExecute() { editorCommands_->hide(); }
    void ActLocateSelStartExecute() { editorCommands_->locate(); }
    void RichEdit1SelectionChange() { position_->caretMoved(); }
    void TEditOnTimer();
    void ActSetFontExecute() { editorCommands_->applyFont(); }
    void MnEditFontClick() { editorCommands_->chooseFont(); }
    void MnEditColorClick() { editorCommands_->chooseBackground(); }
    void N24Click() { editorCommands_->selectAll(); }
    void PumCopyClick() { editorCommands_->copy(); }
    void PumCutClick() { editorCommands_->cut(); }
    void PumPasteClick() { editorCommands_->paste(); }
    void PopupMenu2Popup() { editorCommands_->updatePopup(PumPaste, PumCut, PumCopy, pum1); }

    // Text sources.
    void MnLoadFromFileClick() { textCommands_->loadFromFile(sender() == ActLoadFromFile); }
    void MnLoadFromBufferClick() { textCommands_->loadFromClipboard(); }
    void MnClearEditClick() { textCommands_->clear(); }
    void MnSaveEditClick() { textCommands_->save(); }
    void N1Click() { textCommands_->updateFileMenu(MnLoadFromBuffer, MnSaveEdit, MnClearEdit); }
    void PumFileClick() { textCommands_->updateFileMenu(N19, N58, N59); }

    // Settings.
    void MnSetViewClick() { windowSettings_->restoreView(); }
    void N28Click() { windowSettings_->restoreOptions(); }

    // Music.
    void N34Click() { music_->choose(); }
    void N35Click() { music_->play(); }
    void N36Click() { music_->stop(); }
    void N4Click() { music_->updateItems(N34, N35, N36); }
    void N40Click() { music_->updateItems(Pum34, Pum35, Pum36); }
    void TMusicOnTimer();

    // About and help.
    void N5Click();
    void ActHelpExecute();

public:
    // The reading font and its colour, on both reading panels.
    void setReadingFont(const QFont& font, const QColor& color)
    {
        display_->setReadingFont(font, color);
    }
    // The main-menu item of row `row` of optionBindings() and its popup twin (or null).
    std::pair<QAction*, QAction*> optionItems(std::size_t row) const;
    // Settings: between the window and a record, and the record's file.
    void CaptureSettings(TSettingsRec& rec) const { windowSettings_->capture(rec); }
    void ApplyViewSettings(const TSettingsRec& rec) { windowSettings_->applyView(rec); }
    void ApplyOptionSettings(const TSettingsRec& rec) { windowSettings_->applyOptions(rec); }
    void ApplyPositionSettings(const TSettingsRec& rec) { windowSettings_->applyPosition(rec); }
    void ApplyWindowSettings(const TSettingsRec& rec) { windowSettings_->applyWindow(rec); }
    void LoadSettingsFile() { windowSettings_->load(StatePath(kSettingsFileName.toString())); }
    void SaveSettingsFile() { windowSettings_->save(StatePath(kSettingsFileName.toString())); }
    // The session the record asks for, restored once the full-screen window exists.
    void RestoreSession();
    // The state files, in the folder the program started in.
    QString StatePath(const QString& name) const;
    void LoadLastEdit() { textCommands_->loadSaved(StatePath(LastEditName)); }
    bool SaveLastEdit() const { return textCommands_->saveSaved(StatePath(LastEditName)); }
    // Reads the saved editor text now if it is still waiting for the first paint, then applies
    // the saved reading position to it; does nothing once the text has been read.
    void ensureTextLoaded();
    bool textLoadPending() const;
    // Turns each tab of the editor's text into one space.
    void ReplaceTabs() { textCommands_->replaceTabs(); }
    // Loads a file named outside the open dialog (dropped on the window, or the program's
    // argument) as "Загрузить из файла" loads a chosen one; the text folder stays as it was.
    void OpenFile(const QString& path) { textCommands_->openFile(path); }
    // A file is being loaded off the GUI thread: the window takes no other load and no start
    // until loadFinished(); a file opened meanwhile is loaded after it.
    bool isLoading() const { return textCommands_->isLoading(); }

Q_SIGNALS:
    // A load from a file has ended: loaded, failed or cancelled.
    void loadFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The widgets, and their signals wired to the handlers.
    void createControls();
    // The popup menus open on right clicks of their widgets.
    void attachPopups();
    // The commands the handlers forward to, each given the widgets, actions and parts it works
    // on; the window's actions carry out what they ask for.
    void createTextCommands();
    void createEditorCommands();
    void createReadingCommands();
    void createDisplayCommands();
    void createWindowSettings();
    // The session's answers: the buttons, the lines, the spinner, the status strip.
    void connectSession();
    // The options table at work: the values follow the main menu's check marks, and the popup
    // menu's twins show them.
    void bindOptions();
    void mirrorOptionsToPopup();
    // The binding between the controls and a settings record, once the controls exist.
    void createSettingsBinding();
    // A check mark its handler flips.
    static void toggle(QAction* item);
    // Music: the control over the player, whose failures the window tells the user.
    void AttachMusicPlayer();
    // The trainer: the runs kept in the journal with the settings and the text they ran with,
    // and its menu.
    void createTraining();

    FormServices services_;
    FormFolders folders_;
    bool closing_ = false; // the shut-down has run; later close requests only accept
    std::unique_ptr<EditorLines> editorLines_;
    // The view the program controller asks what only the editor knows or can do.
    bool textBlank() const override { return editorIsBlank(); }
    bool textLoading() const override { return isLoading(); }
    bool editorShown() const override;
    void loadFileAndStart() override;
    void hideEditor() override;
    void locateCaret() override;
    void stopTrackingCaret() override;

    std::unique_ptr<ProgramController> controller_;
    ReadingSession* session_ = nullptr; // the controller's
    // The dialogs every command opens, pausing the run while one is open.
    std::unique_ptr<PausingDialogs> dialogs_;
    ReadingPanel* readingPanel_ = nullptr;
    ReadingDisplay* display_ = nullptr;
    EditorPosition* position_ = nullptr;
    StatusStrip* statusStrip_ = nullptr;
    MusicMenu* music_ = nullptr;
    OuterFrame* frame_ = nullptr;
    DeferredStart* deferredText_ = nullptr; // "LastEdit" held back until the first paint
    std::unique_ptr<SettingsBinding> settingsBinding_;
    QPointer<TForm2> Form2;
    TextCommands* textCommands_ = nullptr;
    EditorCommands* editorCommands_ = nullptr;
    ReadingCommands* readingCommands_ = nullptr;
    DisplayCommands* displayCommands_ = nullptr;
    WindowSettings* windowSettings_ = nullptr;
    TrainingController* training_ = nullptr;
    TrainingMenu* trainingMenu_ = nullptr;
    ExerciseMenu* exerciseMenu_ = nullptr;
    ComprehensionMenu* comprehensionMenu_ = nullptr;
};

} // namespace zl

// TForm1: the settings record applied and captured through the settings binding, the window's
// bounds, the settings file, the restore commands.
#include "settings/SettingsFile.h"
#include "ui/OuterFrame.h"
#include "ui/ReadingSources.h"
#include "ui/SettingsBinding.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TPanel.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace zl {

// Carries settings between the TSettingsRec record, the controls and the reading state. The
// settings binding reads and writes the controls, while the methods here add what lies outside it:
// fonts, window frame, current line and text folder. LoadSettingsFile fills Settings, the Apply
// methods spread a record over the window, and SaveSettingsFile captures the present state before
// writing it. createSettingsBinding has to run before any capture or apply, since these use the
// binding without a test. The restore commands send DefaultSettings through the same Apply
// methods.
QString TForm1::StatePath(const QString& name) const
{
    return QDir(StartDir).filePath(name);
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
    // The table holds pointers to members, resolved here against this window. An option without a
    // twin in the popup menu gets a null pointer in its place.
    for (const OptionBinding& option : optionBindings())
        controls.options.push_back(
            {this->*option.menuItem, option.popupItem ? this->*option.popupItem : nullptr});
    settingsBinding_ = std::make_unique<SettingsBinding>(std::move(controls));
}

void TForm1::CaptureSettings(TSettingsRec& rec) const
{
    settingsBinding_->capture(rec,
                              {ReadingFontPitch, EditorFont, frame_->maximized(), frameGeometry(),
                               Engine->state().CurLine},
                              Options);
}

void TForm1::bindOptions()
{
    settingsBinding_->bindOptions(Options, this);
}

void TForm1::mirrorOptionsToPopup()
{
    settingsBinding_->mirrorOptionsToPopup(Options);
}

void TForm1::ApplyViewSettings(const TSettingsRec& rec)
{
    const SettingsBinding::View view = settingsBinding_->applyView(rec);
    // applyView sets the controls and hands back the fonts and the colour, which are applied from
    // here.
    setReadingFont(view.readingFont.font, view.readingFont.color);
    ReadingFontPitch = view.readingFont.pitch;
    EditorFont = view.editorFont;
    // Its handler restyles the text with EditorFont, so the new font has to be stored first.
    ActSetFont->trigger();
    display_->setColor(view.panelColor);
    statusStrip_->showAsChecked();
    // Comes last because the new font and the status strip can change how many rows fit.
    ActCheckLines->trigger();
}

void TForm1::ApplyOptionSettings(const TSettingsRec& rec)
{
    settingsBinding_->applyOptions(rec);
    ActCheckLines->trigger();
}

void TForm1::ApplyPositionSettings(const TSettingsRec& rec)
{
    ReadingState& s = Engine->state();
    // Set before the spinners, whose percentage is worked out from this line. The saved line is
    // taken against the editor's present line count, so the result depends on the text loaded by
    // now.
    s.CurLine = SettingsBinding::savedLine(rec, editorLines_->lineCount());
    settingsBinding_->applySpinners(rec, session_->percentOf(s.CurLine));
}

void TForm1::ApplyWindowSettings(const TSettingsRec& rec)
{
    QList<QRect> workAreas;
    for (const QScreen* screen : QGuiApplication::screens())
        workAreas << screen->availableGeometry();
    // With no screen reported the window keeps its present bounds.
    if (workAreas.isEmpty())
        return;
    const QRect bounds = SettingsBinding::windowBounds(rec, workAreas);
    move(bounds.topLeft());
    frame_->resize(bounds.size());
    frame_->setMaximized(rec.Maximized());
}

bool TForm1::maximizedAsShown() const
{
    return frame_->maximized();
}

void TForm1::LoadSettingsFile()
{
    // Where no settings can be read the defaults take their place, so Settings holds a full record
    // either way.
    Settings = readSettingsFile(StatePath(kSettingsFileName.toString())).value_or(DefaultSettings);
    texts_->TextDir = Settings.TextDir();
}

void TForm1::SaveSettingsFile()
{
    CaptureSettings(Settings);
    // The folder lives in texts_, outside the binding's capture, and is copied only when it has
    // changed.
    if (texts_->TextDir != Settings.TextDir())
        Settings.setTextDir(texts_->TextDir);
    writeSettingsFile(StatePath(kSettingsFileName.toString()), Settings);
}

void TForm1::N28Click()
{
    ApplyOptionSettings(DefaultSettings);
    ActBeginToCount->trigger();
}

void TForm1::MnSetViewClick()
{
    WaitCursor wait;
    ApplyViewSettings(DefaultSettings);
    // The default font changes the row height, so the lines of both windows are laid out again
    // before the measurement is asked for.
    LayoutMainLines();
    display_->layoutFullScreen();
    actmaxlength1->trigger();
    ActBeginToCount->trigger();
}

} // namespace zl

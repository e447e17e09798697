// TForm1: copying between the window and a settings record, the settings file, the restore
// commands.
#include "engine/ReadingEngine.h"
#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"
#include "ui/FontRecords.h"
#include "ui/ReadingSources.h"
#include "ui/TForm1.h"
#include "ui/TForm2.h"
#include "ui/TPanel.h"
#include "ui/TUpDown.h"
#include "ui/WaitCursor.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include <utility>

namespace zl {

namespace {

// The window cannot be made smaller than this, frame included.
constexpr QSize kMinimumOuterSize(487, 260);

} // namespace

QString TForm1::StatePath(const QString& name) const
{
    return QDir(StartDir).filePath(name);
}

void TForm1::CaptureSettings(TSettingsRec& rec) const
{
    rec.setPanelFont(fontRecord(
        {MainPanel->font(), MainPanel->palette().color(QPalette::WindowText), ReadingFontPitch}));
    rec.setEditFont(fontRecord({RichEdit1->font(), EditorFont.color, EditorFont.pitch}));
    rec.setMaximized(maximized_);
    if (!maximized_) {
        const QRect outer = frameGeometry();
        rec.setWinTop(outer.y());
        rec.setWinLeft(outer.x());
        rec.setWinWidth(outer.width());
        rec.setWinHeight(outer.height());
    }
    for (const OptionBinding& option : optionBindings())
        (rec.*option.set)(Options.*option.value);
    rec.setPanelColor(storedColor(MainPanel->color()));
    rec.setEditColor(storedColor(RichEdit1->palette().color(QPalette::Base)));
    rec.setShowPicture(MnShowPicture->isChecked());
    rec.setShowTimeAndSpeed(MnShowTimeAndSpeed->isChecked());
    rec.setShowTimeOfReading(MnShowTimeOfReading->isChecked());
    rec.setShowTimeOfWork(MnShowTimeOfWork->isChecked());
    rec.setShowSpeedInWords(MnShowSpeedInWords->isChecked());
    rec.setShowSpeedInSigns(MnShowSpeedInSigns->isChecked());
    rec.setSavedLine(Engine->state().CurLine);
    rec.setDelayPos(UpDown2->position());
    rec.setLengthPos(UpDown3->position());
    rec.setLinesPos(UpDown4->position());
}

void TForm1::bindOptions()
{
    for (const OptionBinding& option : optionBindings()) {
        QAction* item = this->*option.menuItem;
        Options.*option.value = item->isChecked();
        connect(item, &QAction::toggled, this,
                [this, value = option.value](bool on) { Options.*value = on; });
    }
    Options.ChunkLength = UpDown3->position();
}

void TForm1::mirrorOptionsToPopup()
{
    for (const OptionBinding& option : optionBindings()) {
        if (option.popupItem)
            (this->*option.popupItem)->setChecked(Options.*option.value);
    }
}

void TForm1::ApplyViewSettings(const TSettingsRec& rec)
{
    const FontChoice panel = fontChoice(rec.PanelFont());
    setReadingFont(panel.font, panel.color);
    ReadingFontPitch = panel.pitch;

    EditorFont = fontChoice(rec.EditFont());
    RichEdit1->setFont(EditorFont.font);
    RichEdit1->document()->setDefaultFont(EditorFont.font);
    ActSetFont->trigger();

    const QColor panelColor = recordColor(rec.PanelColor(), Qt::black);
    MainPanel->setColor(panelColor);
    if (Form2)
        Form2->MainPanel->setColor(panelColor);
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, recordColor(rec.EditColor(), QColor(0xC0, 0xC0, 0xC0)));
    RichEdit1->setPalette(p);

    MnShowPicture->setChecked(rec.ShowPicture());
    MnShowTimeAndSpeed->setChecked(rec.ShowTimeAndSpeed());
    MnShowTimeOfReading->setChecked(rec.ShowTimeOfReading());
    MnShowTimeOfWork->setChecked(rec.ShowTimeOfWork());
    MnShowSpeedInWords->setChecked(rec.ShowSpeedInWords());
    MnShowSpeedInSigns->setChecked(rec.ShowSpeedInSigns());
    ShowStatusPanelsAsChecked();
    ActCheckLines->trigger();
}

void TForm1::ApplyOptionSettings(const TSettingsRec& rec)
{
    for (const OptionBinding& option : optionBindings())
        (this->*option.menuItem)->setChecked((rec.*option.get)());
    ActCheckLines->trigger();
}

void TForm1::ApplyPositionSettings(const TSettingsRec& rec)
{
    ReadingState& s = Engine->state();
    s.CurLine = editorLines_->lineCount() > 0 ? rec.SavedLine() : 0;
    UpDown1->setPosition(session_->percentOf(s.CurLine));
    UpDown2->setPosition(TSettingsRec::lowSigned16(rec.DelayPos()));
    UpDown3->setPosition(TSettingsRec::lowSigned16(rec.LengthPos()));
    UpDown4->setPosition(TSettingsRec::lowSigned16(rec.LinesPos()));
}

void TForm1::ApplyWindowSettings(const TSettingsRec& rec)
{
    QList<QRect> workAreas;
    for (const QScreen* screen : QGuiApplication::screens())
        workAreas << screen->availableGeometry();
    if (workAreas.isEmpty())
        return;
    // Any bounds the file holds end up on a screen, at a size the screen can show; a place
    // left on a screen that is gone falls back to the default one.
    const QRect bounds =
        fitToScreens({rec.WinLeft(), rec.WinTop(), rec.WinWidth(), rec.WinHeight()}, workAreas,
                     kMinimumOuterSize, QPoint(19, 22));
    move(bounds.topLeft());
    resizeOuter(bounds.size());
    maximized_ = rec.Maximized();
    if (maximized_)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::resizeOuter(QSize outer)
{
    pendingOuterSize_ = outer;
    resize(outer);
    fitFrame();
}

void TForm1::fitFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (const QSize minimum = clientSizeFor(kMinimumOuterSize, frame); minimumSize() != minimum)
        setMinimumSize(minimum);
    if (!pendingOuterSize_.isValid())
        return;
    if (frame.isNull()) {
        // Not framed yet, or no frame at all. A size set since (by the user, or by a window
        // state) replaces the one asked for.
        if (size() != pendingOuterSize_)
            pendingOuterSize_ = QSize();
        return;
    }
    const QSize outer = std::exchange(pendingOuterSize_, QSize());
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    resize(clientSizeFor(outer, frame));
}

void TForm1::LoadSettingsFile()
{
    Settings = readSettingsFile(StatePath(kSettingsFileName.toString())).value_or(DefaultSettings);
    TextDir = Settings.TextDir();
}

void TForm1::SaveSettingsFile()
{
    CaptureSettings(Settings);
    if (TextDir != Settings.TextDir())
        Settings.setTextDir(TextDir);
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
    LayoutMainLines();
    if (Form2)
        Form2->LayoutFullLines();
    actmaxlength1->trigger();
    ActBeginToCount->trigger();
}

} // namespace zl

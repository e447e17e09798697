// WindowSettings: the main window and its settings record.
#include "ui/WindowSettings.h"

#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"
#include "ui/OuterFrame.h"
#include "ui/ReadingDisplay.h"
#include "ui/ReadingSources.h"
#include "ui/SettingsBinding.h"
#include "ui/StatusStrip.h"
#include "ui/TextCommands.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zl {

// Carries settings between a TSettingsRec and the live window in both directions. capture()
// gathers the current state into a record, and the apply methods push a record out, leaving the
// field conversions to the binding and triggering actions for the follow-up work. load() itself
// passes on only the text directory, so the apply methods must be called for the rest to take
// effect.
WindowSettings::WindowSettings(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts)
{
}

void WindowSettings::capture(TSettingsRec& rec) const
{
    parts_.binding.capture(rec,
                           {parts_.readingFontPitch, parts_.editorFont, parts_.frame.maximized(),
                            parts_.window.frameGeometry(), parts_.session.state().CurLine},
                           parts_.options);
}

void WindowSettings::applyView(const TSettingsRec& rec)
{
    const SettingsBinding::View view = parts_.binding.applyView(rec);
    parts_.display.setReadingFont(view.readingFont.font, view.readingFont.color);
    parts_.readingFontPitch = view.readingFont.pitch;
    // Stored before the trigger below, so that whatever the action runs finds the new font.
    parts_.editorFont = view.editorFont;
    parts_.setEditorFont->trigger();
    parts_.display.setColor(view.panelColor);
    parts_.strip.showAsChecked();
    parts_.checkLines->trigger();
}

void WindowSettings::applyOptions(const TSettingsRec& rec)
{
    parts_.binding.applyOptions(rec);
    parts_.checkLines->trigger();
}

void WindowSettings::applyPosition(const TSettingsRec& rec)
{
    ReadingState& s = parts_.session.state();
    // The line is worked out against the present line count, so the text must be loaded first; the
    // percentage is then taken from the new CurLine.
    s.CurLine = SettingsBinding::savedLine(rec, parts_.lines.lineCount());
    parts_.binding.applySpinners(rec, parts_.session.percentOf(s.CurLine));
}

void WindowSettings::applyWindow(const TSettingsRec& rec)
{
    QList<QRect> workAreas;
    // availableGeometry() leaves out space the system reserves, such as a taskbar.
    for (const QScreen* screen : QGuiApplication::screens())
        workAreas << screen->availableGeometry();
    if (workAreas.isEmpty())
        return;
    const QRect bounds = SettingsBinding::windowBounds(rec, workAreas);
    parts_.window.move(bounds.topLeft());
    parts_.frame.resize(bounds.size());
    parts_.frame.setMaximized(rec.Maximized());
}

void WindowSettings::load(const QString& path)
{
    // When the file yields no settings, the defaults take their place.
    parts_.settings = readSettingsFile(path).value_or(parts_.defaults);
    parts_.texts.TextDir = parts_.settings.TextDir();
}

void WindowSettings::save(const QString& path)
{
    TSettingsRec& settings = parts_.settings;
    // Brings the record up to date before it is written; the text directory is compared afterwards
    // and set only when it differs.
    capture(settings);
    if (parts_.texts.TextDir != settings.TextDir())
        settings.setTextDir(parts_.texts.TextDir);
    writeSettingsFile(path, settings);
}

void WindowSettings::restoreOptions()
{
    applyOptions(parts_.defaults);
    parts_.beginToCount->trigger();
}

void WindowSettings::restoreView()
{
    WaitCursor wait;
    applyView(parts_.defaults);
    // Layout follows the new fonts and measuring follows the layout, so each step works from the
    // result of the one before.
    parts_.display.layoutMain();
    parts_.display.layoutFullScreen();
    parts_.measureMain->trigger();
    parts_.beginToCount->trigger();
}

} // namespace zl

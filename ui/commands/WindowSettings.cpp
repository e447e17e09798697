// WindowSettings: the main window and its settings record.
#include "ui/commands/WindowSettings.h"

#include "session/ReadingSession.h"
#include "settings/SettingsFile.h"
#include "ui/commands/DisplayCommands.h"
#include "ui/commands/EditorCommands.h"
#include "ui/commands/SettingsBinding.h"
#include "ui/commands/TextCommands.h"
#include "ui/panels/OuterFrame.h"
#include "ui/panels/ReadingDisplay.h"
#include "ui/panels/ReadingSources.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/WaitCursor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zl {

// Moves settings between their file, the record in use and the live window. load fills the record
// and the text folder but leaves the widgets alone; the apply methods then bring the window into
// line with a record, and save captures the window before writing. Because applying is split into
// parts, the two restore methods can reuse them with the defaults and leave the reading position
// and the window's bounds alone.
WindowSettings::WindowSettings(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts)
{
}

void WindowSettings::capture(TSettingsRec& rec) const
{
    // The values are matched by position, so their order must follow the fields of WindowValues.
    // frameGeometry includes the frame, as the stored bounds do.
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
    // Stored before applyFont is called, because that call is given no font of its own.
    parts_.editorFont = view.editorFont;
    parts_.editorCommands.applyFont();
    parts_.display.setColor(view.panelColor);
    parts_.strip.showAsChecked();
    parts_.displayCommands.fitLines();
}

void WindowSettings::applyOptions(const TSettingsRec& rec)
{
    parts_.binding.applyOptions(rec);
    parts_.displayCommands.fitLines();
}

void WindowSettings::applyPosition(const TSettingsRec& rec)
{
    const int line = SettingsBinding::savedLine(rec, parts_.lines.lineCount());
    parts_.session.placeAt(line);
    parts_.binding.applySpinners(rec, parts_.session.percentOf(line));
}

void WindowSettings::applyWindow(const TSettingsRec& rec)
{
    QList<QRect> workAreas;
    for (const QScreen* screen : QGuiApplication::screens())
        workAreas << screen->availableGeometry();
    // windowBounds needs at least one work area. Without a screen the window stays where it is.
    if (workAreas.isEmpty())
        return;
    const QRect bounds = SettingsBinding::windowBounds(rec, workAreas);
    // The normal bounds are set even for a maximized window, and before maximizing, so that it has
    // a size and place to return to.
    parts_.window.move(bounds.topLeft());
    parts_.frame.resize(bounds.size());
    parts_.frame.setMaximized(rec.Maximized());
}

void WindowSettings::load(const QString& path)
{
    // value_or returns a copy, so later captures into the settings leave the defaults unchanged.
    parts_.settings = readSettingsFile(path).value_or(parts_.defaults);
    parts_.texts.TextDir = parts_.settings.TextDir();
}

void WindowSettings::save(const QString& path)
{
    TSettingsRec& settings = parts_.settings;
    capture(settings);
    // The text folder belongs to the text commands and is not covered by capture, so it is brought
    // over separately.
    if (parts_.texts.TextDir != settings.TextDir())
        settings.setTextDir(parts_.texts.TextDir);
    writeSettingsFile(path, settings);
}

void WindowSettings::restoreOptions()
{
    // This sets the menu items; the option values follow through the connections made by
    // bindOptions.
    applyOptions(parts_.defaults);
    parts_.session.resetCounters();
}

void WindowSettings::restoreView()
{
    WaitCursor wait;
    applyView(parts_.defaults);
    // Both layouts come after applyView, so they work with the restored fonts.
    parts_.display.layoutMain();
    parts_.display.layoutFullScreen();
    parts_.displayCommands.measureSoon();
    parts_.session.resetCounters();
}

} // namespace zl

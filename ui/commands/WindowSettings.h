// WindowSettings: the main window and its settings record: the record captured from the window
// and applied to it part by part, read from and written to its file, and the defaults restored.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace zl {

class DisplayCommands;
class EditorCommands;
class LineSource;
class OuterFrame;
class ReadingDisplay;
class ReadingSession;
class SettingsBinding;
class StatusStrip;
class TSettingsRec;
class TextCommands;
struct FontChoice;
struct ReadingOptionsValue;

class WindowSettings : public QObject {
public:
    // What the settings are copied to and from; everything must outlive them.
    struct Parts {
        const SettingsBinding& binding;
        ReadingDisplay& display;
        StatusStrip& strip;
        OuterFrame& frame;
        ReadingSession& session;
        const LineSource& lines; // the editor's, for the saved reading line
        TextCommands& texts;     // keeps the text folder
        const ReadingOptionsValue& options;
        FontChoice& editorFont;
        quint8& readingFontPitch;
        QWidget& window;
        // The record in use and the defaults captured at start-up.
        TSettingsRec& settings;
        TSettingsRec& defaults;
        // Restyle the editor, fit and measure the lines after the view changes.
        EditorCommands& editorCommands;
        DisplayCommands& displayCommands;
    };

    explicit WindowSettings(const Parts& parts, QObject* parent = nullptr);

    void capture(TSettingsRec& rec) const;
    // The fonts, colours and the status strip's panels.
    void applyView(const TSettingsRec& rec);
    void applyOptions(const TSettingsRec& rec);
    // The saved reading line in the present text, and the spinners.
    void applyPosition(const TSettingsRec& rec);
    // The window's bounds on one of the screens, and whether it is maximized.
    void applyWindow(const TSettingsRec& rec);
    // The record from the file at `path`; the defaults when there is none or it is damaged.
    void load(const QString& path);
    void save(const QString& path);
    // "Восстановить настройки" and "Восстановить вид".
    void restoreOptions();
    void restoreView();

private:
    Parts parts_;
};

} // namespace zl

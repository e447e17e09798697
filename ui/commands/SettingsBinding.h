// SettingsBinding: copying between the main window's controls and a settings record: the fonts
// and colours, the view menu's check marks, the reading options through their table, the
// spinners and the window's bounds.
#pragma once

#include "ui/widgets/Dialogs.h"

#include <QColor>
#include <QList>
#include <QRect>

#include <vector>

class QAction;
class QObject;
class QTextEdit;

namespace zl {

class TPanel;
class TSettingsRec;
class TUpDown;
struct ReadingOptionsValue;

class SettingsBinding {
public:
    // An option's main-menu item and its popup twin (null when it has none).
    struct OptionItems {
        QAction* menuItem = nullptr;
        QAction* popupItem = nullptr;
    };

    // The controls the record is copied to and from; they must outlive the binding.
    struct Controls {
        TPanel* readingPanel = nullptr;
        QTextEdit* editor = nullptr;
        // The view menu's check marks.
        QAction* showPicture = nullptr;
        QAction* showTimeAndSpeed = nullptr;
        QAction* showTimeOfReading = nullptr;
        QAction* showTimeOfWork = nullptr;
        QAction* showSpeedInWords = nullptr;
        QAction* showSpeedInSigns = nullptr;
        // The spinners of the reading position, the delay, the chunk length and the lines.
        TUpDown* position = nullptr;
        TUpDown* delay = nullptr;
        TUpDown* length = nullptr;
        TUpDown* lines = nullptr;
        // One entry per row of optionBindings(), in its order.
        std::vector<OptionItems> options;
    };

    // What the record keeps beside the controls' own state.
    struct WindowValues {
        quint8 readingFontPitch = 0;
        // The editor font's colour and pitch; the font itself is the editor's.
        FontChoice editorFont;
        bool maximized = false;
        QRect outer; // frame included; stored only while not maximized
        int line = 0;
    };

    // The view a record asks for, beside what the binding sets on its controls: the fonts and
    // the panel colour, for the windows that show them.
    struct View {
        FontChoice readingFont;
        FontChoice editorFont;
        QColor panelColor;
    };

    // The window cannot be made smaller than this, frame included.
    static constexpr QSize minimumOuterSize{487, 260};

    explicit SettingsBinding(Controls controls);

    void capture(TSettingsRec& rec, const WindowValues& values,
                 const ReadingOptionsValue& options) const;

    // Sets the editor's font and colour, the reading panel's colour and the view menu's check
    // marks; the reading font is the caller's to set, on every panel.
    View applyView(const TSettingsRec& rec) const;
    // Sets the options' main-menu items; their values follow the items (see bindOptions).
    void applyOptions(const TSettingsRec& rec) const;
    // The saved reading line for a text of `lineCount` lines; an empty text has none.
    static int savedLine(const TSettingsRec& rec, int lineCount);
    // Sets the spinners: the position to `percent`, the others as stored.
    void applySpinners(const TSettingsRec& rec, int percent) const;
    // The window's bounds from the record, on one of the screens' `workAreas` (not empty), at
    // a size it can show.
    static QRect windowBounds(const TSettingsRec& rec, const QList<QRect>& workAreas);

    // The options' values follow their main-menu items from now on, and the chunk length the
    // length spinner's present position.
    void bindOptions(ReadingOptionsValue& options, QObject* context) const;
    // The popup twins show the values.
    void mirrorOptionsToPopup(const ReadingOptionsValue& options) const;

private:
    Controls controls_;
};

} // namespace zl

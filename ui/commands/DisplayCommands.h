// DisplayCommands: the display lines' commands: how many lines fit, the layout after a resize,
// the measurement of how many characters fit on a line, the reading font and background chosen
// in dialogs, and the status strip shown or hidden below the panel.
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QTextEdit;
class QWidget;

namespace zl {

class Dialogs;
class ReadingDisplay;
class ReadingPanel;
class ReadingSession;
class StatusStrip;
class TTimer;
class TUpDown;

class DisplayCommands : public QObject {
public:
    // What the commands work on; everything must outlive them.
    struct Parts {
        ReadingDisplay& display;
        ReadingPanel& panel; // the main window's
        ReadingSession& session;
        StatusStrip& strip;
        Dialogs& dialogs;
        QWidget& window;   // the main window; parents the dialogs
        QWidget& client;   // its client area, whose width the lines take
        QTextEdit& sample; // holds the measured text, as wide as the client area
        QTextEdit& editor; // the editor over the panel
        TUpDown* lines;    // the spinner of the line count
        TTimer* measureTimer;
        // The reading font's pitch as the settings record stores it.
        quint8& readingFontPitch;
        // Measures the full-screen window's line once its layout has settled.
        std::function<void()> measureFullScreen;
    };

    explicit DisplayCommands(Parts parts, QObject* parent = nullptr);

    // The lines the spinner asks for, as many as fit; the speed counters start afresh.
    void fitLines();
    // The editor and the lines take the panel's new size, and are measured again.
    void resize();
    // How many characters fit on a display line, measured once the layout has settled.
    void measure();
    // The same measurement after the present event.
    void measureSoon();
    void chooseFont();
    void chooseBackground();
    void toggleTimeAndSpeed();

private:
    Parts parts_;
};

} // namespace zl

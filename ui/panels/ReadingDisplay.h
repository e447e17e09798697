// ReadingDisplay: the reading panels of the main and the full-screen window as one display:
// chunks go to the window shown, lines, fonts and colours change on both.
#pragma once

#include "ui/panels/ReadingPanel.h"

#include <QObject>
#include <QPointer>

class QColor;
class QFont;
class QWidget;

namespace zl {

class ReadingSession;

class ReadingDisplay : public QObject {
public:
    // The main panel's buttons and spinners take this band at its top.
    static constexpr int ControlsBand = 33;

    // The main window's panel; it and `session` must outlive the display.
    ReadingDisplay(ReadingPanel& mainPanel, ReadingSession& session, QObject* parent = nullptr);

    // The full-screen window's panel, once that window exists.
    void setFullScreen(ReadingPanel* panel);
    bool fullScreenVisible() const;
    bool mainVisible() const;

    // The main panel shows the full-screen panel's lines as they are.
    void takeFullScreenLines();
    // Puts the chunks on the panel of the window shown.
    void showChunks(const QStringList& chunks);
    // Empties lines `from`..9 of both panels.
    void clear(int from = 1);
    // Empties the main panel's lines.
    void clearMain();
    // Lays out the session's number of lines on the main panel, below its controls; on the
    // full-screen panel, from its top.
    void layoutMain();
    void layoutFullScreen();
    // The number of lines the main panel shows: the wanted count, lowered to what fits below
    // the controls; the lines beyond it are emptied and the rest laid out. False while the
    // panel has no lines yet.
    bool fitLines(int wanted);
    // The main panel's widths follow its width.
    void fitWidths();

    void setReadingFont(const QFont& font, const QColor& color);
    void setColor(const QColor& color);

private:
    ReadingPanel& main_;
    ReadingSession& session_;
    QPointer<ReadingPanel> full_;
};

} // namespace zl

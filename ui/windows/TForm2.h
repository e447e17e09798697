// TForm2: the borderless full-screen reading window.
#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QMenu;
class QTextEdit;

namespace zl {

class ReadingPanel;
class ReadingSession;
class TPanel;
class TTimer;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Reads with `session`; takes its look, line height and chunks on show from `mainPanel`;
    // `popup` opens on right clicks, and the F3 button has the `controls` palette.
    TForm2(ReadingSession& session, const ReadingPanel& mainPanel, QMenu* popup,
           const QPalette& controls);

    QTextEdit* RichEdit1 = nullptr;
    TPanel* MainPanel = nullptr;
    TPanel* Panel1 = nullptr;
    TTimer* Timer1 = nullptr;
    // Display lines 1..9 and the measuring label 10; index 0 is unused.
    std::array<QLabel*, 11> FullLines{};

    ReadingPanel* readingPanel() const { return panel_; }
    // Measures how many characters fit on a line once the layout has settled.
    void measureSoon();
    void LayoutFullLines();

    void setVisible(bool visible) override;

Q_SIGNALS:
    // A double click on the panel or a click on a line: start or stop.
    void toggleRequested();
    // The space key: start, or stop a run and empty the lines.
    void spaceToggleRequested();
    // The F3 button: back to the main window.
    void windowRequested();
    void closeRequested();

public Q_SLOTS:
    void FormShow();
    void FormResize();
    void Timer1Timer();
    void Panel1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The main panel's reading font and its text colour, for this window's panel.
    void TakeReadingFont();

    ReadingSession& session_;
    const ReadingPanel& mainPanel_;
    ReadingPanel* panel_ = nullptr;
};

} // namespace zl

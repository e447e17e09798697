// TForm2: the borderless full-screen reading window.
#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QTextEdit;

namespace zl {

class TForm1;
class TPanel;
class TTimer;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(TForm1* form1);

    QTextEdit* RichEdit1 = nullptr;
    TPanel* MainPanel = nullptr;
    TPanel* Panel1 = nullptr;
    TTimer* Timer1 = nullptr;
    // Display lines 1..9 and the measuring label 10; index 0 is unused.
    std::array<QLabel*, 11> FullLines{};

    void LayoutFullLines();

    void setVisible(bool visible) override;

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
    // The main window's reading font and its text colour, for this window's panel.
    void TakeReadingFont();

    TForm1* Form1;
};

} // namespace zl

// TForm4: the help window, showing the program's help document.
#pragma once

#include <QByteArrayView>
#include <QDialog>

class QAction;
class QMenu;
class QMenuBar;
class QTextEdit;

namespace zl {

class TForm1;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    // Owned by `form1`; pauses its reading while shown and resumes it on closing.
    explicit TForm4(TForm1* form1);

    // Shows `bytes`, rich text or plain, from its beginning.
    void LoadDocument(QByteArrayView bytes);

    QMenuBar* MainMenu1 = nullptr;
    QAction* N5 = nullptr; // "&OK"
    QTextEdit* RichEdit1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr;

public Q_SLOTS:
    void FormShow();
    void FormClose();
    void N1Click();
    void N2Click();
    void N4Click();
    void PopupMenu1Popup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm1* Form1;
};

} // namespace zl

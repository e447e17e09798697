// TForm4: the help window, showing the program's help document.
#pragma once

#include <QByteArrayView>
#include <QDialog>

class QAction;
class QMenu;
class QMenuBar;
class QTextEdit;

namespace zl {

class ReadingSession;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    // Owned by `parent`; pauses the reading of `session` while shown and resumes it on closing.
    TForm4(ReadingSession& session, QWidget* parent);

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
    ReadingSession& session_;
};

} // namespace zl

// TForm3: the about box, with the maker's web and e-mail links.
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;

namespace zl {

class ReadingSession;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    // Owned by `parent`; resumes the suspended reading of `session` when it closes.
    TForm3(ReadingSession& session, QWidget* parent);

    // The maker's addresses, as the link labels show them.
    static const QString WebAddress;
    static const QString MailAddress;

    QTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;

    // Opens a link in the desktop's browser or mail program; tests replace it.
    std::function<bool(const QUrl&)> openUrl;

    static const QColor LinkColor;
    static const QColor VisitedLinkColor;

public Q_SLOTS:
    void Label1Click();
    void Label2Click();
    void Button1Click();
    void FormClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* createLink(const QString& caption, int centre, int top);
    void followLink(QLabel* label, const QUrl& url);

    ReadingSession& session_;
};

} // namespace zl

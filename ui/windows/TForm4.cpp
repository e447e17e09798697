// TForm4: the help window, showing the program's help document.
#include "ui/windows/TForm4.h"

#include "formats/TextFileLoader.h"
#include "session/ReadingSession.h"
#include "ui/widgets/Fonts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zl {

// Shows a help document in a read-only viewer with a one-entry menu bar and a right-click menu.
// The opener creates it with new, fills it through LoadDocument and then runs it; it deletes
// itself on closing. Showing it suspends the session and the finished signal resumes it, so each
// pause gets its matching release. The parent must not be null, as its icon and screen are read.
TForm4::TForm4(ReadingSession& session, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      session_(session)
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose); // each opening builds a fresh window
    setWindowTitle(tr("О работе с Зорколистом 2.1"));
    setWindowIcon(parent->windowIcon());
    setFont(formFont());
    resize(603, 360);
    // Needs the size set above: 603 by 360 has its centre at (301, 179), so on a free area of 1920
    // by 1040 at the origin, centred on (959, 519), the window goes to (658, 340).
    if (const QScreen* screen = parent->screen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N5 = MainMenu1->addAction(QStringLiteral("&OK"));
    N5->setObjectName(QStringLiteral("N5"));
    connect(N5, &QAction::triggered, this, &TForm4::N4Click);
    layout->setMenuBar(MainMenu1);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    // Must follow setReadOnly, which sets interaction flags of its own and would drop selection by
    // keyboard.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        p.setColor(QPalette::Text, Qt::black);
        RichEdit1->setPalette(p);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(13);
        RichEdit1->setFont(f);
        RichEdit1->document()->setDefaultFont(f);
    }
    layout->addWidget(RichEdit1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Entries appear in the order of these calls, with the separator added between them. An empty
    // key, as N4 passes, gives no shortcut.
    auto item = [this](const QString& name, const QString& caption, const QKeySequence& key,
                       void (TForm4::*handler)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        addAction(action); // the keys work without the menu open
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    N1 = item(QStringLiteral("N1"), tr("Выделить все "), QKeySequence(Qt::CTRL | Qt::Key_A),
              &TForm4::N1Click);
    N2 = item(QStringLiteral("N2"), tr("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C),
              &TForm4::N2Click);
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    N4 = item(QStringLiteral("N4"), tr("Вернуться"), QKeySequence(), &TForm4::N4Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm4::PopupMenu1Popup);
    // Replaces the editor's standard menu. The signal gives a position inside the widget while
    // popup wants one on the screen, hence the mapping.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(RichEdit1->mapToGlobal(pos)); });

    connect(this, &QDialog::finished, this, &TForm4::FormClose);
}

// The bytes must stay valid for the whole call; ActHelpExecute passes a temporary that is gone
// once its statement ends.
void TForm4::LoadDocument(QByteArrayView bytes)
{
    TextFileLoader::loadRichOrPlain(bytes, *RichEdit1->document());
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TForm4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring the minimized window sends a spontaneous show event; suspending again there would
    // have no matching resume.
    if (!event->spontaneous())
        FormShow();
}

void TForm4::FormShow()
{
    session_.suspend();
}

void TForm4::FormClose()
{
    session_.resume();
}

void TForm4::N1Click()
{
    RichEdit1->selectAll();
}

void TForm4::N2Click()
{
    RichEdit1->copy();
}

void TForm4::N4Click()
{
    // Serves both the menu bar's OK and the popup's N4; closing leads through finished to
    // FormClose.
    close();
}

void TForm4::PopupMenu1Popup()
{
    // Checked at each opening of the menu, so the entry matches the selection at that moment.
    N2->setEnabled(RichEdit1->textCursor().hasSelection());
}

} // namespace zl

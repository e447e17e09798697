// TForm2: the borderless full-screen reading window.
#include "TForm2.h"

#include "DisplayLayout.h"
#include "DisplayLines.h"
#include "Fonts.h"
#include "ReadingSession.h"
#include "TForm1.h"
#include "TPanel.h"
#include "TTimer.h"
#include "TUpDown.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace zl {

// Shows the reading lines across the whole screen, borrowing the menu, actions, session, font and
// colours of Form1. The constructor reads Form1's panel, start button, popup menu and lines, so
// these must exist beforehand. Showing the window takes over Form1's look and texts, and resizing
// lays the rows out again; both arm Timer1, whose handler measures how many characters fit and
// restarts the counting. Closing this window ends the program instead of returning to Form1.
TForm2::TForm2(TForm1* form1) : QWidget(nullptr), Form1(form1)
{
    setObjectName(QStringLiteral("Form2"));
    Form1->setFullScreenWindow(this);
    setWindowTitle(QStringLiteral("Зорколист 2.1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    setFont(formFont());
    setGeometry(268, 107, 460, 275);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stays hidden: it only holds the sample text and font for the measurement in Timer1Timer.
    RichEdit1->hide();

    MainPanel = new TPanel(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    MainPanel->setAccessibleName(QStringLiteral("Панель чтения"));
    MainPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    MainPanel->setProperty("zlPopupMenu", QVariant::fromValue<QObject*>(Form1->PopupMenu1));
    // The signal gives a point inside the panel, while a menu opens at screen coordinates.
    connect(MainPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Form1->PopupMenu1->popup(MainPanel->mapToGlobal(pos)); });
    connect(MainPanel, &TPanel::doubleClicked, Form1, &TForm1::MainPanelDblClick);

    Panel1 = new TPanel(MainPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setBevels(TPanel::Bevel::Raised, TPanel::Bevel::Raised);
    Panel1->setCaption(QStringLiteral("F3"));
    Panel1->setFont(formFont());
    // A child widget does not fill its background by itself, so the copied palette would not show
    // without this.
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(Form1->BtStart->palette());
    connect(Panel1, &TPanel::clicked, this, &TForm2::Panel1Click);

    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(110);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->setEnabled(true);

    MainPanel->setColor(Form1->MainPanel->color());
    RichEdit1->setPlainText(Form1->MainLines[10]->text());
    FullLines = createDisplayLines(MainPanel, Form1->PopupMenu1, QStringLiteral("Hg"));
    // The labels lie over the panel, so their clicks are wired separately. Label 10 is left out,
    // as it is not one of the reading rows.
    for (int i = 1; i <= 9; ++i)
        connect(static_cast<TLabel*>(FullLines[i]), &TLabel::clicked, Form1,
                &TForm1::MainPanelDblClick);
}

void TForm2::LayoutFullLines()
{
    layoutDisplayLines(FullLines, MainPanel->height(), Form1->session().lineCount(), 0);
}

void TForm2::TakeReadingFont()
{
    MainPanel->setFont(Form1->MainPanel->font());
    QPalette p = MainPanel->palette();
    // Only the text colour is copied into the panel's own palette, which leaves its background as
    // setColor made it.
    p.setColor(QPalette::WindowText, Form1->MainPanel->palette().color(QPalette::WindowText));
    MainPanel->setPalette(p);
}

// Maximized as designed; where no window manager maximizes it, its own geometry covers the
// screen's working area all the same.
void TForm2::setVisible(bool visible)
{
    // Applies only on the way from hidden to shown; a repeated show() leaves the geometry alone.
    if (visible && isHidden())
        setGeometry(screen()->availableGeometry());
    QWidget::setVisible(visible);
}

// Takes the main window's look and lines: the count is the spinner's, lowered to what fits on
// the screen (no top band here), and the chunks on screen carry over.
void TForm2::FormShow()
{
    MainPanel->setColor(Form1->MainPanel->color());
    TakeReadingFont();
    const int screenHeight = screen()->geometry().height();
    // Has to come before LayoutFullLines, which lays out as many rows as the session then counts.
    // The row height is taken from Form1's lines.
    Form1->session().fitLines(Form1->UpDown4->position(), screenHeight,
                              lineHeight(Form1->MainLines));
    Form1->ActBeginToCount->trigger();
    Form1->ActMaxLength2->trigger();
    LayoutFullLines();
    // Copies just the rows in use: a count of 3 copies rows 1 to 3, and 9 is the limit because
    // label 10 carries the measuring text.
    for (int i = 1; i <= std::min(Form1->session().lineCount(), 9); ++i)
        FullLines[i]->setText(Form1->MainLines[i]->text());
    Timer1->setEnabled(true);
}

void TForm2::FormResize()
{
    MainPanel->setGeometry(rect());
    RichEdit1->setGeometry(rect());
    // Keeps the button in the top right corner with a margin of 4: on a panel 1920 wide it runs
    // from 1896 to 1916.
    Panel1->setGeometry(MainPanel->width() - 24, 4, 20, 17);
    // A resize before the lines are created still sizes the panels, but has no rows to lay out.
    if (!FullLines[10])
        return;
    fitLineWidths(FullLines, MainPanel->width());
    TakeReadingFont();
    LayoutFullLines();
    Timer1->setEnabled(true);
}

void TForm2::Timer1Timer()
{
    // The sample's font and text are fetched anew each time, as the reading font may have changed
    // since the last measurement.
    RichEdit1->clear();
    RichEdit1->setFont(Form1->MainLines[10]->font());
    RichEdit1->setPlainText(Form1->MainLines[10]->text());
    // A visible Form1 stores its own capacity, so this one counts only while Form1 is hidden. One
    // character is held back: if 41 fit on the first line, 40 is stored.
    if (!Form1->isVisible()) {
        Form1->session().setMaxFit(
            charsOnFirstLine(RichEdit1->toPlainText(), RichEdit1->font(), width()) - 1);
    }
    // Several resizes within the 110 ms interval can share one measurement, as the timer stays on
    // until this handler switches it off.
    Timer1->setEnabled(false);
    Form1->ActBeginToCount->trigger();
}

void TForm2::Panel1Click()
{
    Form1->ActFulScreen->trigger();
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimizing. Taking
    // the lines over again then would replace the current chunks with Form1's older ones.
    if (!event->spontaneous())
        FormShow();
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Quitting closes the windows and so leads back here; ActCloseExecute notes that it has begun
    // and ignores the second call.
    Form1->ActClose->trigger();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // The buttons sit on the hidden main window: their own flag tells which one is up.
    if (event->key() == Qt::Key_Space) {
        // isVisible() would be false for both buttons while their window is hidden. The else keeps
        // one press from starting and at once stopping, should the start swap the buttons.
        if (!Form1->BtStart->isHidden())
            Form1->ActBtStartFull->trigger();
        else if (!Form1->BtStop->isHidden())
            Form1->ActBtStopFull->trigger();
    }
    QWidget::keyPressEvent(event);
}

} // namespace zl

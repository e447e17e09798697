// TForm2: the borderless full-screen reading window.
#include "ui/windows/TForm2.h"

#include "session/ReadingSession.h"
#include "ui/panels/ReadingPanel.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/ContextMenus.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace zl {

// Shows the reading lines on a full screen, with font, colours and line height borrowed from the
// main window's panel, which must outlive this window. Showing runs FormShow and resizing runs
// FormResize; both lay out the lines and arm Timer1, whose tick measures how many characters fit
// and then switches the timer off. Reading is not started or stopped here: clicks, the space key
// and closing leave as signals.
TForm2::TForm2(ReadingSession& session, const ReadingPanel& mainPanel, QMenu* popup,
               const QPalette& controls)
    : QWidget(nullptr), session_(session), mainPanel_(mainPanel)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(applicationTitle());
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    setFont(formFont());
    setGeometry(268, 107, 460, 275);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->hide();

    panel_ = new ReadingPanel(this);
    MainPanel = panel_;
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    MainPanel->setAccessibleName(tr("Панель чтения"));
    ContextMenus::attach(MainPanel, popup);
    connect(MainPanel, &TPanel::doubleClicked, this, &TForm2::toggleRequested);

    Panel1 = new TPanel(MainPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setBevels(TPanel::Bevel::Raised, TPanel::Bevel::Raised);
    Panel1->setCaption(QStringLiteral("F3"));
    Panel1->setFont(formFont());
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(controls);
    connect(Panel1, &TPanel::clicked, this, &TForm2::Panel1Click);

    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(110);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    // A tick needs the event loop, so it cannot arrive before the rest of the constructor has made
    // the lines.
    Timer1->setEnabled(true);

    MainPanel->setColor(mainPanel_.color());
    RichEdit1->setPlainText(mainPanel_.measureLabel()->text());
    panel_->createLines(popup, QStringLiteral("Hg"));
    // Copies the label pointers, so it has to follow createLines; FormShow writes its texts
    // through this copy.
    FullLines = panel_->lines();
    connect(panel_, &ReadingPanel::lineClicked, this, &TForm2::toggleRequested);
}

void TForm2::measureSoon()
{
    Timer1->setEnabled(true);
}

void TForm2::LayoutFullLines()
{
    panel_->layoutLines(session_.lineCount(), 0);
}

void TForm2::TakeReadingFont()
{
    panel_->setReadingFont(mainPanel_.font(), mainPanel_.textColor());
}

// Maximized by default; where no window manager maximizes it, its own geometry covers the
// screen's working area all the same.
void TForm2::setVisible(bool visible)
{
    // Set before the base call, which sends the show event and so runs FormShow. Showing a window
    // that is already up leaves its geometry alone.
    if (visible && isHidden())
        setGeometry(screen()->availableGeometry());
    QWidget::setVisible(visible);
}

// Takes the main panel's look and lines: the count asked for, lowered to what fits on the
// screen (no top band here), and the chunks on screen carry over.
void TForm2::FormShow()
{
    MainPanel->setColor(mainPanel_.color());
    TakeReadingFont();
    const int screenHeight = screen()->geometry().height();
    const int count =
        session_.fitLines(session_.wantedLines(), screenHeight, mainPanel_.lineHeight());
    session_.resetCounters();
    Timer1->setEnabled(true);
    LayoutFullLines();
    // With a count of 3, labels 1 to 3 take the main panel's texts. The cap at 9 keeps the
    // measuring label 10 out.
    for (int i = 1; i <= std::min(count, 9); ++i)
        FullLines[i]->setText(mainPanel_.lines()[i]->text());
    Timer1->setEnabled(true);
}

void TForm2::FormResize()
{
    MainPanel->setGeometry(rect());
    RichEdit1->setGeometry(rect());
    // At a width of 1920 the button starts at 1896 and ends at 1916, 4 pixels from the edge.
    Panel1->setGeometry(MainPanel->width() - 24, 4, 20, 17);
    // Without lines there is nothing to widen, lay out or measure yet.
    if (!panel_->hasLines())
        return;
    panel_->fitLineWidths();
    TakeReadingFont();
    LayoutFullLines();
    Timer1->setEnabled(true);
}

void TForm2::Timer1Timer()
{
    const int fit = mainPanel_.measureWith(*RichEdit1, width());
    // The main panel counts as visible while its window is up, and then this window's width must
    // not set the session's limit. The result is kept only when the main window is hidden.
    if (!mainPanel_.isVisible())
        session_.setMaxFit(fit);
    Timer1->setEnabled(false);
    session_.resetCounters();
}

void TForm2::Panel1Click()
{
    Q_EMIT windowRequested();
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing; the
    // lines are not taken over again for those.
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
    // Closing also happens while the program quits, so whoever receives the signal must bear a
    // repeat.
    event->accept();
    Q_EMIT closeRequested();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        Q_EMIT spaceToggleRequested();
    QWidget::keyPressEvent(event);
}

} // namespace zl

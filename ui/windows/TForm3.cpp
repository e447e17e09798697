// TForm3: the about box, with the maker's web and e-mail links.
#include "ui/windows/TForm3.h"

#include "session/ReadingSession.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/Fonts.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace zl {

// Builds a small fixed-size about box with a text, two labels that act as links and an OK button.
// A left click on a label passes through eventFilter to its click handler and on to followLink,
// which recolours the label and calls the replaceable openUrl. The opener suspends the session
// before running the box; closing it emits finished, and FormClose then resumes reading.
const QString TForm3::WebAddress = QStringLiteral("https://zorkolist.example.org");
const QString TForm3::MailAddress = QStringLiteral("info@zorkolist.example.org");
const QColor TForm3::LinkColor = QColor(0x00, 0x00, 0xFF);
const QColor TForm3::VisitedLinkColor = QColor(0x80, 0x00, 0x80);

namespace {

constexpr int kClientWidth = 244;
constexpr int kClientHeight = 163;
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Sized in pixels like the box's coordinates, so the text keeps its proportion to the fixed layout
// whatever the screen's point size.
QFont boxFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    return font;
}

} // namespace

// Create it with new: the box deletes itself on closing, so a pointer to it must not be used after
// exec returns.
TForm3::TForm3(ReadingSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }), session_(session)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose); // each opening builds a fresh box
    setWindowTitle(applicationTitle());
    setFont(formFont());
    setFixedSize(kClientWidth, kClientHeight);
    QPalette p = palette();
    p.setColor(QPalette::Window, kSilver);
    setPalette(p);
    setAutoFillBackground(true);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 8, 241, 73);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFocusPolicy(Qt::NoFocus);
    {
        QPalette mp = Memo1->palette();
        mp.setColor(QPalette::Base, kSilver);
        mp.setColor(QPalette::Text, Qt::black);
        Memo1->setPalette(mp);
        Memo1->setFont(boxFont());
        Memo1->document()->setDefaultFont(boxFont());
        // The document hands out a copy of its option, so the centring counts only once it is set
        // back.
        QTextOption option = Memo1->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        Memo1->document()->setDefaultTextOption(option);
    }
    Memo1->setPlainText(tr("Программа для быстрого чтения\nЗорколист 2"));

    // The centres come from a default left edge and width: 40 + 79 = 119 here, and 72 + 51 = 123
    // for the mail link, as the integer division drops the half.
    Label1 = createLink(WebAddress, 40 + 158 / 2, 80);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = createLink(MailAddress, 72 + 103 / 2, 104);
    Label2->setObjectName(QStringLiteral("Label2"));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(88, 130, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    connect(this, &QDialog::finished, this, &TForm3::FormClose);
}

// A link label sized to its caption and centred in its default place. The hand pointer is the
// label's own cursor, so the rest of the box keeps its usual ones.
QLabel* TForm3::createLink(const QString& caption, int centre, int top)
{
    auto* label = new QLabel(caption, this);
    QFont font = boxFont();
    font.setUnderline(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, LinkColor);
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    // Comes after the font is set, since the width taken below depends on it.
    label->adjustSize();
    const int width = label->width();
    // A caption 160 wide centred on 119 starts at 39. One 300 wide is wider than the box: the
    // inner max turns the upper bound of -56 into 0, so it starts at 0, and std::clamp never gets
    // an upper bound below its lower one.
    const int left = std::clamp(centre - width / 2, 0, std::max(0, kClientWidth - width));
    label->setGeometry(left, top, width, 16);
    // QLabel has no click signal, so the box watches the label's mouse events itself.
    label->installEventFilter(this);
    return label;
}

// The label turns purple whether or not the link could be opened.
void TForm3::followLink(QLabel* label, const QUrl& url)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, VisitedLinkColor);
    label->setPalette(p);
    // Calling an empty std::function throws, so a cleared openUrl only recolours the label.
    if (openUrl)
        openUrl(url);
}

void TForm3::Label1Click()
{
    followLink(Label1, QUrl(WebAddress));
}

void TForm3::Label2Click()
{
    // The label shows the bare address; the scheme is added here so that the desktop picks the
    // mail program.
    followLink(Label2, QUrl(QStringLiteral("mailto:") + MailAddress));
}

void TForm3::Button1Click()
{
    // QDialog turns a close into a rejection, which emits finished and so reaches FormClose.
    close();
}

void TForm3::FormClose()
{
    session_.resume();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Label1 || watched == Label2) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        // Acting on release lets the user back out by dragging off the label first. Both the
        // position and the rectangle are in the label's own coordinates.
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            if (label == Label1)
                Label1Click();
            else
                Label2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zl

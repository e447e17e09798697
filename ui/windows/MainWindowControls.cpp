// MainWindowControls: the main window's widgets, built at their places.
#include "ui/windows/MainWindowControls.h"

#include "ui/panels/EditorPanel.h"
#include "ui/panels/ReadingPanel.h"
#include "ui/panels/StatusStrip.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TUpDown.h"
#include "ui/windows/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zl {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A caption or hint in the interface language.
QString translated(const char* source)
{
    // The context must be the same string as in the QT_TRANSLATE_NOOP marks of this file. With
    // another context no translation is found and the source text is shown.
    return QCoreApplication::translate("MainWindowControls", source);
}

// The system colours of an ordinary control, set role by role so that they are not
// inherited from the black reading panel.
QPalette controlPalette()
{
    const QPalette system = QApplication::palette();
    QPalette p;
    // A role set explicitly counts as the widget's own and is not taken from the parent. Roles
    // missing from this list can still come from the reading panel, so a control that shows
    // another role needs it added here.
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                      QPalette::ButtonText, QPalette::Base, QPalette::Text, QPalette::Highlight,
                      QPalette::HighlightedText, QPalette::ToolTipBase, QPalette::ToolTipText}) {
        // All three groups are copied, so disabled controls and those in an inactive window keep
        // the system's colours too.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, role, system.color(group, role));
    }
    return p;
}

// The spinners of the reading position, the delay, the chunk length and the line count: each a
// panel with its caption, a read-only edit and the up-down buttons.
void createSpinners(TForm1& form, const QPalette& ordinary)
{
    // One row describes one spinner. The pointers to members say which fields of the form receive
    // the three widgets, so a single loop can fill them all.
    struct SpinnerRow {
        TPanel* TForm1::*panel;
        QLineEdit* TForm1::*edit;
        TUpDown* TForm1::*upDown;
        int number;
        int left;
        const char* caption;
        const char* hint;
        // The edit has to end where the up-down buttons begin, at x = 101: 73 + 28 and 65 + 36
        // both give 101. The delay has the wider edit because its values go up to four digits
        // (9000).
        int editLeft, editWidth, min, max, position;
    };
    // The panels are 120 wide and placed 124 apart (106, 230, 354, 478), which leaves a gap of 4.
    // The first starts just right of the Start and Stop buttons, which end at 6 + 97 = 103. Each
    // starting position lies within its row's range.
    const SpinnerRow spinners[] = {
        {&TForm1::Panel7, &TForm1::Edit1, &TForm1::UpDown1, 1, 106,
         QT_TRANSLATE_NOOP("MainWindowControls", " Прочитано%"),
         QT_TRANSLATE_NOOP("MainWindowControls", "В начало текста"), 73, 28, 0, 99, 0},
        {&TForm1::Panel8, &TForm1::Edit2, &TForm1::UpDown2, 2, 230,
         QT_TRANSLATE_NOOP("MainWindowControls", " Задержка"),
         QT_TRANSLATE_NOOP("MainWindowControls", "Задержка --> 150"), 65, 36, 50, 9000, 150},
        {&TForm1::Panel9, &TForm1::Edit3, &TForm1::UpDown3, 3, 354,
         QT_TRANSLATE_NOOP("MainWindowControls", "  Длина"),
         QT_TRANSLATE_NOOP("MainWindowControls", "Длина строки --> 10"), 73, 28, 1, 50, 10},
        {&TForm1::Panel10, &TForm1::Edit4, &TForm1::UpDown4, 4, 478,
         QT_TRANSLATE_NOOP("MainWindowControls", "  Строки"),
         QT_TRANSLATE_NOOP("MainWindowControls", "Количество строк --> 1"), 73, 28, 1, 9, 1},
    };
    for (const SpinnerRow& row : spinners) {
        const QString caption = translated(row.caption);
        const QString hint = translated(row.hint);
        auto* panel = new TPanel(form.MainPanel);
        // The panels are numbered 6 above their edits, so row 1 gives "Panel7", the same name as
        // the member it is stored in.
        panel->setObjectName(QStringLiteral("Panel%1").arg(row.number + 6));
        panel->setGeometry(row.left, 6, 120, 25);
        panel->setBevels(TPanel::Bevel::Raised, TPanel::Bevel::None, 3);
        panel->setCaption(caption);
        panel->setCaptionAlignment(Qt::AlignLeft);
        panel->setToolTip(hint);
        panel->setFont(formFont());
        // The parent is the reading panel with its black background, yellow text and 64-pixel
        // font. Without a palette and font of its own the spinner would inherit them.
        panel->setPalette(ordinary);

        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("Edit%1").arg(row.number));
        edit->setGeometry(row.editLeft, 3, row.editWidth, 18);
        edit->setReadOnly(true);
        edit->setToolTip(hint);
        edit->setFont(formFont());
        QPalette ep = ordinary;
        // The read-only field is filled with the button colour instead of the usual white or
        // themed input background, so that it does not look editable.
        ep.setColor(QPalette::Base, ordinary.color(QPalette::Button));
        edit->setPalette(ep);
        edit->setTextMargins(0, 0, 0, 0);
        // Captions carry leading spaces for their place on the panel; a screen reader gets the
        // text without them.
        edit->setAccessibleName(caption.trimmed());

        auto* upDown = new TUpDown(panel);
        upDown->setObjectName(QStringLiteral("UpDown%1").arg(row.number));
        upDown->setGeometry(101, 3, 15, 18);
        upDown->setToolTip(QStringLiteral(" "));
        upDown->setAccessibleName(caption.trimmed());
        upDown->setRange(row.min, row.max);
        upDown->setPosition(row.position);
        upDown->setAssociate(edit);

        form.*row.panel = panel;
        form.*row.edit = edit;
        form.*row.upDown = upDown;
    }
    // One character is enough, since the line count goes no higher than 9.
    form.Edit4->setMaxLength(1);
    form.UpDown1->setWrap(true);
}

} // namespace

// The order of the steps matters: the reading panel has to exist before the buttons, spinners and
// editor, which take it as their parent. Parents own all the widgets, so the form's fields and the
// returned pointers are plain references and must not be deleted separately. The returned pointers
// are the same objects as MainPanel and PnTimeAndSpeed, with their exact types.
MainWindowControls createMainWindowControls(TForm1& form)
{
    auto* client = new QWidget(&form);
    client->setObjectName(QStringLiteral("ClientArea"));
    form.setCentralWidget(client);

    form.reTest = new QTextEdit(client);
    form.reTest->setObjectName(QStringLiteral("reTest"));
    form.reTest->setPlainText(
        QStringLiteral("'0g2345678900g2345678900g2345678900g2345678900g234567890'"));
    form.reTest->setLineWrapMode(QTextEdit::WidgetWidth);
    form.reTest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This edit is hidden and never added to the layout below, so it keeps this size whatever the
    // window's is. As its lines wrap at the widget's width, changing the 602 pixels changes where
    // they break.
    form.reTest->setGeometry(0, 0, 602, 323);
    form.reTest->hide();

    auto* readingPanel = new ReadingPanel(client);
    form.MainPanel = readingPanel;
    form.MainPanel->setObjectName(QStringLiteral("MainPanel"));
    form.MainPanel->setBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Lowered);
    form.MainPanel->setAccessibleName(
        QCoreApplication::translate("MainWindowControls", "Панель чтения"));
    {
        // Child widgets inherit these colours and the font, which is why the controls created
        // below are given their own.
        QPalette p = form.MainPanel->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::yellow);
        form.MainPanel->setPalette(p);
        QFont f(QStringLiteral("Bookman Old Style"));
        f.setPixelSize(64);
        form.MainPanel->setFont(f);
    }

    const QPalette ordinary = controlPalette();
    // Both buttons get the same rectangle. Start and Stop take turns at one place, and at first
    // only Start is visible.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(translated(caption), form.MainPanel);
        b->setObjectName(text(name));
        b->setGeometry(6, 6, 97, 25);
        b->setFont(formFont());
        b->setPalette(ordinary);
        return b;
    };
    form.BtStop = button("BtStop", QT_TRANSLATE_NOOP("MainWindowControls", "Стоп"));
    form.BtStop->hide();
    form.BtStart = button("BtStart", QT_TRANSLATE_NOOP("MainWindowControls", "Старт"));

    form.Mediapanel = new QWidget(form.MainPanel);
    form.Mediapanel->setObjectName(QStringLiteral("Mediapanel"));
    form.Mediapanel->setGeometry(104, 112, 0, 0);

    createSpinners(form, ordinary);

    form.editorPanel = new EditorPanel(form.MainPanel);
    // RichEdit1 and Memo1 are parts of the editor panel, reached through the form's fields; no
    // separate widgets are made for them.
    form.RichEdit1 = form.editorPanel->editor();
    form.Memo1 = form.editorPanel->cover();
    form.RichEdit1->setAcceptRichText(true);
    {
        // Starts from the ordinary palette so that the selection and the other roles keep the
        // system's colours, and changes only background and text.
        QPalette p = ordinary;
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        p.setColor(QPalette::Text, Qt::black);
        form.RichEdit1->setPalette(p);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(16);
        form.RichEdit1->setFont(f);
        // The document's default font applies to text that has no font of its own; formatted text
        // keeps its fonts.
        form.RichEdit1->document()->setDefaultFont(f);
        // The option is copied, changed and set again, so its other settings survive. Centring
        // applies to paragraphs that carry no alignment of their own.
        QTextOption option = form.RichEdit1->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        form.RichEdit1->document()->setDefaultTextOption(option);
    }

    form.MediaPlayer1Control = new QWidget(form.MainPanel);
    form.MediaPlayer1Control->setObjectName(QStringLiteral("MediaPlayer1"));
    form.MediaPlayer1Control->setGeometry(160, 272, 253, 30);
    // The control never takes the keyboard focus, even if it is shown later.
    form.MediaPlayer1Control->setFocusPolicy(Qt::NoFocus);
    form.MediaPlayer1Control->hide();

    // The strip is a child of the client area and not of the reading panel, so the layout can put
    // it below. The form's other fields then point at the strip's own parts.
    auto* strip = new StatusStrip(client);
    strip->setPalette(ordinary);
    form.PnTimeAndSpeed = strip;
    form.PnSigns = strip->signsPanel();
    form.PnSigns1 = strip->signsFigure();
    form.PnWords = strip->wordsPanel();
    form.PnWords1 = strip->wordsFigure();
    form.PnWork = strip->workPanel();
    form.PnReading = strip->readingPanel();

    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the reading panel all the extra height when the window grows, while
    // the strip gets only the height it asks for.
    layout->addWidget(form.MainPanel, 1);
    layout->addWidget(form.PnTimeAndSpeed);
    return {readingPanel, strip};
}

} // namespace zl

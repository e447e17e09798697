// QtDialogs: the real modal dialogs.
#include "ui/widgets/QtDialogs.h"

#include "settings/TFontRec.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/Fonts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zl {

// Shows the modal dialogs through Qt and turns their outcome into plain values, with an empty
// optional for a cancelled choice. Both file dialogs pass their filter through toQtFilter first;
// chooseFont builds a dialog of its own around QFontDialog with a colour button below it, and
// message and ask use message boxes. Each call waits in a nested event loop until its dialog
// closes, while timers and other events are still served.
QString toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // The parts are pairs of label and patterns, and a last part without a partner is dropped.
    // "Text|*.txt;*.rtf|All|*" gives "Text (*.txt *.rtf);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& dir,
                                           const QString& filter)
{
    QFileDialog dialog(parent, QString(), dir, toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& dir,
                                           const QString& filter)
{
    QFileDialog dialog(parent, QString(), dir, toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile allows a name that does not exist yet, where openFile insists on an existing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

void paintSwatch(QPushButton* button, const QColor& color)
{
    QPixmap swatch(32, 14);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

} // namespace

std::optional<FontChoice> QtDialogs::chooseFont(QWidget* parent, const FontChoice& initial)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("QtDialogs", "Шрифт"));
    // The dialog lists real faces and their styles: give it the face and style the requested
    // font resolved to, so that it shows them selected.
    const QFontInfo real(initial.font);
    QFont resolved = initial.font;
    resolved.setFamily(real.family());
    resolved.setStyleName(real.styleName());
    auto* fonts = new QFontDialog(resolved, &dialog);
    // A native font dialog would be a window of its own and could not be embedded; its buttons are
    // left out because the outer dialog has OK and Cancel for font and colour together.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QDialog is a window even when it has a parent; this flag makes it an ordinary child that
    // the layout can hold.
    fonts->setWindowFlags(Qt::Widget);
    // Read back from the dialog, which may settle on a font slightly different from `resolved`.
    // Comparing with this value after exec shows whether the user changed anything.
    const QFont offered = fonts->currentFont();

    QColor color = initial.color;
    auto* colorButton =
        new QPushButton(QCoreApplication::translate("QtDialogs", "Цвет..."), &dialog);
    paintSwatch(colorButton, color);
    // The captured locals outlive the clicks, which arrive only while exec runs below. A cancelled
    // colour dialog gives an invalid colour, and the last one stays.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog);
        if (chosen.isValid()) {
            color = chosen;
            paintSwatch(colorButton, color);
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("QtDialogs", "Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(
        new QLabel(QCoreApplication::translate("QtDialogs", "Цвет текста:"), &dialog));
    bottom->addWidget(colorButton);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(bottom);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // `fonts` is a child of `dialog`, which still exists after exec, so its choice can be read
    // here.
    QFont font = fonts->currentFont();
    // Confirmed as offered: the font stays as it was asked for, not as the system resolved it.
    if (font == offered)
        return FontChoice{initial.font, color, initial.pitch};
    // Larger sizes are cut to 72 points, so 96 becomes 72. A font sized in pixels reports -1 here
    // and passes unchanged.
    if (font.pointSizeF() > 72)
        font.setPointSize(72);
    // The dialog tells faces of the same name apart by their foundry: "Face [foundry]".
    font.setFamily(familyWithoutFoundry(font.family()));
    FontChoice chosen{font, color, initial.pitch};
    // The pitch is judged by the face the system really uses. A proportional face cannot keep
    // FixedPitch and falls back to DefaultPitch, while a default or variable pitch is kept;
    // fontRecord later applies the same rule.
    if (QFontInfo(font).fixedPitch())
        chosen.font.setFixedPitch(true);
    else if (initial.pitch == TFontRec::FixedPitch)
        chosen.pitch = TFontRec::DefaultPitch;
    return chosen;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // An invalid colour is how getColor reports a cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void QtDialogs::message(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::ask(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("QtDialogs", "Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("QtDialogs", "Нет"));
    // Enter pressed without reading then answers No. Escape gives No as well, since that is the
    // box's only rejecting button.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace zl

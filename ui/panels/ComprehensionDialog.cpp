// ComprehensionDialog: the check at the end of a run.
#include "ui/panels/ComprehensionDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zl {

// Shows a grid of words to tick and goes through two phases, told apart by answered_. The first
// press of the done button emits the marks and leaves the dialog open; whoever receives them works
// out the score and calls showResult, which locks the boxes, reveals the answers and turns the
// same button into one that closes. boxes_ and check_.items share their indexes, so neither may be
// reordered alone.
ComprehensionDialog::ComprehensionDialog(const ComprehensionCheck& check, QWidget* parent)
    : QDialog(parent), check_(check)
{
    setObjectName(QStringLiteral("comprehensionCheck"));
    setWindowTitle(tr("Проверка понимания"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(
        tr("Отметьте слова, которые были в прочитанном отрывке. Половина слов в тексте "
           "не встречается."),
        this);
    prompt->setWordWrap(true);
    prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(prompt);

    auto* grid = new QGridLayout;
    // Rounded up so that an odd word still gets a row: 7 words make 4 rows, and so do 8.
    const int rows = int((check_.items.size() + 1) / 2);
    for (int i = 0; i < check_.items.size(); ++i) {
        auto* box = new QCheckBox(check_.items.at(i).word, this);
        box->setObjectName(QStringLiteral("checkWord%1").arg(i + 1));
        box->setAccessibleName(check_.items.at(i).word);
        QFont font = box->font();
        // Scaled from the box's own font, so a 10 point font becomes 13 points.
        font.setPointSizeF(font.pointSizeF() * 1.3);
        box->setFont(font);
        // The words run down the first column, then the second: with 4 rows, index 5 lands in row
        // 1 of column 1. Without words rows is 0, but then the loop body, and so the division, is
        // not reached.
        grid->addWidget(box, i % rows, i / rows);
        boxes_ << box;
    }
    layout->addLayout(grid);

    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("checkResult"));
    result_->setTextFormat(Qt::PlainText);
    result_->setWordWrap(true);
    result_->hide();
    layout->addWidget(result_);

    auto* buttons = new QDialogButtonBox(this);
    done_ = buttons->addButton(tr("Готово"), QDialogButtonBox::AcceptRole);
    done_->setObjectName(QStringLiteral("checkDone"));
    done_->setDefault(true);
    skip_ = buttons->addButton(tr("Пропустить"), QDialogButtonBox::RejectRole);
    skip_->setObjectName(QStringLiteral("checkSkip"));
    layout->addWidget(buttons);

    connect(done_, &QPushButton::clicked, this, [this] {
        if (answered_) {
            accept();
            return;
        }
        // The dialog does not close here; a second press does that, once showResult has set
        // answered_.
        Q_EMIT answeredWith(marked());
    });
    connect(skip_, &QPushButton::clicked, this, &QDialog::reject);
}

QList<bool> ComprehensionDialog::marked() const
{
    QList<bool> marks;
    for (const QCheckBox* box : boxes_)
        marks << box->isChecked();
    return marks;
}

void ComprehensionDialog::showResult(int score)
{
    answered_ = true;
    int hits = 0;
    int falseAlarms = 0;
    for (int i = 0; i < boxes_.size(); ++i) {
        QCheckBox* box = boxes_.at(i);
        const bool shown = check_.items.at(i).shown;
        // A word is right when its tick agrees with the text, so an unticked word that was not
        // shown also counts as right and turns green.
        const bool right = box->isChecked() == shown;
        // Only ticked words are counted: ticking three shown words and one other gives 3 hits and
        // 1 false alarm. A missed word adds to neither.
        if (box->isChecked())
            (shown ? hits : falseAlarms) += 1;
        box->setEnabled(false);
        box->setText(shown ? tr("%1 — было").arg(check_.items.at(i).word)
                           : tr("%1 — не было").arg(check_.items.at(i).word));
        QPalette palette = box->palette();
        // The boxes have just been disabled, so the colour must go into the Disabled group to be
        // seen.
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         right ? QColor(0x1b, 0x7a, 0x2e) : QColor(0xb0, 0x1c, 0x1c));
        box->setPalette(palette);
    }
    // Each arg call fills the lowest placeholder left, so the calls must keep this order. The
    // percent sign followed by a space is not a placeholder and stays in the text.
    result_->setText(tr("Понимание: %1 % (верно отмечено %2 из %3, ошибочно %4).")
                         .arg(score)
                         .arg(hits)
                         .arg(ComprehensionCheck::kAsked)
                         .arg(falseAlarms));
    result_->show();
    done_->setText(tr("Закрыть"));
    // The answers have already been sent, so there is nothing left to skip.
    skip_->hide();
}

} // namespace zl

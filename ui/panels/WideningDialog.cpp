// WideningDialog: the widening run's values.
#include "ui/panels/WideningDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zl {

namespace {

// Lets the user edit the four numbers of a widening run and keeps them in an INI file between
// runs. Stored values come in through load(), go to the constructor as a plan, and are read back
// with plan(). Accepting the dialog writes nothing by itself; the values reach the file only
// through save(). While the dialog is open, each edit runs check(), which decides whether the run
// can be started.
QSpinBox* spinBox(const char* name, const QString& accessible, int min, int max, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessible);
    // A new QSpinBox holds 0 to 99 and cuts larger values, so the range has to be in place before
    // setPlan() fills the box.
    box->setRange(min, max);
    return box;
}

} // namespace

WideningDialog::WideningDialog(const WideningPlan& plan, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wideningDialog"));
    setWindowTitle(tr("Расширение поля"));
    constexpr int kMin = WideningPlan::kMinLength;
    constexpr int kMax = WideningPlan::kMaxLength;
    // The start stops one below the maximum and the limit begins one above the minimum, so either
    // box always leaves room for a valid partner.
    start_ = spinBox("wideningStart", tr("Начальная длина"), kMin, kMax - 1, this);
    step_ = spinBox("wideningStep", tr("Прибавка"), 1, kMax - kMin, this);
    every_ = spinBox("wideningEvery", tr("Порций на каждой длине"), 1, WideningPlan::kMaxEvery,
                     this);
    limit_ = spinBox("wideningLimit", tr("Предельная длина"), kMin + 1, kMax, this);
    start_->setSuffix(tr(" зн."));
    step_->setSuffix(tr(" зн."));
    limit_->setSuffix(tr(" зн."));

    auto* intro = new QLabel(tr("Длина порции растёт от начальной до предельной: после каждых "
                                "N порций к ней прибавляется заданное число знаков. Прогон "
                                "заканчивается на предельной длине или в конце текста."),
                             this);
    intro->setWordWrap(true);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("wideningProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->setWordWrap(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("Начать"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(tr("&Начальная длина:"), start_);
    form->addRow(tr("&Прибавлять:"), step_);
    form->addRow(tr("&Каждые … порций:"), every_);
    form->addRow(tr("П&редельная длина:"), limit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);

    // Filled before the signals are connected, so check() doesn't run on a half-filled plan; the
    // call at the end then sets the first state of the message and the button.
    setPlan(plan);
    for (QSpinBox* box : {start_, step_, every_, limit_})
        connect(box, &QSpinBox::valueChanged, this, &WideningDialog::check);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    check();
}

WideningPlan WideningDialog::plan() const
{
    // The values fill the plan by position. All four are plain ints, so a changed member order in
    // WideningPlan would swap them without a compile error.
    return {start_->value(), step_->value(), every_->value(), limit_->value()};
}

// Values outside a box's range are cut to it. On an open dialog each changed box triggers check(),
// and the last change leaves the message and button matching the whole plan.
void WideningDialog::setPlan(const WideningPlan& plan)
{
    start_->setValue(plan.start);
    step_->setValue(plan.step);
    every_->setValue(plan.every);
    limit_->setValue(plan.limit);
}

void WideningDialog::check()
{
    const bool valid = plan().valid();
    problem_->setText(valid ? QString()
                            : tr("Начальная длина должна быть меньше предельной."));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

WideningPlan WideningDialog::load(const QString& settingsPath)
{
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const WideningPlan defaults;
    // A missing key or text that is no number gives the fallback; a number out of range moves to
    // the nearest bound, so a stored step of 0 becomes 1.
    auto value = [&settings](const char* key, int fallback, int min, int max) {
        bool ok = false;
        const int read = settings.value(QLatin1String(key)).toInt(&ok);
        return ok ? std::clamp(read, min, max) : fallback;
    };
    WideningPlan plan;
    plan.start = value("widening/start", defaults.start, WideningPlan::kMinLength,
                       WideningPlan::kMaxLength - 1);
    plan.step = value("widening/step", defaults.step, 1, WideningPlan::kMaxLength);
    plan.every = value("widening/every", defaults.every, 1, WideningPlan::kMaxEvery);
    plan.limit = value("widening/limit", defaults.limit, WideningPlan::kMinLength + 1,
                       WideningPlan::kMaxLength);
    // Clamping treats each value alone and can't keep the start below the limit. If the
    // combination fails, all four defaults are used, not a mix.
    return plan.valid() ? plan : defaults;
}

// Stores the plan unchecked under the keys load() reads; the settings object writes pending
// changes out when it is destroyed on return.
void WideningDialog::save(const QString& settingsPath, const WideningPlan& plan)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("widening/start"), plan.start);
    settings.setValue(QStringLiteral("widening/step"), plan.step);
    settings.setValue(QStringLiteral("widening/every"), plan.every);
    settings.setValue(QStringLiteral("widening/limit"), plan.limit);
}

} // namespace zl

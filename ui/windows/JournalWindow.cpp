// JournalWindow: reads the chosen period through its own connection and shows it; deletions go
// through the recorder, whose signals bring the window up to date.
#include "ui/windows/JournalWindow.h"

#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "journal/JournalRecorder.h"
#include "journal/JournalStats.h"
#include "ui/panels/JournalChart.h"
#include "ui/panels/JournalRunsModel.h"
#include "ui/panels/SchulteJournalView.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/LocalText.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zl {

namespace {

QLabel* plainLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Notices, error texts and paths are shown literally; otherwise a text that looks like markup
    // would be rendered as HTML.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// "день", "дня" or "дней" after `n`.
QString daysWord(int n)
{
    // The last two digits are tested before the last one, since 11 to 14 break the pattern: 12 and
    // 112 give "дней", while 22 gives "дня". 0 and 5 to 9 as last digit fall through to "дней".
    const int last2 = n % 100;
    const int last = n % 10;
    if (n == 1)
        return JournalWindow::tr("день");
    if (last2 >= 11 && last2 <= 14)
        return JournalWindow::tr("дней");
    // Russian takes the singular after 21, 31, …; English does not.
    if (last == 1)
        return JournalWindow::tr("день", "after 21, 31, 41, …");
    if (last >= 2 && last <= 4)
        return JournalWindow::tr("дня");
    return JournalWindow::tr("дней");
}

QString unitName(SpeedUnit unit)
{
    // Any unit other than Chars is named as words per minute.
    return unit == SpeedUnit::Chars ? JournalWindow::tr("зн/мин") : JournalWindow::tr("сл/мин");
}

} // namespace

// Builds the widgets, connects them, and reads the journal last, because reload() writes into the
// labels, the chart and the model. The failure is taken from the recorder at the start, so one
// that happened before the window opened is still shown.
JournalWindow::JournalWindow(Journal& journal, JournalRecorder& recorder, SpeedUnit unit,
                             const QString& notice, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , journal_(journal)
    , recorder_(recorder)
    , dialogs_(dialogs)
    , unit_(unit)
    , notice_(notice)
    , failure_(recorder.lastFailure())
{
    setObjectName(QStringLiteral("journalWindow"));
    setWindowTitle(tr("Дневник тренировок"));
    setAccessibleName(tr("Дневник тренировок"));

    best_ = plainLabel("journalBest", this);
    best_->setAccessibleName(tr("Лучший результат"));
    QFont bold = best_->font();
    bold.setBold(true);
    best_->setFont(bold);
    trend_ = plainLabel("journalTrend", this);
    trend_->setAccessibleName(tr("Динамика"));
    trend_->setFont(bold);
    status_ = plainLabel("journalStatus", this);
    status_->setAccessibleName(tr("Сообщение дневника"));
    status_->setWordWrap(true);

    periodBox_ = new QComboBox(this);
    periodBox_->setObjectName(QStringLiteral("journalPeriod"));
    periodBox_->setAccessibleName(tr("Период"));
    periodBox_->addItem(tr("30 дней"), int(Period::Days30));
    periodBox_->addItem(tr("90 дней"), int(Period::Days90));
    periodBox_->addItem(tr("Год"), int(Period::Year));
    periodBox_->addItem(tr("Всё время"), int(Period::All));
    auto* periodLabel = new QLabel(tr("&Период:"), this);
    periodLabel->setBuddy(periodBox_);

    unitBox_ = new QComboBox(this);
    unitBox_->setObjectName(QStringLiteral("journalUnit"));
    unitBox_->setAccessibleName(tr("Единицы скорости"));
    unitBox_->addItem(tr("зн/мин"), int(SpeedUnit::Chars));
    unitBox_->addItem(tr("сл/мин"), int(SpeedUnit::Words));
    // The indices follow the order in which the two units were added above.
    unitBox_->setCurrentIndex(unit == SpeedUnit::Chars ? 0 : 1);
    auto* unitLabel = new QLabel(tr("&Скорость в:"), this);
    unitLabel->setBuddy(unitBox_);

    measureBox_ = new QComboBox(this);
    measureBox_->setObjectName(QStringLiteral("journalMeasure"));
    measureBox_->setAccessibleName(tr("Показатель"));
    measureBox_->addItem(tr("скорость"), int(Measure::Speed));
    measureBox_->addItem(tr("эффективная скорость"), int(Measure::EffectiveSpeed));
    measureBox_->setToolTip(tr("Эффективная скорость: скорость × понимание (прогоны с проверкой)"));
    auto* measureLabel = new QLabel(tr("&График:"), this);
    measureLabel->setBuddy(measureBox_);

    chart_ = new JournalChart(this);

    model_ = new JournalRunsModel(this);
    model_->setUnit(unit);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("journalTable"));
    table_->setAccessibleName(tr("Записи тренировок"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // The indicator is set before sorting is enabled, because enabling it sorts at once by
    // whatever column and order the header shows. The table thus opens sorted by end time, latest
    // first.
    header->setSortIndicator(JournalRunsModel::EndedAt, Qt::DescendingOrder);
    table_->setSortingEnabled(true);
    const QFontMetrics fm = fontMetrics();
    for (int column = 0; column < JournalRunsModel::ColumnCount; ++column) {
        // Widths come from the font and the translated headers, so they follow both. The end time
        // column also has room for a full date and time, and the title gets a fixed 28 letters
        // whatever its header, with longer titles elided.
        const int headerWidth =
            fm.horizontalAdvance(model_->headerData(column, Qt::Horizontal).toString()) + 28;
        int width = headerWidth;
        if (column == JournalRunsModel::EndedAt)
            width = std::max(width, fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);
        else if (column == JournalRunsModel::Title)
            width = fm.horizontalAdvance(QLatin1Char('x')) * 28;
        table_->setColumnWidth(column, width);
    }

    delete_ = new QPushButton(tr("&Удалить запись"), this);
    delete_->setObjectName(QStringLiteral("journalDelete"));
    delete_->setAccessibleName(tr("Удалить запись"));
    delete_->setEnabled(false);
    export_ = new QPushButton(tr("&Экспорт в CSV…"), this);
    export_->setObjectName(QStringLiteral("journalExport"));
    export_->setAccessibleName(tr("Экспорт в CSV"));
    auto* close = new QPushButton(tr("&Закрыть"), this);
    close->setObjectName(QStringLiteral("journalClose"));
    close->setAccessibleName(tr("Закрыть"));

    // The choices above the figures, so that the window fits a small screen with the longest
    // texts of either.
    auto* choices = new QHBoxLayout;
    choices->addWidget(periodLabel);
    choices->addWidget(periodBox_);
    choices->addSpacing(12);
    choices->addWidget(unitLabel);
    choices->addWidget(unitBox_);
    choices->addSpacing(12);
    choices->addWidget(measureLabel);
    choices->addWidget(measureBox_);
    choices->addStretch(1);
    auto* figures = new QHBoxLayout;
    figures->addWidget(best_);
    figures->addSpacing(24);
    figures->addWidget(trend_);
    figures->addStretch(1);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(chart_);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(figures);
    layout->addWidget(status_);
    // Reading runs on the first tab, Schulte rounds on the second.
    schulte_ = new SchulteJournalView(journal_, recorder_, this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("journalTabs"));
    tabs_->addTab(splitter, tr("&Чтение"));
    tabs_->addTab(schulte_, tr("Таблицы &Шульте"));
    // The stretch gives all spare height to the tabs; the rows above and below keep their own.
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    resize(960, 680);

    // `activated` is sent only for a choice made by the user. The setters may therefore call
    // setCurrentIndex() on the boxes without being called back.
    connect(periodBox_, &QComboBox::activated, this,
            [this](int index) { setPeriod(Period(periodBox_->itemData(index).toInt())); });
    connect(unitBox_, &QComboBox::activated, this,
            [this](int index) { setUnit(SpeedUnit(unitBox_->itemData(index).toInt())); });
    connect(measureBox_, &QComboBox::activated, this,
            [this](int index) { setMeasure(Measure(measureBox_->itemData(index).toInt())); });
    // The buttons act on the tab shown: its current row, its CSV.
    const auto updateDelete = [this] {
        delete_->setEnabled(tabs_->currentWidget() == schulte_
                                ? schulte_->currentRound().has_value()
                                : table_->selectionModel()->currentIndex().isValid());
    };
    // The table has this selection model only since setModel(); replacing the model later would
    // give it another one and leave this connection behind.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, updateDelete);
    // A model reset clears the current row without sending currentRowChanged, so without this the
    // button would stay enabled with no row to delete.
    connect(model_, &QAbstractItemModel::modelReset, this, updateDelete);
    connect(schulte_, &SchulteJournalView::currentRoundChanged, this, updateDelete);
    connect(tabs_, &QTabWidget::currentChanged, this, updateDelete);
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (tabs_->currentWidget() == schulte_)
            deleteCurrentRound();
        else
            deleteCurrentRun();
    });
    connect(export_, &QPushButton::clicked, this, &JournalWindow::exportCsv);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* deleteKey = new QShortcut(QKeySequence::Delete, table_);
    // With the widget context each Delete shortcut works only while its own table has the focus. A
    // window-wide context would make the two shortcuts for the same key ambiguous.
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &JournalWindow::deleteCurrentRun);
    auto* deleteRoundKey = new QShortcut(QKeySequence::Delete, schulte_->table());
    deleteRoundKey->setContext(Qt::WidgetShortcut);
    connect(deleteRoundKey, &QShortcut::activated, this, &JournalWindow::deleteCurrentRound);

    // A successful record clears an earlier failure at once, without waiting for the reload that
    // follows.
    connect(&recorder_, &JournalRecorder::recorded, this, [this] {
        failure_.clear();
        showStatus();
        scheduleReload();
    });
    connect(&recorder_, &JournalRecorder::runDeleted, this, &JournalWindow::scheduleReload);
    connect(&recorder_, &JournalRecorder::failed, this, [this](const QString& reason) {
        failure_ = reason;
        showStatus();
    });

    // Called directly, since setPeriod() returns early for the period already set and so would not
    // make the first read.
    reload();
}

JournalWindow::~JournalWindow() = default;

// The box is brought in line even when the period is unchanged, so callers other than the box can
// use this too. The journal is read again only for a real change.
void JournalWindow::setPeriod(Period period)
{
    const int index = periodBox_->findData(int(period));
    if (periodBox_->currentIndex() != index)
        periodBox_->setCurrentIndex(index);
    if (period == period_)
        return;
    period_ = period;
    reload();
}

void JournalWindow::setUnit(SpeedUnit unit)
{
    const int index = unitBox_->findData(int(unit));
    if (unitBox_->currentIndex() != index)
        unitBox_->setCurrentIndex(index);
    if (unit == unit_)
        return;
    unit_ = unit;
    // A change of unit needs no new read: the model and the figures work out speeds from the runs
    // already held.
    model_->setUnit(unit);
    showFigures();
}

void JournalWindow::reload()
{
    // Both flags are cleared first. A reload already queued then finds its flag down and does
    // nothing, so the journal is not read twice.
    reloadQueued_ = false;
    stale_ = false;
    const QDate today = QDate::currentDate();
    switch (period_) {
    case Period::Days30:
        // The periods count today as a day: going back 29 days gives 30 days in all, and likewise
        // 89 and 364.
        periodStart_ = today.addDays(-29);
        break;
    case Period::Days90:
        periodStart_ = today.addDays(-89);
        break;
    case Period::Year:
        periodStart_ = today.addDays(-364);
        break;
    case Period::All:
        // An invalid date marks the whole journal: a null QDateTime is then passed below, and
        // firstDayShown() takes its day from the runs instead. The other periods start at local
        // midnight.
        periodStart_ = QDate();
        break;
    }
    QList<JournalRun> runs =
        journal_.runs(periodStart_.isValid() ? QDateTime(periodStart_, QTime(0, 0)) : QDateTime());
    readError_ = journal_.lastError();
    readingRuns_.clear();
    readingRuns_.reserve(runs.size());
    // The figures use reading runs only, while the table gets every kind. The copies must be made
    // before `runs` is moved into the model.
    for (const JournalRun& run : std::as_const(runs)) {
        if (run.kind == RunKind::Reading)
            readingRuns_.append(run);
    }
    model_->setRuns(std::move(runs));
    showFigures();
    showStatus();
}

QDate JournalWindow::firstDayShown() const
{
    if (periodStart_.isValid())
        return periodStart_;
    // The last entry serves as the oldest run, so the runs must come newest first. The limit at
    // today keeps the chart's first day from passing the current date when the runs carry later
    // dates.
    if (!readingRuns_.isEmpty())
        return std::min(readingRuns_.back().endedAt.toLocalTime().date(), QDate::currentDate());
    return QDate::currentDate();
}

QString JournalWindow::periodPhrase(int days) const
{
    // The fixed periods ignore `days`; it is used only for the whole journal, where the length
    // depends on the records.
    switch (period_) {
    case Period::Days30:
        return tr("за 30 дней");
    case Period::Days90:
        return tr("за 90 дней");
    case Period::Year:
        return tr("за год");
    case Period::All:
        break;
    }
    return tr("за %1 %2").arg(days).arg(daysWord(days));
}

void JournalWindow::setMeasure(Measure measure)
{
    measure_ = measure;
    measureBox_->setCurrentIndex(measureBox_->findData(int(measure)));
    showFigures();
}

// Works out everything above the table and in the chart from readingRuns_, without touching the
// journal, so the unit and the measure can be switched cheaply. The table is not changed here.
void JournalWindow::showFigures()
{
    const QList<JournalRun> runs =
        measure_ == Measure::Speed ? readingRuns_ : effectiveRuns(readingRuns_);
    const QList<DailyMedian> medians = dailyMedians(runs, unit_);
    QDate lastDay = QDate::currentDate();
    // A run dated later than today, as after a clock change, extends the chart so that it still
    // shows. Both ends come from all reading runs, not from the filtered ones, so the time axis
    // stays put when the measure changes.
    if (!readingRuns_.isEmpty())
        lastDay = std::max(lastDay, readingRuns_.front().endedAt.toLocalTime().date());
    chart_->setData(runs, medians, firstDayShown(), lastDay, unit_);

    const std::optional<JournalRun> best = personalBest(runs, unit_);
    const bool effective = measure_ == Measure::EffectiveSpeed;
    if (best) {
        // The three values are filled in by one arg() call, so a percent sign inside one of them
        // is not taken for a placeholder.
        best_->setText((effective ? tr("Лучшая эффективная скорость: %1 %2 (%3)")
                                  : tr("Лучший результат: %1 %2 (%3)"))
                           .arg(groupedNumber(best->speedIn(unit_)), unitName(unit_),
                                dateText(best->endedAt.toLocalTime().date())));
    } else {
        best_->setText(effective
                           ? tr("Лучшая эффективная скорость: нет прогонов с проверкой "
                                "за этот период")
                           : tr("Лучший результат: нет записей за этот период"));
    }

    const Trend trend = trendOf(medians);
    if (trend.known) {
        // The sign is chosen after rounding, so a trend of -0.3 reads "0" and not "−0". For -3.6
        // the rounded value is -4, shown as a true minus sign and the absolute value 4.
        const long percent = std::lround(trend.percent);
        const QString sign = percent > 0 ? QStringLiteral("+")
            : percent < 0                ? QStringLiteral("−")
                                         : QString();
        // The phrase gets one day more than trend.days. For the whole journal, 20 there becomes 21
        // and reads "за 21 день"; the other periods name their fixed length.
        trend_->setText(tr("Динамика: %1%2 % %3")
                            .arg(sign)
                            .arg(std::labs(percent))
                            .arg(periodPhrase(trend.days + 1)));
    } else if (medians.size() < 2) {
        trend_->setText(tr("Динамика: нужны записи хотя бы за два дня"));
    } else {
        trend_->setText(tr("Динамика: неизвестна"));
    }
}

void JournalWindow::showStatus()
{
    // One line for each message that is set, in a fixed order. With none left the label is hidden,
    // so that it takes no room in the layout.
    QStringList lines;
    if (!notice_.isEmpty())
        lines << notice_;
    if (!failure_.isEmpty())
        lines << failure_;
    if (!readError_.isEmpty())
        lines << readError_;
    if (!exported_.isEmpty())
        lines << exported_;
    status_->setText(lines.join(QLatin1Char('\n')));
    status_->setVisible(!lines.isEmpty());
}

// Several signals in one pass of the event loop lead to a single read, made when control returns
// to the loop. A hidden window reads nothing; it is marked stale and catches up in showEvent().
void JournalWindow::scheduleReload()
{
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    if (reloadQueued_)
        return;
    reloadQueued_ = true;
    // With the window as context the call is dropped if the window is destroyed first. The flag is
    // tested again because a direct reload() may have done the work meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (reloadQueued_)
            reload();
    });
}

void JournalWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The notice counts as seen only once the window has been shown with it; hideEvent() relies on
    // this before dropping it.
    if (!notice_.isEmpty())
        noticeSeen_ = true;
    if (stale_)
        reload();
}

void JournalWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, for example on minimising, and keep the
    // notice. Only a hide by the program, closing included, ends it, so the next opening starts
    // without it.
    if (!event->spontaneous() && noticeSeen_) {
        notice_.clear();
        noticeSeen_ = false;
        showStatus();
    }
}

void JournalWindow::deleteCurrentRun()
{
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    // Held by value: a new record may reload the model while the question is open, and the id
    // deleted must still be that of the run named in it.
    const JournalRun run = model_->runAt(current.row());
    const QString question =
        tr("Удалить запись от %1 (скорость %2 %3)?")
            .arg(dateTimeText(run.endedAt),
                 groupedNumber(run.speedIn(unit_)), unitName(unit_));
    if (!dialogs_.ask(this, question))
        return;
    recorder_.deleteRun(run.id);
}

void JournalWindow::deleteCurrentRound()
{
    const std::optional<SchulteRound> round = schulte_->currentRound();
    if (!round)
        return;
    // A single arg() replaces both "%2" marks, so a grid size of 5 reads "5 × 5". The time is
    // turned from milliseconds into seconds.
    const QString question = tr("Удалить раунд от %1 (таблица %2 × %2, %3 с)?")
                                 .arg(dateTimeText(round->endedAt))
                                 .arg(round->gridSize)
                                 .arg(decimalText(double(round->timeMs) / 1000.0, 1));
    if (!dialogs_.ask(this, question))
        return;
    recorder_.deleteSchulte(round->id);
}

void JournalWindow::exportCsv()
{
    const bool rounds = tabs_->currentWidget() == schulte_;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or may not exist on disk; the home folder is then
    // offered.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const std::optional<QString> chosen =
        dialogs_.saveFile(this,
                          QDir(folder).filePath(rounds ? tr("Таблицы Шульте.csv")
                                                       : tr("Дневник тренировок.csv")),
                          tr("Таблица CSV|*.csv"));
    // No choice and an empty name both count as cancelling, so an earlier export message stays as
    // it was.
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // Only a name without a suffix is completed: "runs" becomes "runs.csv", while "runs.txt" is
    // kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");

    // Runs or rounds as the journal read them, written as CSV: how many, or nothing once a
    // failure is told.
    const auto save = [&](const auto& entries, auto write) -> std::optional<qsizetype> {
        // The entries are an argument, so the journal has been read before this line runs and the
        // error belongs to that read. If it failed, the write is skipped and no file is made from
        // a partial result; otherwise write() fills in its own reason.
        QString error = journal_.lastError(); // of the read
        if (error.isEmpty() && write(entries, path, &error))
            return entries.size();
        dialogs_.message(this, error);
        return std::nullopt;
    };
    // The export reads the journal afresh and passes no start date, so the period chosen in the
    // window does not limit it.
    const std::optional<qsizetype> count = rounds
                                               ? save(journal_.schulteRounds(), saveSchulteCsv)
                                               : save(journal_.runs(), saveJournalCsv);
    if (!count)
        return;
    exported_ = (rounds ? tr("Раундов выгружено в CSV: %1 (%2).")
                        : tr("Записей выгружено в CSV: %1 (%2)."))
                    .arg(*count)
                    .arg(QDir::toNativeSeparators(path));
    showStatus();
}

QString JournalWindow::bestText() const
{
    return best_->text();
}

QString JournalWindow::trendText() const
{
    return trend_->text();
}

QString JournalWindow::statusText() const
{
    // isHidden() is used because isVisible() would also be false while the window itself is not
    // shown, and a pending message would then be reported as empty.
    return status_->isHidden() ? QString() : status_->text();
}

} // namespace zl

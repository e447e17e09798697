// JournalRunsModel: the runs' cells as text, sorting by each column's value.
#include "ui/panels/JournalRunsModel.h"

#include "engine/ReadingStats.h"
#include "ui/widgets/LocalText.h"

#include <QHash>

#include <algorithm>

namespace zl {

// Shows the journal's runs as a sortable table. The runs stay where setRuns() put them; order_
// holds their indices in view order, and runAt() goes through it to reach a row's run. applySort()
// rebuilds order_ and must run, inside a model reset or layout change, when the runs, the sort
// column, its direction or a unit that affects it changes. Cells come from text() while numeric
// columns sort by sortKey(), so they compare as numbers and not as formatted strings. Titles are
// shown through visibleTitle(), which replaces line breaks, format and control characters one for
// one, while sorting uses the raw title.
QString visibleTitle(const QString& title)
{
    QString shown = title;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if ((u >= 0x09 && u <= 0x0d) || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

namespace {

QString pauseText(PauseMode mode)
{
    switch (mode) {
    case PauseMode::Short:
        return JournalRunsModel::tr("малая");
    case PauseMode::Long:
        return JournalRunsModel::tr("большая");
    case PauseMode::Smart:
        return JournalRunsModel::tr("умная");
    case PauseMode::None:
        break;
    }
    return JournalRunsModel::tr("без пауз");
}

// The value a numeric column sorts by.
qint64 sortKey(const JournalRun& run, int column, SpeedUnit unit)
{
    switch (column) {
    case JournalRunsModel::Percent:
        // Orders by start, then by end: 12–40 gives 12040, ahead of 12–55 with 12055. This holds
        // while percentEnd stays within 0 to 999.
        return qint64(run.percentStart) * 1000 + run.percentEnd;
    case JournalRunsModel::Chars:
        return run.charsShown;
    case JournalRunsModel::Words:
        return run.wordsShown;
    case JournalRunsModel::ActiveTime:
        return run.activeMs;
    case JournalRunsModel::Speed:
        return run.speedIn(unit);
    case JournalRunsModel::Comprehension:
        // A run with no score gets -1, below a real score of 0, so it comes first ascending and
        // last descending.
        return run.comprehension.value_or(-1);
    case JournalRunsModel::EffectiveSpeed:
        return run.effectiveSpeedIn(unit).value_or(-1);
    case JournalRunsModel::StepsBack:
        // Scaled before the cut to an integer so that fractions still count: 2.5 becomes 2500, a
        // missing value -1000.
        return qint64(run.stepsBackPerThousandWords().value_or(-1) * 1000);
    case JournalRunsModel::Delay:
        return run.delayMs;
    case JournalRunsModel::Lines:
        return run.lines;
    case JournalRunsModel::ChunkLength:
        return run.chunkLength;
    case JournalRunsModel::Pause:
        return int(run.pauseMode);
    case JournalRunsModel::FullScreen:
        return run.fullScreen ? 1 : 0;
    // EndedAt and Title are ordered in applySort() without this function.
    default:
        return 0;
    }
}

} // namespace

JournalRunsModel::JournalRunsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void JournalRunsModel::setRuns(QList<JournalRun> runs)
{
    // The reset drops the views' persistent indexes, so order_ can be rebuilt without remapping
    // them; the sort column and direction carry over to the new runs.
    beginResetModel();
    runs_ = std::move(runs);
    applySort();
    endResetModel();
}

void JournalRunsModel::setUnit(SpeedUnit unit)
{
    if (unit == unit_)
        return;
    // With a speed column as the sort key the rows may move, so the model is reset; otherwise only
    // cell texts change and views can keep their selection.
    if (sortColumn_ == Speed || sortColumn_ == EffectiveSpeed) {
        beginResetModel();
        unit_ = unit;
        applySort();
        endResetModel();
    } else {
        unit_ = unit;
        // An empty model has no last row to name: rowCount() - 1 would be -1.
        if (!runs_.isEmpty())
            Q_EMIT dataChanged(index(0, Speed), index(rowCount() - 1, EffectiveSpeed));
    }
    // Sent in both cases, as the two speed headers name the unit.
    Q_EMIT headerDataChanged(Qt::Horizontal, Speed, EffectiveSpeed);
}

const JournalRun& JournalRunsModel::runAt(int row) const
{
    // The row must be in range: QList::at() checks it only by an assertion. The reference holds
    // until setRuns() replaces the runs.
    return runs_.at(order_.at(row));
}

int JournalRunsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(order_.size());
}

int JournalRunsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString JournalRunsModel::text(const JournalRun& run, int column) const
{
    switch (column) {
    case EndedAt:
        return dateTimeText(run.endedAt);
    case Title:
        return visibleTitle(run.title);
    case Percent:
        return tr("%1–%2").arg(run.percentStart).arg(run.percentEnd);
    case Chars:
        return groupedNumber(run.charsShown);
    case Words:
        return groupedNumber(run.wordsShown);
    case ActiveTime:
        return timeText(run.activeMs);
    case Speed:
        return groupedNumber(run.speedIn(unit_));
    case Comprehension:
        return run.comprehension ? QString::number(*run.comprehension) : QString();
    case EffectiveSpeed:
        // A run without this figure shows an empty cell, while sortKey() ranks it as -1.
        if (const std::optional<int> speed = run.effectiveSpeedIn(unit_))
            return groupedNumber(*speed);
        return QString();
    case StepsBack:
        if (const std::optional<double> steps = run.stepsBackPerThousandWords())
            return decimalText(*steps, 1);
        return QString();
    case Delay:
        return QString::number(run.delayMs);
    case Lines:
        return QString::number(run.lines);
    case ChunkLength:
        return QString::number(run.chunkLength);
    case Pause:
        return pauseText(run.pauseMode);
    case FullScreen:
        return run.fullScreen ? tr("да") : tr("нет");
    default:
        return QString();
    }
}

QVariant JournalRunsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return QVariant();
    const JournalRun& run = runAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(run, index.column());
    case Qt::ToolTipRole:
        // Rich text on purpose, so that the escaped title is never read as markup.
        if (index.column() == Title)
            return QStringLiteral("<p>%1</p>").arg(visibleTitle(run.title).toHtmlEscaped());
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Title || index.column() == Pause || index.column() == EndedAt)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant JournalRunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles go to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case EndedAt:
        return tr("Дата и время");
    case Title:
        return tr("Текст");
    case Percent:
        return tr("Прочитано, %");
    case Chars:
        return tr("Знаки");
    case Words:
        return tr("Слова");
    case ActiveTime:
        return tr("Время чтения");
    case Speed:
        return unit_ == SpeedUnit::Chars ? tr("Скорость, зн/мин") : tr("Скорость, сл/мин");
    case Comprehension:
        return tr("Понимание, %");
    case EffectiveSpeed:
        return unit_ == SpeedUnit::Chars ? tr("Эфф. скорость, зн/мин")
                                         : tr("Эфф. скорость, сл/мин");
    case StepsBack:
        return tr("Шагов назад на 1000 слов");
    case Delay:
        return tr("Задержка, мс");
    case Lines:
        return tr("Строки");
    case ChunkLength:
        return tr("Длина");
    case Pause:
        return tr("Пауза");
    case FullScreen:
        return tr("Полный экран");
    default:
        return QVariant();
    }
}

void JournalRunsModel::sort(int column, Qt::SortOrder order)
{
    // Views pass -1 for no sorting; the current order then stays.
    if (column < 0 || column >= ColumnCount)
        return;
    // Comes before the persistent indexes are read, since a connected view may create more of them
    // to save its own state.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<qint64> idsBefore;
    idsBefore.reserve(before.size());
    // Run ids are noted before applySort() rewrites order_, after which runAt() could give another
    // run for the same row.
    for (const QModelIndex& i : before)
        idsBefore.append(runAt(i.row()).id);
    sortColumn_ = column;
    sortOrder_ = order;
    applySort();
    if (!before.isEmpty()) {
        // Maps a run's id to its new row, so that selection and current cell follow the run and
        // not the row number. This relies on the ids being distinct.
        QHash<qint64, int> rowOf;
        for (int row = 0; row < order_.size(); ++row)
            rowOf.insert(runs_.at(order_.at(row)).id, row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(rowOf.value(idsBefore.at(i)), before.at(i).column()));
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void JournalRunsModel::applySort()
{
    // Starts from the plain order each time, so the result does not depend on earlier sorts.
    order_.resize(runs_.size());
    for (int i = 0; i < order_.size(); ++i)
        order_[i] = i;
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    // Equal values keep the newest run first.
    QList<qint64> times(runs_.size());
    for (int i = 0; i < runs_.size(); ++i)
        times[i] = runs_.at(i).endedAt.toMSecsSinceEpoch();
    auto newerFirst = [&](int a, int b) {
        return times.at(a) != times.at(b) ? times.at(a) > times.at(b)
                                          : runs_.at(a).id > runs_.at(b).id;
    };
    if (sortColumn_ == Title) {
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const int c = QString::compare(runs_.at(a).title, runs_.at(b).title,
                                           Qt::CaseInsensitive);
            // Only the title comparison turns with the direction; reversing the whole list would
            // put the oldest first among equal titles.
            return c != 0 ? (descending ? c > 0 : c < 0) : newerFirst(a, b);
        });
        return;
    }
    QList<qint64> keys(runs_.size());
    // Keys are indexed by position in runs_, the same numbers order_ holds, not by view row.
    for (int i = 0; i < runs_.size(); ++i)
        keys[i] = sortColumn_ == EndedAt ? times.at(i) : sortKey(runs_.at(i), sortColumn_, unit_);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        if (keys.at(a) != keys.at(b))
            return descending ? keys.at(a) > keys.at(b) : keys.at(a) < keys.at(b);
        // Two runs with speed 300 come out newest first in either direction, and the higher id
        // goes first when their times are equal too.
        return newerFirst(a, b);
    });
}

} // namespace zl

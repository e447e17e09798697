// JournalCsv: CSV lines of the runs, quoted where a field needs it, saved through SafeSave.
#include "journal/JournalCsv.h"

#include "journal/Journal.h"
#include "settings/SafeSave.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace zl {

namespace {

// A field is quoted when it holds a separator, a quote or a line break, or starts or ends in
// a space; quotes inside are doubled.
QString csvField(const QString& value)
{
    // A comma, a quote, CR or LF would otherwise break the row apart, and spaces at the ends are
    // quoted so that readers don't trim them. An empty value needs no quotes and stays empty.
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
        || value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    if (!quote)
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair goes on, so the outer pair stays single: a
    // "b", c becomes "a ""b"", c".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An absent value gives an empty field, which keeps "not measured" apart from a measured zero: a
// comprehension of 0 is written as 0, none as nothing between the commas.
QString optionalField(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QString();
}

// The words are part of the CSV format, so renaming or renumbering the enum leaves exported files
// alike.
QString kindName(RunKind kind)
{
    return kind == RunKind::Widening ? QStringLiteral("widening") : QStringLiteral("reading");
}

QString pauseName(PauseMode mode)
{
    switch (mode) {
    case PauseMode::Short:
        return QStringLiteral("short");
    case PauseMode::Long:
        return QStringLiteral("long");
    case PauseMode::Smart:
        return QStringLiteral("smart");
    // None shares the return below the switch, which also gives a value outside the enum a word,
    // so every path returns one.
    case PauseMode::None:
        break;
    }
    return QStringLiteral("none");
}

// Local time with its offset from UTC.
QString isoLocalTime(const QDateTime& when)
{
    // Qt::ISODate prints no offset for a plain local time, so the value is restated with its fixed
    // offset: 12:00 UTC in a zone three hours ahead reads 15:00:00+03:00. The offset is the one in
    // force at that moment, so summer and winter rows may differ.
    const QDateTime local = when.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

QByteArray journalCsv(const QList<JournalRun>& runs)
{
    // The header names 21 columns in the same order as the field list in the loop below; a column
    // added or moved in one must be changed in the other too.
    QString text = QStringLiteral(
        "id,ended_at,kind,title,fingerprint,percent_start,percent_end,chars,words,active_ms,"
        "chars_per_min,words_per_min,delay_ms,lines,chunk_length,pause_mode,full_screen,"
        "comprehension,steps_back,paced_delay_ms,chunk_length_end\r\n");
    for (const JournalRun& run : runs) {
        // These are the full figures from the counters; speedPercent plays no part, so runs scaled
        // by effectiveRuns() would export the same speeds.
        const SpeedFigures speed = run.speed();
        // Only the title and the fingerprint pass through csvField(): the other fields are
        // numbers, fixed words, timestamps or empty, and hold nothing that needs quoting.
        const QStringList fields{
            QString::number(run.id),
            isoLocalTime(run.endedAt),
            kindName(run.kind),
            csvField(run.title),
            csvField(run.fingerprint),
            QString::number(run.percentStart),
            QString::number(run.percentEnd),
            QString::number(run.charsShown),
            QString::number(run.wordsShown),
            QString::number(run.activeMs),
            QString::number(speed.charsPerMinute),
            QString::number(speed.wordsPerMinute),
            QString::number(run.delayMs),
            QString::number(run.lines),
            QString::number(run.chunkLength),
            pauseName(run.pauseMode),
            run.fullScreen ? QStringLiteral("1") : QStringLiteral("0"),
            optionalField(run.comprehension),
            optionalField(run.stepsBack),
            optionalField(run.pacedDelayMs),
            optionalField(run.chunkLengthEnd),
        };
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

namespace {

// Writes `entries` (runs or rounds) oldest first through `toCsv`; a failed write is told in
// `error`.
template <typename Entry, typename ToCsv>
bool saveOldestFirst(QList<Entry> entries, ToCsv toCsv, const QString& csvPath, QString* error)
{
    // The list came by value, so sorting leaves the caller's order alone. Entries that ended at
    // the same moment go by id, and those with equal ids too, such as unrecorded ones with 0, keep
    // their given order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.endedAt != b.endedAt ? a.endedAt < b.endedAt : a.id < b.id;
    });
    if (saveFileSafely(csvPath, toCsv(entries)))
        return true;
    // The caller may pass a null error when it needs only the result; the message names the file
    // without its folder.
    if (error) {
        *error = Journal::tr("Дневник не выгружен: файл «%1» не удалось записать (нет папки, "
                             "места на диске или прав на запись).")
                     .arg(QFileInfo(csvPath).fileName());
    }
    return false;
}

} // namespace

bool saveJournalCsv(const QList<JournalRun>& runs, const QString& csvPath, QString* error)
{
    return saveOldestFirst(runs, journalCsv, csvPath, error);
}

QByteArray schulteCsv(const QList<SchulteRound>& rounds)
{
    QString text = QStringLiteral("id,ended_at,grid_size,symbols,time_ms,errors\r\n");
    for (const SchulteRound& round : rounds) {
        const QStringList fields{
            QString::number(round.id),
            isoLocalTime(round.endedAt),
            QString::number(round.gridSize),
            round.symbols == SchulteSymbols::Letters ? QStringLiteral("letters")
                                                     : QStringLiteral("digits"),
            QString::number(round.timeMs),
            QString::number(round.errors),
        };
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool saveSchulteCsv(const QList<SchulteRound>& rounds, const QString& csvPath, QString* error)
{
    return saveOldestFirst(rounds, schulteCsv, csvPath, error);
}

bool exportJournalCsv(const QString& journalPath, const QString& csvPath, QString* error)
{
    // Stays empty when no journal file exists, and the save at the end then writes the header row
    // alone.
    QList<JournalRun> runs;
    if (QFileInfo::exists(journalPath)) {
        Journal journal;
        // Attached, the connection tidies the journal's -wal and -shm away on closing; read-only
        // where the folder allows no writing.
        JournalOpenResult opened = journal.open(journalPath, JournalOpenMode::Attach);
        // Any failure to attach leads to the second try, and its result replaces the first, so the
        // message reported below is that of the read-only opening.
        if (!opened.isOpen())
            opened = journal.open(journalPath, JournalOpenMode::ReadOnly);
        if (!opened.isOpen()) {
            if (error)
                *error = opened.message;
            return false;
        }
        runs = journal.runs();
        // A failed read shows only in lastError(), as the list alone could pass for an empty
        // journal. Returning here keeps such a list from being written over an earlier export.
        if (!journal.lastError().isEmpty()) {
            if (error)
                *error = journal.lastError();
            return false;
        }
    }
    return saveJournalCsv(runs, csvPath, error);
}

} // namespace zl

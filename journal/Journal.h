// Journal: the training journal, an SQLite database ("Journal.sqlite") of reading runs, Schulte
// rounds and recent texts, with its schema version, the migrations and the damaged-file rule.
#pragma once

#include "journal/JournalRun.h"
#include "journal/JournalStats.h"

#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace zl {

inline constexpr auto kJournalFileName = "Journal.sqlite";

enum class JournalOpenMode {
    // The first opening in a program: a file that is no journal of this version is set aside
    // and a new journal started; an older one is upgraded; the pages are checked.
    Startup,
    // A further connection to a journal already opened at start-up: changes no file; any file
    // that is not a journal of this version fails.
    Attach,
    // As Attach, without writing (the command-line export).
    ReadOnly,
};

struct JournalOpenResult {
    enum class Status {
        Opened,   // the journal as it was (upgraded if it was older)
        Created,  // no file before: a new journal
        SetAside, // the file was damaged, foreign or of a newer version: kept under asidePath,
                  // a new journal started
        Failed,   // no journal: message says why
    };
    Status status = Status::Failed;
    QString asidePath;
    // For the journal window to show once; empty when there is nothing to say.
    QString message;

    bool isOpen() const { return status != Status::Failed; }
};

class Journal {
    Q_DECLARE_TR_FUNCTIONS(Journal)
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kTitleLimit = 200; // characters kept of a title
    static constexpr int kRecentLimit = 10;

    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens the database at `path` on this thread (each thread needs its own Journal).
    JournalOpenResult open(const QString& path, JournalOpenMode mode = JournalOpenMode::Startup);
    void close();
    bool isOpen() const { return db_.isOpen(); }
    QString path() const { return path_; }

    // The reason the last call failed, in Russian for the journal window; empty after success.
    QString lastError() const { return lastError_; }

    // Writes, each in one transaction; 0 or false on failure, nothing written then.
    qint64 recordRun(const JournalRun& run);
    // All of `runs` in one transaction (imports and benchmarks); their ids are set.
    bool recordRuns(QList<JournalRun>& runs);
    bool deleteRun(qint64 id);
    qint64 recordSchulte(const SchulteRound& round);
    bool deleteSchulte(qint64 id);
    // A text loaded from a file comes first in the recent texts, its stop place kept; the list
    // keeps kRecentLimit texts.
    bool noteTextLoaded(const QString& path, const QString& title,
                        const QDateTime& when = QDateTime::currentDateTime());
    // Where reading a recent text stopped; nothing for a path not in the list.
    bool noteReadingStopped(const QString& path, int percent,
                            const QDateTime& when = QDateTime::currentDateTime());

    // Reads. An invalid bound leaves that side of the period open; `to` is exclusive.
    // Newest first.
    QList<JournalRun> runs(const QDateTime& from = {}, const QDateTime& to = {}) const;
    qint64 runCount() const;
    QList<SchulteRound> schulteRounds(const QDateTime& from = {}, const QDateTime& to = {}) const;
    // Most recent first.
    QList<RecentText> recentTexts() const;

    // The figures of reading runs (widening runs left out) over a period.
    std::optional<JournalRun> personalBest(SpeedUnit unit, const QDateTime& from = {},
                                           const QDateTime& to = {}) const;
    QList<DailyMedian> dailyMedians(SpeedUnit unit, const QDateTime& from = {},
                                    const QDateTime& to = {}) const;
    Trend trend(SpeedUnit unit, const QDateTime& from = {}, const QDateTime& to = {}) const;

    // "ok" for a sound file, else SQLite's findings.
    QString integrityCheck() const;

    // Cuts a title to kTitleLimit characters, never inside a surrogate pair.
    static QString cappedTitle(const QString& title);

private:
    enum class FileState { Empty, Current, Older, Future, Foreign, Damaged, Unavailable };

    bool connect(const QString& path, bool readOnly);
    void disconnect();
    FileState inspect(QString* reason);
    bool setAside(JournalOpenResult& result, FileState state);
    bool prepareForWriting();
    QList<JournalRun> readingRuns(const QDateTime& from, const QDateTime& to) const;
    bool insertRun(const JournalRun& run, qint64* id);
    qint64 textId(const QString& title, const QString& fingerprint);
    bool ensureOpen(const QString& what) const;
    bool fail(const QString& what, const QSqlError& error) const;

    QString path_;
    QString connection_;
    QSqlDatabase db_;
    mutable QString lastError_;
    QString openFailure_; // why the last open failed
};

// The schema's steps: element k holds the statements that take a journal from version k to
// k + 1; the last step reaches Journal::kSchemaVersion.
QList<QStringList> journalMigrations();

// Brings the database of `db` from its user_version to steps.size() in one transaction; a
// failing step leaves it as it was. False, with the error in `error`, on failure.
bool migrateJournal(QSqlDatabase& db, const QList<QStringList>& steps, QSqlError* error);

// The reason for an SQLite failure, in Russian, as it ends "…: <reason>."
QString journalErrorReason(const QSqlError& error);

} // namespace zl

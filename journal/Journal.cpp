// Journal: the SQLite training journal, its schema, migrations, checks on opening and queries.
#include "journal/Journal.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <memory>
#include <sqlite3.h>
#include <limits>

namespace zl {

namespace {

// PRAGMA application_id of our journal: "ZLJ1".
constexpr int kApplicationId = 0x5A4C4A31;
// Longer fingerprints are cut to this many characters before they become part of a text's key.
constexpr int kMaxFingerprint = 64;

// Numbers the connection names. It is shared by the Journal objects of the process and atomic, so
// two of them connecting at once still get different names.
std::atomic<int> connectionCount{0};

// SQLite's primary result codes used here.
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoErr = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kNotADb = 26,
};

// Reduces the driver's native code to SQLite's primary result code, which sits in the low byte. An
// extended code such as 266 (a read error) gives 266 & 0xff = 10, which is kIoErr. An error
// without a numeric code gives -1, which matches none of the codes above.
int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

// The order here is a contract with runs(), which reads the values by position: id is column 0 and
// chunk_length_end is column 17. Moving or inserting a name means renumbering there.
QString runColumns()
{
    return QStringLiteral(
        "id, ended_at, kind, text_id, percent_start, percent_end, chars, words, active_ms, "
        "delay_ms, lines, chunk_length, pause_mode, full_screen, comprehension, steps_back, "
        "paced_delay_ms, chunk_length_end");
}

// A null QString would be bound as NULL.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// An absent value becomes a null QVariant and is stored as NULL, so "not given" stays distinct
// from 0. The runs() method turns NULL back into an empty optional.
QVariant optionalValue(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Times are stored as milliseconds since the epoch, independent of time zone. The fallback stands
// in for an invalid time: the current moment when recording, the far end of the range when a
// query's period is open on that side.
qint64 msOf(const QDateTime& when, qint64 fallback)
{
    return when.isValid() ? when.toMSecsSinceEpoch() : fallback;
}

QDateTime utcTimeOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// The connection's own SQLite handle, or null.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands its handle out as an untyped variant. The type name is checked before the
    // cast below, because reading another driver's handle as sqlite3* would be undefined
    // behaviour.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The handle still belongs to Qt's connection: callers must not close it or keep it past
    // disconnect().
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Prepares and runs one statement with positional values, which must be listed in the order of the
// question marks. On failure the reason stays in the query's lastError(). Reusing a query discards
// the result of its previous statement.
bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

// BEGIN IMMEDIATE … COMMIT, rolled back unless committed.
class WriteTransaction {
public:
    // IMMEDIATE takes the write lock at the start. A second writer therefore waits or fails here,
    // before any work is done, and not at its first write in the middle of a transaction. Callers
    // must test begun() before writing.
    explicit WriteTransaction(QSqlDatabase& db) : db_(db)
    {
        QSqlQuery query(db_);
        begun_ = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun_)
            error_ = query.lastError();
    }
    // Makes every early return of a caller undo its work. After a successful commit begun_ is
    // false and nothing happens here.
    ~WriteTransaction()
    {
        if (begun_)
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    bool begun() const { return begun_; }
    QSqlError error() const { return error_; }
    bool commit()
    {
        QSqlQuery query(db_);
        // A failed COMMIT leaves begun_ set, so the destructor still rolls back and the connection
        // is not left inside an open transaction.
        if (!query.exec(QStringLiteral("COMMIT"))) {
            error_ = query.lastError();
            return false;
        }
        begun_ = false;
        return true;
    }

private:
    // Held by reference, so the connection must outlive the transaction and must not be closed
    // while it is in scope.
    QSqlDatabase& db_;
    QSqlError error_;
    bool begun_ = false;
};

// True for an empty file and for one that starts as an SQLite database does; also when the file
// cannot be read here (SQLite then says why).
bool hasSqliteHeader(const QString& path)
{
    // The length 16 is given explicitly to include the terminating zero byte, which is part of the
    // header.
    static const QByteArray magic("SQLite format 3", 16);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // A file shorter than the header yields fewer bytes and so fails the comparison, unless it has
    // no bytes at all.
    const QByteArray head = file.read(magic.size());
    return head.isEmpty() || head == magic;
}

// The resolution is one second, so two calls may give the same stamp; setAside() adds a number in
// that case.
QString asideStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace

// Entry n holds the statements that lift a journal from version n to n + 1. Files already past a
// step skip it, so a change to the schema belongs in a new entry at the end; editing an old one
// would not reach existing journals. The version number itself is written by migrateJournal().
QList<QStringList> journalMigrations()
{
    return {
        // 0 → 1
        {
            QStringLiteral("CREATE TABLE texts ("
                           "id INTEGER PRIMARY KEY, fingerprint TEXT NOT NULL, "
                           "title TEXT NOT NULL, UNIQUE (fingerprint, title))"),
            QStringLiteral("CREATE TABLE runs ("
                           "id INTEGER PRIMARY KEY, ended_at INTEGER NOT NULL, "
                           "kind INTEGER NOT NULL, text_id INTEGER NOT NULL REFERENCES texts, "
                           "percent_start INTEGER NOT NULL, percent_end INTEGER NOT NULL, "
                           "chars INTEGER NOT NULL, words INTEGER NOT NULL, "
                           "active_ms INTEGER NOT NULL, delay_ms INTEGER NOT NULL, "
                           "lines INTEGER NOT NULL, chunk_length INTEGER NOT NULL, "
                           "pause_mode INTEGER NOT NULL, full_screen INTEGER NOT NULL, "
                           "comprehension INTEGER, steps_back INTEGER, paced_delay_ms INTEGER, "
                           "chunk_length_end INTEGER)"),
            QStringLiteral("CREATE INDEX runs_by_end ON runs (ended_at)"),
            QStringLiteral("CREATE TABLE schulte_rounds ("
                           "id INTEGER PRIMARY KEY, ended_at INTEGER NOT NULL, "
                           "grid_size INTEGER NOT NULL CHECK (grid_size BETWEEN 3 AND 7), "
                           "symbols INTEGER NOT NULL, time_ms INTEGER NOT NULL, "
                           "errors INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX schulte_by_end ON schulte_rounds (ended_at)"),
            QStringLiteral("CREATE TABLE recent_texts ("
                           "path TEXT PRIMARY KEY, title TEXT NOT NULL, "
                           "percent INTEGER NOT NULL, used_at INTEGER NOT NULL)"),
            QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId),
        },
    };
}

// Runs the missing steps and the new version number in one transaction, so a failure anywhere
// leaves the file at its old version with its old tables. With two steps, a file at version 1 runs
// only steps[1] and is then marked 2.
bool migrateJournal(QSqlDatabase& db, const QList<QStringList>& steps, QSqlError* error)
{
    // Declared before the query, so the query is destroyed first and its statement is finished
    // before a possible ROLLBACK. The other writing methods keep the same order.
    WriteTransaction transaction(db);
    QSqlQuery query(db);
    auto failed = [&](const QSqlError& e) {
        if (error)
            *error = e;
        return false;
    };
    if (!transaction.begun())
        return failed(transaction.error());
    // Read inside the transaction: another connection may have upgraded the file meanwhile.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed(query.lastError());
    const int version = query.value(0).toInt();
    // Nothing to do. The transaction ends in a rollback, which has nothing to undo.
    if (version >= steps.size())
        return true;
    for (int step = version; step < steps.size(); ++step) {
        for (const QString& sql : steps[step]) {
            if (!query.exec(sql))
                return failed(query.lastError());
        }
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(steps.size())))
        return failed(query.lastError());
    if (!transaction.commit())
        return failed(transaction.error());
    return true;
}

// Turns a database error into a short phrase without a full stop, because callers insert it into
// sentences such as "Дневник не прочитан: %1.". The cases follow the primary code from
// sqliteCode().
QString journalErrorReason(const QSqlError& error)
{
    switch (sqliteCode(error)) {
    case kFull:
        return Journal::tr("на диске нет места");
    case kReadOnly:
    case kPerm:
        return Journal::tr("папка программы или файл дневника закрыты для записи");
    case kCantOpen:
        return Journal::tr("файл дневника не удаётся открыть: нет его папки или прав на неё");
    case kIoErr:
        return Journal::tr("ошибка чтения или записи диска");
    case kBusy:
    case kLocked:
        return Journal::tr("дневник занят другой программой");
    case kCorrupt:
    case kNotADb:
        return Journal::tr("файл дневника повреждён");
    default:
        break;
    }
    // Without the driver there is no SQLite code at all, so this case can only be recognised after
    // the switch has found no match.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return Journal::tr("нет модуля SQLite для Qt (пакет libqt6sql6-sqlite)");
    return error.text();
}

Journal::Journal() = default;

Journal::~Journal()
{
    close();
}

QString Journal::cappedTitle(const QString& title)
{
    if (title.size() <= kTitleLimit)
        return title;
    // The limit counts UTF-16 units. If the last unit kept is the first half of a surrogate pair,
    // the cut moves one unit back, and the title ends up one shorter than the limit instead of
    // ending in half a character.
    qsizetype length = kTitleLimit;
    if (title.at(length - 1).isHighSurrogate())
        --length;
    return title.left(length);
}

// Opens a fresh connection in place of the current one. On failure the connection object is left
// standing so that the caller can still read db_.lastError(); it must then call disconnect().
// Success does not prove that the file is a database: SQLite reads its contents only with the
// first statement, which inspect() runs.
bool Journal::connect(const QString& path, bool readOnly)
{
    disconnect();
    // Qt replaces a connection when the same name is added again, so each call takes a new number.
    connection_ = QStringLiteral("zl-journal-%1").arg(connectionCount.fetch_add(1));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(path);
    // A statement that meets another connection's lock is retried for up to 5000 ms before it
    // fails as busy.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
    return db_.open();
}

void Journal::disconnect()
{
    if (connection_.isEmpty())
        return;
    // The order matters: Qt requires that no QSqlDatabase copy is left when a connection is
    // removed, so db_ is closed and reset first. The name is cleared last, and an empty name makes
    // a repeated call do nothing.
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

void Journal::close()
{
    disconnect();
}

// Classifies the open file from its application id, schema version and tables, without changing
// it. The reason is filled in only for Unavailable, that is, for errors such as a lock or a disk
// failure that say nothing about the contents. The caller must not treat such a file as damaged.
Journal::FileState Journal::inspect(QString* reason)
{
    QSqlQuery query(db_);
    auto value = [&](const QString& sql, int* result) {
        if (!query.exec(sql) || !query.next())
            return false;
        *result = query.value(0).toInt();
        return true;
    };
    int applicationId = 0;
    int version = 0;
    int objects = 0;
    int ourTables = 0;
    // The chain stops at the first failing statement, so the query still holds that statement's
    // error below.
    if (!value(QStringLiteral("PRAGMA application_id"), &applicationId)
        || !value(QStringLiteral("PRAGMA user_version"), &version)
        || !value(QStringLiteral("SELECT count(*) FROM sqlite_master"), &objects)
        || !value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name IN ('texts', 'runs', 'schulte_rounds', 'recent_texts')"),
                  &ourTables)) {
        const QSqlError error = query.lastError();
        const int code = sqliteCode(error);
        if (code == kCorrupt || code == kNotADb)
            return FileState::Damaged;
        *reason = journalErrorReason(error);
        return FileState::Unavailable;
    }
    // All three must be zero. A file of another program may leave both numbers at 0, but its
    // tables then make the object count positive and it is judged Foreign.
    if (applicationId == 0 && version == 0 && objects == 0)
        return FileState::Empty;
    // This comes before the version tests, because the version number of another program's file
    // means nothing here.
    if (applicationId != kApplicationId)
        return FileState::Foreign;
    if (version > kSchemaVersion)
        return FileState::Future;
    if (version < kSchemaVersion)
        return FileState::Older; // its tables are the migration's to check
    // The 4 is the number of names in the query above; a new table in the schema has to be added
    // to both.
    return ourTables == 4 ? FileState::Current : FileState::Damaged;
}

// Moves an unusable file out of the way under a new name, so that open() can start a journal at
// the original path without losing the old data. The state only selects the message. Returns false
// with the result set to Failed when the file cannot be renamed.
bool Journal::setAside(JournalOpenResult& result, FileState state)
{
    // Our own connection must be gone before the files beneath it are renamed.
    disconnect();
    const QString stamp = asideStamp();
    QString aside = path_ + QStringLiteral(".damaged-") + stamp;
    // If the stamped name is taken, -2, -3 and so on are tried. A leftover -wal also counts as
    // taken, since it would end up beside a database it does not belong to.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal"));
         ++n)
        aside = path_ + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    QFile file(path_);
    if (!file.rename(aside)) {
        result.status = JournalOpenResult::Status::Failed;
        result.message = tr("Файл дневника тренировок «%1» не читается, а отложить его под другим "
                            "именем не удалось (%2). Дневник не ведётся.")
                             .arg(QFileInfo(path_).fileName(), file.errorString());
        return false;
    }
    // SQLite finds the log by the database's name plus the suffix, so the companions have to take
    // the same new name. The log may hold commits that are not yet in the main file, and left here
    // it would lie beside the new journal.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path_ + suffix))
            QFile::rename(path_ + suffix, aside + suffix);
    }
    result.status = JournalOpenResult::Status::SetAside;
    result.asidePath = aside;
    const QString asideName = QFileInfo(aside).fileName();
    switch (state) {
    case FileState::Future:
        result.message = tr("Дневник тренировок записан более новой версией программы. Он "
                            "сохранён под именем «%1», начат новый дневник.")
                             .arg(asideName);
        break;
    case FileState::Foreign:
        result.message = tr("Файл «%1» не был дневником тренировок этой программы. Он сохранён "
                            "под именем «%2», начат новый дневник.")
                             .arg(QFileInfo(path_).fileName(), asideName);
        break;
    default:
        result.message = tr("Файл дневника тренировок был повреждён. Он сохранён под именем "
                            "«%1», начат новый дневник.")
                             .arg(asideName);
        break;
    }
    return true;
}

// Write-ahead logging is remembered in the file, but synchronous belongs to the connection and has
// to be set each time. FULL syncs the log at every commit, so a recorded run survives a power cut.
// The empty template makes fail() store the bare reason, which open() puts into its own sentence.
bool Journal::prepareForWriting()
{
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
        || !query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return fail(QString(), query.lastError());
    return true;
}

// Works in stages: connect, inspect, then by mode. ReadOnly and Attach accept only a journal of
// the current version and do not migrate or rename anything. Startup also checks the contents,
// sets an unusable file aside and migrates, so it ends with a writable journal of the latest
// version or with Failed.
JournalOpenResult Journal::open(const QString& path, JournalOpenMode mode)
{
    close();
    lastError_.clear();
    openFailure_.clear();
    path_ = path;
    JournalOpenResult result;
    // The common way out on failure: it drops the connection and fills in the status and message.
    // Its argument is evaluated before the call, so an error is read from db_ before disconnect()
    // resets it.
    auto unavailable = [&](const QString& reason) {
        disconnect();
        result.status = JournalOpenResult::Status::Failed;
        result.message = tr("Дневник тренировок недоступен: %1.").arg(reason);
        lastError_ = result.message;
        openFailure_ = reason;
        return result;
    };

    // Has to be asked before connect(), which creates a missing file; afterwards a new journal
    // could not be told from an old one.
    const bool existed = QFileInfo::exists(path);
    if (mode == JournalOpenMode::ReadOnly && !existed)
        return unavailable(tr("файла дневника нет"));
    // A file that is no SQLite database is judged before SQLite opens it: SQLite would take a
    // -wal beside it for an empty log and delete it on closing.
    FileState state = FileState::Empty;
    if (existed && !hasSqliteHeader(path)) {
        state = FileState::Damaged;
    } else {
        if (!connect(path, mode == JournalOpenMode::ReadOnly))
            return unavailable(journalErrorReason(db_.lastError()));
        QString reason;
        state = inspect(&reason);
        if (state == FileState::Unavailable)
            return unavailable(reason);
    }
    if (mode != JournalOpenMode::Startup) {
        if (state != FileState::Current)
            return unavailable(tr("файл не является дневником этой версии программы"));
        // ReadOnly skips this step, as changing the journal mode is a write.
        if (mode == JournalOpenMode::Attach && !prepareForWriting())
            return unavailable(lastError_);
        result.status = JournalOpenResult::Status::Opened;
        return result;
    }

    // Runs only at startup, because quick_check reads through the whole database. An empty file
    // has nothing to check, and a foreign or newer one is set aside whatever its condition.
    if (state == FileState::Current || state == FileState::Older) {
        QSqlQuery check(db_);
        // The check itself may fail. Only a code that means damage leads to setting the file
        // aside; a busy or unreadable disk ends the opening and leaves the file where it is.
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
            const int code = sqliteCode(check.lastError());
            if (code != kCorrupt && code != kNotADb)
                return unavailable(journalErrorReason(check.lastError()));
            // Reports of damage arrive either as this error or as a row other than "ok"; both lead
            // to the same state.
            state = FileState::Damaged;
        } else if (check.value(0).toString() != QStringLiteral("ok")) {
            state = FileState::Damaged;
        }
    }
    if (state == FileState::Damaged || state == FileState::Foreign
        || state == FileState::Future) {
        if (!setAside(result, state)) {
            lastError_ = result.message;
            openFailure_ = tr("файл дневника не читается, а отложить его не удалось");
            return result;
        }
        // The old file has been renamed, so this creates a new one at the same path. The SetAside
        // status and message stay in the result, and the user learns of it even though the opening
        // succeeds.
        if (!connect(path, false))
            return unavailable(journalErrorReason(db_.lastError()));
        state = FileState::Empty;
    } else {
        // An existing file of zero bytes counts as Opened, not Created.
        result.status = state == FileState::Empty && !existed ? JournalOpenResult::Status::Created
                                                              : JournalOpenResult::Status::Opened;
    }

    if (!prepareForWriting())
        return unavailable(lastError_);
    QSqlError error;
    // Builds the whole schema in an empty file and upgrades an older one; a file already at the
    // last version passes through unchanged.
    if (!migrateJournal(db_, journalMigrations(), &error))
        return unavailable(journalErrorReason(error));
    return result;
}

// Guards the public methods and clears the previous error, so lastError_ afterwards speaks of the
// current call. The argument is a sentence with %1 for the reason. If opening failed earlier, the
// text kept from then is used, so a later write still tells why there is no journal.
bool Journal::ensureOpen(const QString& what) const
{
    lastError_.clear();
    if (isOpen())
        return true;
    lastError_ = what.arg(openFailure_.isEmpty() ? tr("дневник не открыт") : openFailure_);
    return false;
}

// Returns false in every case, so that callers can write "return fail(...)". With an empty
// template the bare reason is stored, for a caller that adds the sentence itself.
bool Journal::fail(const QString& what, const QSqlError& error) const
{
    const QString reason = journalErrorReason(error);
    lastError_ = what.isEmpty() ? reason : what.arg(reason);
    return false;
}

// Finds or creates the row for a fingerprint and title and returns its id, or 0 on failure. The
// SELECT is needed because an ignored INSERT gives no id for the row already there. It runs inside
// the transaction of recordRuns(), so a text is not left behind when its run fails.
qint64 Journal::textId(const QString& title, const QString& fingerprint)
{
    QSqlQuery query(db_);
    // The helper text() matters here: OR IGNORE would silently skip a row with NULL in a NOT NULL
    // column, and a comparison with NULL would then find nothing.
    const QVariantList key{text(fingerprint), text(title)};
    if (!exec(query,
              QStringLiteral("INSERT OR IGNORE INTO texts (fingerprint, title) VALUES (?, ?)"),
              key)
        || !exec(query, QStringLiteral("SELECT id FROM texts WHERE fingerprint = ? AND title = ?"),
                 key)
        || !query.next()) {
        fail(QString(), query.lastError());
        return 0;
    }
    return query.value(0).toLongLong();
}

// Writes one run inside the caller's transaction. On failure lastError_ holds only the bare
// reason, which recordRuns() wraps in a sentence.
bool Journal::insertRun(const JournalRun& run, qint64* id)
{
    const qint64 text = textId(cappedTitle(run.title), run.fingerprint.left(kMaxFingerprint));
    if (text == 0)
        return false;
    QSqlQuery query(db_);
    // The values are bound by position and must stay in the order of the column list. A run
    // without a valid end time is given the current one.
    const bool done = exec(
        query,
        QStringLiteral("INSERT INTO runs (ended_at, kind, text_id, percent_start, percent_end, "
                       "chars, words, active_ms, delay_ms, lines, chunk_length, pause_mode, "
                       "full_screen, comprehension, steps_back, paced_delay_ms, "
                       "chunk_length_end) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?)"),
        {msOf(run.endedAt, QDateTime::currentMSecsSinceEpoch()), int(run.kind), text,
         run.percentStart, run.percentEnd, run.charsShown, run.wordsShown, run.activeMs,
         run.delayMs, run.lines, run.chunkLength, int(run.pauseMode), run.fullScreen ? 1 : 0,
         optionalValue(run.comprehension), optionalValue(run.stepsBack),
         optionalValue(run.pacedDelayMs), optionalValue(run.chunkLengthEnd)});
    if (!done)
        return fail(QString(), query.lastError());
    *id = query.lastInsertId().toLongLong();
    return true;
}

qint64 Journal::recordRun(const JournalRun& run)
{
    QList<JournalRun> runs{run};
    // Goes through a list of one to share the transaction and error handling; the id is filled in
    // there. 0 means failure.
    return recordRuns(runs) ? runs.front().id : 0;
}

// Stores all the runs or none of them. An empty list succeeds without adding anything.
bool Journal::recordRuns(QList<JournalRun>& runs)
{
    const QString what = tr("Чтение не записано в дневник: %1.");
    if (!ensureOpen(what))
        return false;
    WriteTransaction transaction(db_);
    if (!transaction.begun())
        return fail(what, transaction.error());
    // The ids are collected apart and copied into the runs only after the commit, so after a
    // failure the caller's list does not carry ids of rows that were rolled back.
    QList<qint64> ids;
    ids.reserve(runs.size());
    for (const JournalRun& run : runs) {
        qint64 id = 0;
        if (!insertRun(run, &id)) {
            // Returning here destroys the uncommitted transaction, which also removes the runs
            // already inserted by this call.
            lastError_ = what.arg(lastError_);
            return false;
        }
        ids.append(id);
    }
    if (!transaction.commit())
        return fail(what, transaction.error());
    for (qsizetype i = 0; i < runs.size(); ++i)
        runs[i].id = ids[i];
    return true;
}

// Deletes a run, and its text too when no other run refers to it. If runs 10 and 11 share text 5,
// deleting 10 keeps the text and deleting 11 removes it.
bool Journal::deleteRun(qint64 id)
{
    const QString what = tr("Запись не удалена из дневника: %1.");
    if (!ensureOpen(what))
        return false;
    WriteTransaction transaction(db_);
    if (!transaction.begun())
        return fail(what, transaction.error());
    QSqlQuery query(db_);
    if (!exec(query, QStringLiteral("SELECT text_id FROM runs WHERE id = ?"), {id}))
        return fail(what, query.lastError());
    // An id that does not exist counts as deleted, so repeating a deletion is no error.
    if (!query.next())
        return true;
    const qint64 text = query.value(0).toLongLong();
    // The run has to go first: while it exists, the NOT EXISTS test would find it and keep the
    // text.
    if (!exec(query, QStringLiteral("DELETE FROM runs WHERE id = ?"), {id})
        || !exec(query,
                 QStringLiteral("DELETE FROM texts WHERE id = ? AND NOT EXISTS "
                                "(SELECT 1 FROM runs WHERE text_id = ?)"),
                 {text, text}))
        return fail(what, query.lastError());
    if (!transaction.commit())
        return fail(what, transaction.error());
    return true;
}

qint64 Journal::recordSchulte(const SchulteRound& round)
{
    const QString what = tr("Упражнение не записано в дневник: %1.");
    if (!ensureOpen(what))
        return 0;
    // The same range as the CHECK in the table's definition. Testing it here gives a readable
    // reason in place of a constraint error; a change of the range needs both places and a
    // migration.
    if (round.gridSize < 3 || round.gridSize > 7) {
        lastError_ = what.arg(tr("размер таблицы должен быть от 3 до 7"));
        return 0;
    }
    WriteTransaction transaction(db_);
    if (!transaction.begun()) {
        fail(what, transaction.error());
        return 0;
    }
    QSqlQuery query(db_);
    if (!exec(query,
              QStringLiteral("INSERT INTO schulte_rounds (ended_at, grid_size, symbols, time_ms, "
                             "errors) VALUES (?, ?, ?, ?, ?)"),
              {msOf(round.endedAt, QDateTime::currentMSecsSinceEpoch()), round.gridSize,
               int(round.symbols), round.timeMs, round.errors})) {
        fail(what, query.lastError());
        return 0;
    }
    const qint64 id = query.lastInsertId().toLongLong();
    if (!transaction.commit()) {
        fail(what, transaction.error());
        return 0;
    }
    return id;
}

bool Journal::deleteSchulte(qint64 id)
{
    const QString what = tr("Запись не удалена из дневника: %1.");
    if (!ensureOpen(what))
        return false;
    // A single statement is its own transaction in SQLite, and no other table refers to these
    // rows, so no explicit one is needed.
    QSqlQuery query(db_);
    if (!exec(query, QStringLiteral("DELETE FROM schulte_rounds WHERE id = ?"), {id}))
        return fail(what, query.lastError());
    return true;
}

// Puts a text at the top of the recent list and trims the list to kRecentLimit in the same
// transaction. A path already listed keeps its percent; only its title and time change.
bool Journal::noteTextLoaded(const QString& path, const QString& title, const QDateTime& when)
{
    const QString what = tr("Список недавних текстов не обновлён: %1.");
    if (!ensureOpen(what))
        return false;
    WriteTransaction transaction(db_);
    if (!transaction.begun())
        return fail(what, transaction.error());
    QSqlQuery query(db_);
    // The time stored is at least one more than that of any other path, so the text sorts first
    // even if the clock was set back. With 1000 as the latest other time, 900 is stored as 1001
    // and 2000 stays 2000. The row's own time is left out, so reloading the same text does not
    // push it further ahead.
    if (!exec(query,
              QStringLiteral("INSERT INTO recent_texts (path, title, percent, used_at) "
                             "VALUES (?, ?, 0, max(?, (SELECT coalesce(max(used_at), 0) + 1 "
                             "FROM recent_texts WHERE path <> ?))) ON CONFLICT (path) DO UPDATE "
                             "SET title = excluded.title, used_at = excluded.used_at"),
              {text(path), text(cappedTitle(title)),
               msOf(when, QDateTime::currentMSecsSinceEpoch()), text(path)})
        || !exec(query,
                 QStringLiteral("DELETE FROM recent_texts WHERE path NOT IN (SELECT path FROM "
                                "recent_texts ORDER BY used_at DESC, rowid DESC LIMIT ?)"),
                 {kRecentLimit}))
        return fail(what, query.lastError());
    if (!transaction.commit())
        return fail(what, transaction.error());
    return true;
}

// Updates only a path that is in the list. For one that is missing or has been trimmed away, no
// row changes and the call still succeeds. The time is raised above the others in the same way as
// in noteTextLoaded().
bool Journal::noteReadingStopped(const QString& path, int percent, const QDateTime& when)
{
    const QString what = tr("Список недавних текстов не обновлён: %1.");
    if (!ensureOpen(what))
        return false;
    QSqlQuery query(db_);
    if (!exec(query,
              QStringLiteral("UPDATE recent_texts SET percent = ?, used_at = max(?, (SELECT "
                             "coalesce(max(used_at), 0) + 1 FROM recent_texts WHERE path <> ?)) "
                             "WHERE path = ?"),
              {qBound(0, percent, 100), msOf(when, QDateTime::currentMSecsSinceEpoch()),
               text(path), text(path)}))
        return fail(what, query.lastError());
    return true;
}

// Returns the runs of a half-open period, newest first: a run ending exactly at "from" is
// included, one ending at "to" is not, so adjoining periods share no run. An invalid bound leaves
// that side open. An empty list may also mean an error, which lastError_ then describes.
QList<JournalRun> Journal::runs(const QDateTime& from, const QDateTime& to) const
{
    const QString what = tr("Дневник не прочитан: %1.");
    if (!ensureOpen(what))
        return {};
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // Titles and fingerprints are loaded once and looked up by id, so a text shared by many runs
    // is not read again for each of them.
    QHash<qint64, std::pair<QString, QString>> texts;
    if (!query.exec(QStringLiteral("SELECT id, title, fingerprint FROM texts"))) {
        fail(what, query.lastError());
        return {};
    }
    while (query.next())
        texts.insert(query.value(0).toLongLong(),
                     {query.value(1).toString(), query.value(2).toString()});

    const QVariantList period{msOf(from, std::numeric_limits<qint64>::min()),
                              msOf(to, std::numeric_limits<qint64>::max())};
    QList<JournalRun> result;
    // The count only serves to reserve memory; if it fails, the reading goes on without it.
    if (exec(query,
             QStringLiteral("SELECT count(*) FROM runs WHERE ended_at >= ? AND ended_at < ?"),
             period)
        && query.next())
        result.reserve(query.value(0).toLongLong());
    // The runs are stepped through SQLite's own interface on Qt's connection: through
    // QSqlQuery every value of 100,000 runs costs a QVariant, three times the whole read.
    sqlite3* handle = sqliteHandle(db_);
    if (!handle) {
        lastError_ = what.arg(tr("нет модуля SQLite для Qt (пакет libqt6sql6-sqlite)"));
        return {};
    }
    const QByteArray sql = QStringLiteral("SELECT %1 FROM runs WHERE ended_at >= ? AND "
                                          "ended_at < ? ORDER BY ended_at DESC, id DESC")
                               .arg(runColumns())
                               .toUtf8();
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &raw, nullptr);
    // Finalizes the statement on every way out of the method. It must be gone before the
    // connection closes.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (code == SQLITE_OK) {
        sqlite3_bind_int64(raw, 1, period[0].toLongLong());
        sqlite3_bind_int64(raw, 2, period[1].toLongLong());
        // Asks for the column's type first, because sqlite3_column_int() returns 0 for NULL and a
        // missing value would look like a recorded zero.
        auto optional = [raw](int column) -> std::optional<int> {
            if (sqlite3_column_type(raw, column) == SQLITE_NULL)
                return std::nullopt;
            return sqlite3_column_int(raw, column);
        };
        // The numbers below are positions in runColumns().
        while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
            JournalRun run;
            run.id = sqlite3_column_int64(raw, 0);
            run.endedAt = utcTimeOf(sqlite3_column_int64(raw, 1));
            run.kind = RunKind(sqlite3_column_int(raw, 2));
            // An id without a matching text gives an empty title and fingerprint.
            const auto names = texts.value(sqlite3_column_int64(raw, 3));
            run.title = names.first;
            run.fingerprint = names.second;
            run.percentStart = sqlite3_column_int(raw, 4);
            run.percentEnd = sqlite3_column_int(raw, 5);
            run.charsShown = sqlite3_column_int(raw, 6);
            run.wordsShown = sqlite3_column_int(raw, 7);
            run.activeMs = sqlite3_column_int64(raw, 8);
            run.delayMs = sqlite3_column_int(raw, 9);
            run.lines = sqlite3_column_int(raw, 10);
            run.chunkLength = sqlite3_column_int(raw, 11);
            run.pauseMode = PauseMode(sqlite3_column_int(raw, 12));
            run.fullScreen = sqlite3_column_int(raw, 13) != 0;
            run.comprehension = optional(14);
            run.stepsBack = optional(15);
            run.pacedDelayMs = optional(16);
            run.chunkLengthEnd = optional(17);
            result.append(run);
        }
    }
    // Covers a failed prepare as well as a failed step, since both leave their code here. Runs
    // read before the error are dropped, so that a partial list is not taken for the whole. The
    // code is put into a QSqlError so that journalErrorReason() can explain it like any other.
    if (code != SQLITE_DONE) {
        fail(what, QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)),
                             QSqlError::StatementError, QString::number(code)));
        return {};
    }
    return result;
}

qint64 Journal::runCount() const
{
    if (!ensureOpen(tr("Дневник не прочитан: %1.")))
        return 0;
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM runs")) || !query.next()) {
        fail(tr("Дневник не прочитан: %1."), query.lastError());
        return 0;
    }
    return query.value(0).toLongLong();
}

// Uses the same half-open period and order as runs(), but reads through QSqlQuery. The values are
// listed in the order of the SchulteRound fields, so the SELECT and the structure must change
// together.
QList<SchulteRound> Journal::schulteRounds(const QDateTime& from, const QDateTime& to) const
{
    if (!ensureOpen(tr("Дневник не прочитан: %1.")))
        return {};
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!exec(query,
              QStringLiteral("SELECT id, ended_at, grid_size, symbols, time_ms, errors FROM "
                             "schulte_rounds WHERE ended_at >= ? AND ended_at < ? "
                             "ORDER BY ended_at DESC, id DESC"),
              {msOf(from, std::numeric_limits<qint64>::min()),
               msOf(to, std::numeric_limits<qint64>::max())})) {
        fail(tr("Дневник не прочитан: %1."), query.lastError());
        return {};
    }
    QList<SchulteRound> result;
    while (query.next()) {
        result.append({query.value(0).toLongLong(), utcTimeOf(query.value(1).toLongLong()),
                       query.value(2).toInt(), SchulteSymbols(query.value(3).toInt()),
                       query.value(4).toLongLong(), query.value(5).toInt()});
    }
    return result;
}

QList<RecentText> Journal::recentTexts() const
{
    if (!ensureOpen(tr("Дневник не прочитан: %1.")))
        return {};
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // The same order as in the trimming of noteTextLoaded(), so the texts listed first are the
    // ones that would be kept longest.
    if (!query.exec(QStringLiteral("SELECT path, title, percent, used_at FROM recent_texts "
                                   "ORDER BY used_at DESC, rowid DESC"))) {
        fail(tr("Дневник не прочитан: %1."), query.lastError());
        return {};
    }
    QList<RecentText> result;
    while (query.next()) {
        result.append({query.value(0).toString(), query.value(1).toString(),
                       query.value(2).toInt(), utcTimeOf(query.value(3).toLongLong())});
    }
    return result;
}

// The basis of the statistics below: other kinds of run are filtered out after reading, so they do
// not affect records or medians. If the reading fails, the list is empty and lastError_ is set.
QList<JournalRun> Journal::readingRuns(const QDateTime& from, const QDateTime& to) const
{
    QList<JournalRun> all = runs(from, to);
    all.removeIf([](const JournalRun& run) { return run.kind != RunKind::Reading; });
    return all;
}

std::optional<JournalRun> Journal::personalBest(SpeedUnit unit, const QDateTime& from,
                                                const QDateTime& to) const
{
    // The qualified name is needed, because inside the class the plain one finds this method and
    // not the free function.
    return zl::personalBest(readingRuns(from, to), unit);
}

QList<DailyMedian> Journal::dailyMedians(SpeedUnit unit, const QDateTime& from,
                                         const QDateTime& to) const
{
    return zl::dailyMedians(readingRuns(from, to), unit);
}

Trend Journal::trend(SpeedUnit unit, const QDateTime& from, const QDateTime& to) const
{
    // Calculated from the daily medians and not from single runs, so a day with many runs
    // contributes one value.
    return trendOf(dailyMedians(unit, from, to));
}

// Returns SQLite's findings one per line, or the single line "ok" when there are none. If the
// check cannot run, the error text is returned in their place, so callers should compare with
// "ok". It does not touch lastError_.
QString Journal::integrityCheck() const
{
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
        return query.lastError().text();
    QStringList findings;
    while (query.next())
        findings.append(query.value(0).toString());
    return findings.join(QLatin1Char('\n'));
}

} // namespace zl

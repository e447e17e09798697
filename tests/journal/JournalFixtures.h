// Journal test fixtures: runs with every field set, and raw SQLite access to a journal file.
#pragma once

#include "journal/Journal.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace zl::test {

// A run ended at `ended`, its counters derived from `n`, the optional fields set on odd `n`.
inline JournalRun sampleRun(int n, const QDateTime& ended)
{
    JournalRun run;
    run.endedAt = ended;
    run.kind = n % 3 == 2 ? RunKind::Widening : RunKind::Reading;
    run.title = QStringLiteral("Текст %1.txt").arg(n % 4);
    run.fingerprint = textFingerprint(run.title);
    run.percentStart = n % 50;
    run.percentEnd = n % 50 + 7;
    run.charsShown = 3000 + 17 * n;
    run.wordsShown = 450 + 3 * n;
    run.activeMs = 60000 + 1000 * (n % 30);
    run.delayMs = 200 + n % 100;
    run.lines = 1 + n % 9;
    run.chunkLength = 10 + n % 40;
    run.pauseMode = PauseMode(n % 4);
    run.fullScreen = n % 2;
    if (n % 2) {
        run.comprehension = n % 101;
        run.stepsBack = n % 5;
        run.pacedDelayMs = 150 + n % 50;
        run.chunkLengthEnd = 20 + n % 30;
    }
    return run;
}

inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::Files | QDir::Hidden, QDir::Name);
}

// A private connection to an SQLite file, for building files the journal meets and for
// checking them behind its back.
class RawDb {
public:
    explicit RawDb(const QString& path)
        : name_(QStringLiteral("raw-%1").arg(quintptr(this)))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        db_.open();
    }
    ~RawDb()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    QSqlDatabase& db() { return db_; }

    // Runs the statements in order; the first failure's text, or empty.
    QString exec(const QStringList& statements)
    {
        QSqlQuery query(db_);
        for (const QString& sql : statements) {
            if (!query.exec(sql))
                return query.lastError().text();
        }
        return QString();
    }
    // The first column of the first row, or an invalid value.
    QVariant value(const QString& sql)
    {
        QSqlQuery query(db_);
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }

private:
    QString name_;
    QSqlDatabase db_;
};

inline QString integrityOf(const QString& path)
{
    RawDb raw(path);
    return raw.value(QStringLiteral("PRAGMA integrity_check")).toString();
}

} // namespace zl::test

// Tests of the journal on real SQLite files: the round trip of every field, hostile titles,
// deleting, Schulte rounds, recent texts, files set aside, migrations and the CSV export.
#include "JournalFixtures.h"
#include "journal/Journal.h"
#include "journal/JournalCsv.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace zl;
using zl::test::folderEntries;
using zl::test::integrityOf;
using zl::test::RawDb;
using zl::test::sampleRun;

namespace {

// A whole second in UTC, because the CSV test parses times back with Qt::ISODate, which carries no
// milliseconds; a fraction here would break that comparison.
const QDateTime kDay = QDateTime(QDate(2024, 3, 10), QTime(9, 30), QTimeZone::utc());

// A file that cannot be opened reads as empty, just like one with no bytes.
// unreadableFileIsSetAside relies on this to find out whether a -wal file was there at all.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so whatever stood at the path is replaced whole. The QFile closes on
// return, so the journal opened next sees all the bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Splits CSV text by RFC 4180 into rows of fields.
QList<QStringList> parseCsv(const QString& text)
{
    // A row is added only at a CRLF outside quotes, so text after the last CRLF is dropped and the
    // callers' row counts also check that the final line is terminated. For example a,"b,""c"""
    // and CRLF give one row with the fields a and b,"c".
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The doubled quote must be tried before the single one, or the first of the pair
            // would end the field. The bound on i + 1 lets a closing quote be the last character
            // of the text.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// The order matters to the callers: hostileTitlesAreText picks out the first, second and last
// titles by position.
QStringList hostileTitles()
{
    // Twelve UTF-16 units repeated 600 times make 7200, and the test expects this title to be cut
    // to exactly kTitleLimit.
    QString longTitle;
    for (int i = 0; i < 600; ++i)
        longTitle += QStringLiteral("Война и мир ");
    // A surrogate pair across the cut.
    QString cutPair = QString(Journal::kTitleLimit - 1, QLatin1Char('a')) + QStringLiteral("😀 tail");
    // Besides SQL fragments and control characters, the list holds text that looks like
    // QString::arg markers and SQLite bind parameters, and one title with the comma, quotes and
    // semicolon that CSV has to quote or keep.
    return {
        longTitle,
        cutPair,
        QStringLiteral("'); DROP TABLE runs; --"),
        QStringLiteral("\" OR 1=1; DELETE FROM texts WHERE '1'='1"),
        QStringLiteral("line\nbreak\r\ttab \x01\x1b[31m bell\a"),
        QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral("inside"),
        QStringLiteral("%1 %s %n ?1 :name @x $y"),
        QStringLiteral("a,b;\"quoted\", \"\""),
        QString(),
    };
}

} // namespace

// Qt Test runs these private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot it is named after. Each test makes its own temporary folder, so no journal
// file passes from one test to another.
class JournalTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEveryField();
    void periodBoundsAndOrder();
    void hostileTitlesAreText();
    void deletingRuns();
    void schulteRounds();
    void recentTexts();
    void unreadableFileIsSetAside_data();
    void unreadableFileIsSetAside();
    void otherModesChangeNoFile();
    void migrationUpgradesInOneTransaction();
    void exportWritesEveryRun();
    void exportFailures();
};

// Compares the runs twice, first through the connection that wrote them and then through a new one
// after the inner block has closed the file, so values held only in memory could not pass.
void JournalTest::roundTripKeepsEveryField()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(kJournalFileName));
    QList<JournalRun> written;
    {
        Journal journal;
        const JournalOpenResult opened = journal.open(path);
        QCOMPARE(opened.status, JournalOpenResult::Status::Created);
        QVERIFY(opened.message.isEmpty());
        for (int n = 0; n < 6; ++n) {
            // Times in several zones: kept as instants.
            QDateTime ended = kDay.addSecs(3600 * n);
            // Moves one run to another zone without changing its instant. QDateTime compares
            // instants, so the lists still match although the run is read back in a different
            // zone.
            if (n == 4)
                ended = ended.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Vladivostok")));
            JournalRun run = sampleRun(n, ended);
            // The id goes into the expected run as well, so the list comparison covers ids along
            // with the other fields.
            run.id = journal.recordRun(run);
            QVERIFY2(run.id > 0, qPrintable(journal.lastError()));
            QVERIFY(journal.lastError().isEmpty());
            // Prepending keeps the expected list newest first, the order in which runs() returns
            // it.
            written.prepend(run);
        }
        QCOMPARE(journal.runCount(), 6);
        QCOMPARE(journal.runs(), written);
    }

    Journal journal;
    const JournalOpenResult reopened = journal.open(path);
    QCOMPARE(reopened.status, JournalOpenResult::Status::Opened);
    const QList<JournalRun> read = journal.runs();
    QCOMPARE(read, written);
    // Newest first puts n = 5 at index 0 and n = 4 at index 1. sampleRun sets the optional fields
    // only for odd n, so index 1 must come back unset, not as zero.
    QVERIFY(!read.at(1).comprehension && read.at(0).comprehension);
    QCOMPARE(read.front().endedAt.timeSpec(), Qt::UTC);
    QCOMPARE(journal.integrityCheck(), QStringLiteral("ok"));
    journal.close();

    RawDb raw(path);
    // WAL mode is stored in the database file itself, so a separate connection that never asked
    // for it still reports it.
    QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), Journal::kSchemaVersion);
    // Two runs per title share one text row.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM texts")).toInt(), 4);
}

// Ids are collected in recording order, so ids[i] belongs to hours[i] and each expected list can
// be worked out from the hours.
void JournalTest::periodBoundsAndOrder()
{
    QTemporaryDir dir;
    Journal journal;
    QVERIFY(journal.open(dir.filePath(QStringLiteral("Journal.sqlite"))).isOpen());
    // Recorded out of order, two at the same moment.
    const QList<int> hours{5, 1, 3, 3, 0};
    QList<qint64> ids;
    for (int i = 0; i < hours.size(); ++i)
        ids.append(journal.recordRun(sampleRun(i, kDay.addSecs(3600 * hours[i]))));
    auto idsOf = [](const QList<JournalRun>& runs) {
        QList<qint64> result;
        for (const JournalRun& run : runs)
            result.append(run.id);
        return result;
    };
    // By hour the order is 5, 3, 3, 1, 0. Of the two runs at hour 3 the one recorded later,
    // ids[3], comes first, which fixes the order of equal times.
    QCOMPARE(idsOf(journal.runs()), (QList<qint64>{ids[0], ids[3], ids[2], ids[1], ids[4]}));
    // From inclusive, to exclusive; either side may be open.
    QCOMPARE(idsOf(journal.runs(kDay.addSecs(3600), kDay.addSecs(5 * 3600))),
             (QList<qint64>{ids[3], ids[2], ids[1]}));
    // Both runs at exactly hour 3 are kept because the lower bound is inclusive.
    QCOMPARE(idsOf(journal.runs(kDay.addSecs(3 * 3600), {})), (QList<qint64>{ids[0], ids[3], ids[2]}));
    // The run at exactly hour 1 falls on the exclusive upper bound, which leaves only the one at
    // hour 0.
    QCOMPARE(idsOf(journal.runs({}, kDay.addSecs(3600))), QList<qint64>{ids[4]});
}

// Sends each title through every text value this test can reach: run title, fingerprint and recent
// text. It then reopens the file and checks that only the length limit changed the titles.
void JournalTest::hostileTitlesAreText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    const QStringList titles = hostileTitles();
    {
        Journal journal;
        QVERIFY(journal.open(path).isOpen());
        for (int i = 0; i < titles.size(); ++i) {
            // One second apart, so that newest first is exactly the reverse of the list order.
            JournalRun run = sampleRun(i, kDay.addSecs(i));
            run.title = titles[i];
            // The fingerprint is bound to the same raw text, uncapped, and differs for each title,
            // so no two of these runs share one.
            run.fingerprint = titles[i];
            QVERIFY2(journal.recordRun(run) > 0, qPrintable(journal.lastError()));
            QVERIFY(journal.noteTextLoaded(QStringLiteral("/books/%1").arg(i), titles[i],
                                           kDay.addSecs(i)));
        }
    }
    Journal journal;
    QVERIFY(journal.open(path).isOpen());
    const QList<JournalRun> runs = journal.runs();
    QCOMPARE(runs.size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        // Runs come newest first, so with nine titles the run for titles[0] is at index 8 and the
        // one for titles[8] at index 0.
        const QString& title = runs.at(titles.size() - 1 - i).title;
        QCOMPARE(title, Journal::cappedTitle(titles[i]));
        QVERIFY(title.size() <= Journal::kTitleLimit);
        QCOMPARE(titles[i].left(title.size()), title);
    }
    // The emoji's first half sits at index kTitleLimit - 1 and its second half at kTitleLimit. A
    // plain cut at the limit would leave half a character, so the title ends one unit earlier.
    QCOMPARE(Journal::cappedTitle(titles[1]).size(), Journal::kTitleLimit - 1);
    // The oldest run holds the 7200-unit title, which has no pair at the cut and so fills the
    // limit exactly.
    QCOMPARE(runs.back().title.size(), Journal::kTitleLimit);
    const QList<RecentText> recent = journal.recentTexts();
    // Nine paths stay below the ten that the recent list keeps, so none has dropped out here.
    QCOMPARE(recent.size(), titles.size());
    QCOMPARE(recent.front().title, Journal::cappedTitle(titles.back()));
    QCOMPARE(journal.integrityCheck(), QStringLiteral("ok"));
}

// Follows text rows through the deletion of their runs: two runs share one text, a third has its
// own.
void JournalTest::deletingRuns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    Journal journal;
    QVERIFY(journal.open(path).isOpen());
    // Both runs made with n = 0 get the same title and fingerprint and so the same text row; n = 1
    // gives another.
    JournalRun shared = sampleRun(0, kDay);
    const qint64 first = journal.recordRun(shared);
    const qint64 second = journal.recordRun(sampleRun(0, kDay.addSecs(60)));
    const qint64 other = journal.recordRun(sampleRun(1, kDay.addSecs(120)));

    QVERIFY(journal.deleteRun(first));
    QVERIFY(journal.deleteRun(first)); // already gone: nothing to do
    // An id that was never handed out counts as success too, so deleteRun reports failure only for
    // something other than a missing row.
    QVERIFY(journal.deleteRun(987654));
    QCOMPARE(journal.runCount(), 2);
    QVERIFY(journal.deleteRun(other));
    const QList<JournalRun> left = journal.runs();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.front().id, second);
    // The first run is gone, yet its title must still be readable through the second, which would
    // fail if deleting a run always took its text along.
    QCOMPARE(left.front().title, shared.title);

    // The text of a deleted run goes when its last run goes.
    RawDb raw(path);
    // Read on a second connection while the journal is still open, so the clean-up must already be
    // committed.
    QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM texts")).toInt(), 1);
}

void JournalTest::schulteRounds()
{
    QTemporaryDir dir;
    Journal journal;
    QVERIFY(journal.open(dir.filePath(QStringLiteral("Journal.sqlite"))).isOpen());
    QList<SchulteRound> written;
    for (int grid = 3; grid <= 7; ++grid) {
        // The id starts at 0 and is filled in after recording. Adding 13 keeps the duration off a
        // whole thousand, so a value rounded to seconds would not compare equal.
        SchulteRound round{0, kDay.addSecs(grid * 60), grid,
                           grid % 2 ? SchulteSymbols::Letters : SchulteSymbols::Digits,
                           qint64(grid) * 7000 + 13, grid - 3};
        round.id = journal.recordSchulte(round);
        QVERIFY2(round.id > 0, qPrintable(journal.lastError()));
        written.prepend(round);
    }
    // The sizes just outside each end of the range. A refusal returns 0 and leaves a message that
    // names the range, and the comparison of the whole list below shows that nothing was stored.
    for (int grid : {2, 8}) {
        QCOMPARE(journal.recordSchulte({0, kDay, grid, SchulteSymbols::Digits, 1000, 0}), 0);
        QVERIFY(journal.lastError().contains(QStringLiteral("от 3 до 7")));
    }
    QCOMPARE(journal.schulteRounds(), written);
    // Newest first the grids are 7, 6, 5, 4, 3. The period from minute 4 up to but not including
    // minute 6 holds grids 5 and 4, which is mid(2, 2).
    QCOMPARE(journal.schulteRounds(kDay.addSecs(4 * 60), kDay.addSecs(6 * 60)),
             written.mid(2, 2));
    QVERIFY(journal.deleteSchulte(written.front().id));
    QCOMPARE(journal.schulteRounds(), written.mid(1));
    // Schulte rounds are not counted as reading runs.
    QCOMPARE(journal.runCount(), 0);
}

// Fills the recent list past its limit, then moves entries by stopping and reloading, with
// increasing times so that the expected order follows from the seconds alone.
void JournalTest::recentTexts()
{
    QTemporaryDir dir;
    Journal journal;
    QVERIFY(journal.open(dir.filePath(QStringLiteral("Journal.sqlite"))).isOpen());
    auto pathOf = [](int n) { return QStringLiteral("/home/ученик/книги/%1.fb2").arg(n); };
    for (int n = 0; n < 12; ++n)
        QVERIFY(journal.noteTextLoaded(pathOf(n), QStringLiteral("Книга %1").arg(n),
                                       kDay.addSecs(n)));
    QList<RecentText> recent = journal.recentTexts();
    // Twelve texts were noted and ten remain, numbers 11 down to 2; texts 0 and 1, the oldest,
    // have dropped out.
    QCOMPARE(recent.size(), 10);
    QCOMPARE(recent.front().path, pathOf(11));
    QCOMPARE(recent.back().path, pathOf(2));
    QCOMPARE(recent.front().percent, 0);

    // Stopping keeps the place and brings the text first; loading it again keeps the place.
    QVERIFY(journal.noteReadingStopped(pathOf(4), 37, kDay.addSecs(100)));
    // Succeeds without adding the text back: the final loop checks that its path is still absent,
    // even though its time would have put it near the top.
    QVERIFY(journal.noteReadingStopped(pathOf(1), 50, kDay.addSecs(101))); // not in the list
    // A percentage over 100 is accepted and stored as 100, as checked below.
    QVERIFY(journal.noteReadingStopped(pathOf(9), 250, kDay.addSecs(102)));
    QVERIFY(journal.noteTextLoaded(pathOf(4), QStringLiteral("Переименована"), kDay.addSecs(103)));
    recent = journal.recentTexts();
    QCOMPARE(recent.size(), 10);
    // Text 4 carries the new title and the latest time, while 37 is left from the stop, because
    // loading does not reset the place. Text 9 follows with second 102, then text 11, untouched
    // since second 11.
    QCOMPARE(recent.at(0), (RecentText{pathOf(4), QStringLiteral("Переименована"), 37,
                                       kDay.addSecs(103)}));
    QCOMPARE(recent.at(1).path, pathOf(9));
    QCOMPARE(recent.at(1).percent, 100);
    QCOMPARE(recent.at(2).path, pathOf(11));
    for (const RecentText& text : recent)
        QVERIFY(text.path != pathOf(1));
}

// The kind chooses how the test below builds the file. The second column is a piece of the message
// the user must see, which separates a damaged file from a foreign one and from a newer schema.
void JournalTest::unreadableFileIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("random bytes") << "random" << "повреждён";
    QTest::newRow("another program's database") << "foreign" << "не был дневником";
    QTest::newRow("newer schema version") << "future" << "более новой версией";
    QTest::newRow("our tables missing") << "gutted" << "повреждён";
    QTest::newRow("cut short") << "truncated" << "повреждён";
}

// Builds one bad file per row, opens it in the default mode and checks three promises: the old
// bytes survive under another name, a new journal takes the old path, and later openings are
// quiet.
void JournalTest::unreadableFileIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(QString, messagePart);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    if (kind == QStringLiteral("random")) {
        QByteArray bytes(50000, '\0');
        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator rng(20);
        for (char& b : bytes)
            b = char(rng.bounded(256));
        QVERIFY(writeFile(path, bytes));
        // A -wal file beside the main one, to check that the pair is moved together.
        QVERIFY(writeFile(path + QStringLiteral("-wal"), bytes.left(3000)));
    } else if (kind == QStringLiteral("foreign")) {
        RawDb raw(path);
        // A sound SQLite file with a plausible version number but none of the journal's tables, so
        // the version alone cannot make it pass as a journal.
        QCOMPARE(raw.exec({QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"),
                           QStringLiteral("INSERT INTO notes (body) VALUES ('чужое')"),
                           QStringLiteral("PRAGMA user_version = 1")}),
                 QString());
    } else {
        {
            // The other kinds start from a real journal. The inner block closes it before the file
            // is altered.
            Journal journal;
            QVERIFY(journal.open(path).isOpen());
            for (int n = 0; n < 200; ++n)
                QVERIFY(journal.recordRun(sampleRun(n, kDay.addSecs(n))) > 0);
        }
        if (kind == QStringLiteral("future")) {
            RawDb raw(path);
            // Above kSchemaVersion, while the tables themselves remain intact.
            QCOMPARE(raw.exec({QStringLiteral("PRAGMA user_version = 7")}), QString());
        } else if (kind == QStringLiteral("gutted")) {
            RawDb raw(path);
            QCOMPARE(raw.exec({QStringLiteral("DROP TABLE runs")}), QString());
        } else {
            QByteArray bytes = readAll(path);
            // Makes sure that the half left over is still more than 4096 bytes, so the file keeps
            // its SQLite header and is cut within its data.
            QVERIFY(bytes.size() > 8192);
            QVERIFY(writeFile(path, bytes.left(bytes.size() / 2)));
        }
    }
    // Taken before the journal opens, since opening moves the file away and puts a new one at the
    // same path.
    const QStringList before = folderEntries(dir.path());
    const QByteArray bytes = readAll(path);
    const QByteArray walBytes = readAll(path + QStringLiteral("-wal"));

    Journal journal;
    const JournalOpenResult opened = journal.open(path);
    QCOMPARE(opened.status, JournalOpenResult::Status::SetAside);
    QVERIFY2(opened.message.contains(messagePart), qPrintable(opened.message));
    const QString asideName = QFileInfo(opened.asidePath).fileName();
    QVERIFY2(asideName.startsWith(QStringLiteral("Journal.sqlite.damaged-20")),
             qPrintable(asideName));
    QVERIFY(opened.message.contains(asideName));
    // Kept whole, never deleted; its -wal goes with it.
    QCOMPARE(readAll(opened.asidePath), bytes);
    // Skipped where no -wal existed, because readAll returns nothing for a missing file.
    if (!walBytes.isEmpty())
        QCOMPARE(readAll(opened.asidePath + QStringLiteral("-wal")), walBytes);

    // The new journal works, and the next opening has nothing to say.
    QVERIFY(journal.recordRun(sampleRun(1, kDay)) > 0);
    QCOMPARE(journal.runs().size(), 1);
    journal.close();
    const JournalOpenResult again = journal.open(path);
    QCOMPARE(again.status, JournalOpenResult::Status::Opened);
    QVERIFY(again.message.isEmpty());
    QCOMPARE(journal.runCount(), 1);
    journal.close();
    QVERIFY(folderEntries(dir.path()).contains(asideName));
    // The old name is in use again by the new journal and the old file is still there, so there is
    // at least one entry more. With random bytes, two files become three: the new journal, the old
    // file and its -wal.
    QVERIFY(folderEntries(dir.path()).size() >= before.size() + 1);

    // A second damaged file in the same second gets a name of its own.
    QVERIFY(writeFile(path, QByteArray(5000, 'x')));
    const JournalOpenResult second = journal.open(path);
    QCOMPARE(second.status, JournalOpenResult::Status::SetAside);
    QVERIFY(second.asidePath != opened.asidePath);
    // The first file set aside must not be overwritten by the second.
    QCOMPARE(readAll(opened.asidePath), bytes);
}

// Only the default mode may move or create files. The other two must report a bad file and leave
// the folder exactly as it was.
void JournalTest::otherModesChangeNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    QVERIFY(writeFile(path, QByteArray(5000, 'x')));
    for (JournalOpenMode mode : {JournalOpenMode::Attach, JournalOpenMode::ReadOnly}) {
        Journal journal;
        const JournalOpenResult opened = journal.open(path, mode);
        QCOMPARE(opened.status, JournalOpenResult::Status::Failed);
        QVERIFY(!opened.message.isEmpty());
        // After a failed open the object can still be called: recording returns 0 and gives a
        // reason in lastError().
        QCOMPARE(journal.recordRun(sampleRun(0, kDay)), 0);
        QVERIFY(journal.lastError().startsWith(QStringLiteral("Чтение не записано")));
    }
    // An exact list, so a file set aside or a leftover -wal or -shm would fail here.
    QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("Journal.sqlite")});
    QCOMPARE(readAll(path), QByteArray(5000, 'x'));

    // Attached to a sound journal, a second connection reads and writes beside the first.
    QVERIFY(QFile::remove(path));
    Journal first;
    // The default mode comes first because it creates the file that the second connection then
    // attaches to.
    QVERIFY(first.open(path).isOpen());
    Journal second;
    QCOMPARE(second.open(path, JournalOpenMode::Attach).status,
             JournalOpenResult::Status::Opened);
    QVERIFY(first.recordRun(sampleRun(0, kDay)) > 0);
    // Each connection sees the run committed by the other without being reopened.
    QCOMPARE(second.runCount(), 1);
    QVERIFY(second.recordRun(sampleRun(1, kDay)) > 0);
    QCOMPARE(first.runCount(), 2);
}

// Calls migrateJournal directly with an invented extra step after the real ones, so an upgrade to
// version 2 can be tested while the real schema stands at 1.
void JournalTest::migrationUpgradesInOneTransaction()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    {
        Journal journal;
        QVERIFY(journal.open(path).isOpen());
        for (int n = 0; n < 3; ++n)
            QVERIFY(journal.recordRun(sampleRun(n, kDay.addSecs(n))) > 0);
    }
    // Counts the columns of runs, which shows whether an ALTER TABLE took effect or was rolled
    // back.
    auto columns = [](RawDb& raw) {
        return raw.value(QStringLiteral("SELECT count(*) FROM pragma_table_info('runs')")).toInt();
    };
    const QList<QStringList> real = journalMigrations();
    // One list of statements per version, so the number of lists must equal the schema version. A
    // new step needs the constant raised with it.
    QCOMPARE(real.size(), Journal::kSchemaVersion);

    // A step that fails part-way leaves the file as it was.
    {
        RawDb raw(path);
        const int before = columns(raw);
        QList<QStringList> steps = real;
        // The first statement is valid and the second names a table that does not exist, so the
        // failure comes after the column was added. An unchanged column count then proves the
        // rollback.
        steps.append({QStringLiteral("ALTER TABLE runs ADD COLUMN rating INTEGER"),
                      QStringLiteral("UPDATE nowhere SET x = 1")});
        QSqlError error;
        QVERIFY(!migrateJournal(raw.db(), steps, &error));
        QVERIFY(error.isValid());
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
        QCOMPARE(columns(raw), before);
    }
    // Version 1 to 2 in place; the runs stay.
    {
        RawDb raw(path);
        const int before = columns(raw);
        QList<QStringList> steps = real;
        // Filling the new column from an existing one shows that the step's statements run in
        // order and reach the old rows; all three runs must get a rating.
        steps.append({QStringLiteral("ALTER TABLE runs ADD COLUMN rating INTEGER"),
                      QStringLiteral("UPDATE runs SET rating = chars % 7")});
        QSqlError error;
        QVERIFY2(migrateJournal(raw.db(), steps, &error), qPrintable(error.text()));
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
        QCOMPARE(columns(raw), before + 1);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM runs WHERE rating IS NOT NULL"))
                     .toInt(),
                 3);
        // Already there: nothing to do.
        QVERIFY(migrateJournal(raw.db(), steps, &error));
    }
    // From nothing, the real steps make the present schema.
    {
        // The file does not exist yet; SQLite creates it when the migration first writes.
        const QString fresh = dir.filePath(QStringLiteral("fresh.sqlite"));
        RawDb raw(fresh);
        QSqlError error;
        QVERIFY(migrateJournal(raw.db(), real, &error));
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), Journal::kSchemaVersion);
    }
    Journal journal;
    // Opened, not Created, because the migrated file already holds the schema that Journal
    // expects.
    QCOMPARE(journal.open(dir.filePath(QStringLiteral("fresh.sqlite"))).status,
             JournalOpenResult::Status::Opened);
    QVERIFY(journal.recordRun(sampleRun(0, kDay)) > 0);
}

// Writes hostile titles, exports them and parses the result with a separate reader, so quoting is
// judged by whether the fields come back unchanged.
void JournalTest::exportWritesEveryRun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    const QStringList titles = hostileTitles();
    QList<JournalRun> written;
    {
        Journal journal;
        QVERIFY(journal.open(path).isOpen());
        for (int i = 0; i < titles.size(); ++i) {
            JournalRun run = sampleRun(i, kDay.addDays(i));
            run.title = titles[i];
            run.id = journal.recordRun(run);
            // Capped only after recording, so the journal gets the raw title and the expected run
            // holds what it should have stored.
            run.title = Journal::cappedTitle(run.title);
            // Appended, unlike in the other tests, because the export lists the oldest run first.
            written.append(run);
        }
    }
    const QString csvPath = dir.filePath(QStringLiteral("журнал.csv"));
    QString error;
    QVERIFY2(exportJournalCsv(path, csvPath, &error), qPrintable(error));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(readAll(csvPath)));
    QCOMPARE(rows.size(), written.size() + 1);
    QCOMPARE(rows.front().size(), 21);
    QCOMPARE(rows.front().mid(0, 4), (QStringList{QStringLiteral("id"), QStringLiteral("ended_at"),
                                                  QStringLiteral("kind"), QStringLiteral("title")}));
    for (int i = 0; i < written.size(); ++i) {
        const QStringList& row = rows.at(i + 1);
        const JournalRun& run = written.at(i);
        // A comma, quote or line break that escaped its quoting would change the number of fields
        // in the row.
        QCOMPARE(row.size(), 21);
        QCOMPARE(row.at(0).toLongLong(), run.id);
        QCOMPARE(QDateTime::fromString(row.at(1), Qt::ISODate), run.endedAt);
        QCOMPARE(row.at(3), run.title);
        QCOMPARE(row.at(10).toInt(), run.speed().charsPerMinute);
        QCOMPARE(row.at(11).toInt(), run.speed().wordsPerMinute);
        // An unset value is an empty field, which keeps it apart from a real 0: the run with n = 1
        // gives "1", the one with n = 0 gives nothing.
        QCOMPARE(row.at(17), run.comprehension ? QString::number(*run.comprehension) : QString());
    }
    // The export read the journal without changing it.
    QCOMPARE(folderEntries(dir.path()),
             (QStringList{QStringLiteral("Journal.sqlite"), QStringLiteral("журнал.csv")}));
}

// Uses one CSV path for the first two cases, so the file from the successful export shows whether
// the failed one touched it.
void JournalTest::exportFailures()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Journal.sqlite"));
    const QString csvPath = dir.filePath(QStringLiteral("out.csv"));
    QString error;

    // No journal yet: the header alone.
    QVERIFY(exportJournalCsv(path, csvPath, &error));
    QCOMPARE(parseCsv(QString::fromUtf8(readAll(csvPath))).size(), 1);

    // A damaged journal is reported and left where it is; the earlier export stays.
    QVERIFY(writeFile(path, QByteArray(5000, 'x')));
    QVERIFY(!exportJournalCsv(path, csvPath, &error));
    QVERIFY2(error.contains(QStringLiteral("Дневник тренировок недоступен")), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray(5000, 'x'));
    // Still one row, the header written by the first export.
    QCOMPARE(parseCsv(QString::fromUtf8(readAll(csvPath))).size(), 1);

    // A folder that is not there: no file, a reason.
    QVERIFY(QFile::remove(path));
    // Cleared so that the check below cannot pass on the text left by the previous failure. The
    // damaged journal was removed just above, leaving the destination as the only thing wrong.
    error.clear();
    QVERIFY(!exportJournalCsv(path, dir.filePath(QStringLiteral("missing/out.csv")), &error));
    QVERIFY(error.contains(QStringLiteral("out.csv")));
    // The export does not create the destination folder either.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// Supplies a main() with a QCoreApplication and no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(JournalTest)
#include "tst_journal.moc"

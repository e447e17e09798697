// Tests of ZipArchive: reading entries, unsafe names, caps against zip bombs, broken archives.
#include "formats/ZipArchive.h"
#include "support/BookFixtures.h"

#include <QTest>

using zl::ZipArchive;
using zl::test::makeZip;

// Builds zip archives in memory with makeZip, opens them with ZipArchive and reads entries back.
// Opening and reading are checked apart: an archive with an oversized entry still opens, and the
// refusal comes from read(). The limits are tested for one entry and for several read in turn from
// the same archive, where earlier reads count against later ones. Damaged input may be refused at
// either step, but the error text must say so.
class ZipArchiveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEntries();
    void unsafeNamesAreLeftOut();
    void caps_data();
    void caps();
    void capsOfAllEntriesTogether_data();
    void capsOfAllEntriesTogether();
    void broken_data();
    void broken();
};

void ZipArchiveTest::readsEntries()
{
    const QByteArray big(300000, 'x');
    const QByteArray bytes = makeZip({{QStringLiteral("a.txt"), "первый"},
                                      {QStringLiteral("Папка/Б.fb2"), big},
                                      {QStringLiteral("win\\path.txt"), "backslash"}});
    QString error;
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &error);
    QVERIFY2(archive, qPrintable(error));
    // The names keep the order of the archive, and the backslash comes back as a slash.
    QCOMPARE(archive->names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("Папка/Б.fb2"),
                                            QStringLiteral("win/path.txt")}));
    QCOMPARE(archive->read(QStringLiteral("a.txt"), &error), QByteArray("первый"));
    QCOMPARE(archive->read(QStringLiteral("Папка/Б.fb2"), &error), big);
    // Asks for the first 10 bytes only, out of 300000.
    QCOMPARE(archive->readHead(QStringLiteral("Папка/Б.fb2"), 10), QByteArray(10, 'x'));
    // The answer is the name as stored, which can then be passed to read().
    QCOMPARE(archive->findCaseInsensitive(QStringLiteral("A.TXT")), QStringLiteral("a.txt"));
    QVERIFY(!archive->read(QStringLiteral("missing"), &error));
    QVERIFY(error.contains(QStringLiteral("missing")));
}

void ZipArchiveTest::unsafeNamesAreLeftOut()
{
    // The names climb out of the folder, start at the root or carry a drive letter. In the last
    // one ".." merely begins a longer name, so it must stay.
    const QByteArray bytes = makeZip({{QStringLiteral("../../etc/evil.fb2"), "x"},
                                      {QStringLiteral("/abs.fb2"), "x"},
                                      {QStringLiteral("a/../../b.fb2"), "x"},
                                      {QStringLiteral("C:/win.fb2"), "x"},
                                      {QStringLiteral("ok/..name.fb2"), "ok"}});
    QString error;
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &error);
    // Bad names are skipped and do not make the whole archive fail.
    QVERIFY2(archive, qPrintable(error));
    QCOMPARE(archive->names(), QStringList{QStringLiteral("ok/..name.fb2")});
}

void ZipArchiveTest::caps_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("entryBytes");
    QTest::addColumn<qint64>("ratioFreeBytes");
    QTest::addColumn<bool>("readable");

    const QByteArray zeros(8 * 1024 * 1024, '\0');
    // 8 MB of zeros pack to very little and exceed the 4 MB that are free of the ratio check. The
    // 64 MB entry cap is out of reach, so only the ratio can refuse them.
    QTest::newRow("highly packed over the free size")
        << zeros << qint64(64 << 20) << qint64(4 << 20) << false;
    QTest::newRow("highly packed under the free size")
        << zeros << qint64(64 << 20) << qint64(16 << 20) << true;
    // 2 MB is under the free size, so here the 1 MB entry cap must be what refuses it.
    QTest::newRow("over the entry cap")
        << QByteArray(2 << 20, 'a') << qint64(1 << 20) << qint64(16 << 20) << false;
}

void ZipArchiveTest::caps()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, entryBytes);
    QFETCH(qint64, ratioFreeBytes);
    QFETCH(bool, readable);

    // Limits that are not set here keep their defaults.
    zl::ZipLimits limits;
    limits.entryBytes = entryBytes;
    limits.ratioFreeBytes = ratioFreeBytes;
    QString error;
    std::unique_ptr<ZipArchive> archive =
        ZipArchive::open(makeZip({{QStringLiteral("bomb.fb2"), content}}), &error, limits);
    QVERIFY2(archive, qPrintable(error));
    const std::optional<QByteArray> read = archive->read(QStringLiteral("bomb.fb2"), &error);
    QCOMPARE(read.has_value(), readable);
    if (readable)
        QCOMPARE(read->size(), content.size());
    else
        QVERIFY2(error.contains(QStringLiteral("zip-бомбу")), qPrintable(error));
}

void ZipArchiveTest::capsOfAllEntriesTogether_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("store");
    QTest::addColumn<qint64>("totalBytes");
    QTest::addColumn<int>("readable");

    // Eight entries of 1 MB each, read in turn; `readable` of them come out before the refusal.
    QByteArray text(1 << 20, Qt::Uninitialized);
    // A fixed seed gives the same text on every run.
    quint32 seed = 1;
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, as the low bits of such a generator repeat quickly. The first step
        // gives 16838, and 16838 % 26 is 16, the letter "q".
        c = char('a' + (seed >> 16) % 26);
    }
    const qint64 noTotal = 512LL << 20;
    // The free size is shared: four entries of 1 MB pass and the fifth is refused, though each
    // alone would be readable.
    QTest::newRow("highly packed, under the free size each, over it together")
        << QByteArray(1 << 20, '\0') << false << noTotal << 4;
    QTest::newRow("ordinary packing") << text << false << noTotal << 8;
    // The total is 2.5 MB, so two entries fit and a third would make 3 MB. Division binds tighter
    // than <<, so the last 2 is the `readable` column and not a shift.
    QTest::newRow("stored, over the total") << text << true << qint64(5 << 20) / 2 << 2;
}

void ZipArchiveTest::capsOfAllEntriesTogether()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, store);
    QFETCH(qint64, totalBytes);
    QFETCH(int, readable);

    zl::test::ZipEntries entries;
    for (int i = 0; i < 8; ++i)
        entries.append({QStringLiteral("c%1.xhtml").arg(i), content});
    zl::ZipLimits limits;
    limits.totalBytes = totalBytes;
    QString error;
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(makeZip(entries, store), &error, limits);
    QVERIFY2(archive, qPrintable(error));
    int read = 0;
    // Stops at the first refusal or after the last entry, so the count is also the index of the
    // refused one.
    while (read < entries.size() && archive->read(entries[read].first, &error))
        ++read;
    QCOMPARE(read, readable);
    if (read < entries.size())
        QVERIFY2(error.contains(QStringLiteral("zip-бомбу")), qPrintable(error));
}

void ZipArchiveTest::broken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = makeZip({{QStringLiteral("book.fb2"), QByteArray(100000, 'q')}});
    // The directory of a zip is at its end, so this cut removes it.
    QTest::newRow("cut in half") << good.first(good.size() / 2);
    QTest::newRow("not a zip") << QByteArray("PK\x03\x04 but nothing more");
    QTest::newRow("empty") << QByteArray();
    QByteArray corrupt = good;
    // XOR with a value other than zero changes every byte it touches, whatever was there. The
    // archive must be at least 200 bytes long for these indexes.
    for (qsizetype i = 60; i < 200; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    QTest::newRow("corrupt data") << corrupt;
}

void ZipArchiveTest::broken()
{
    QFETCH(QByteArray, bytes);
    QString error;
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &error);
    if (archive) {
        // The directory may survive; reading the damaged entry must fail.
        QVERIFY(!archive->read(QStringLiteral("book.fb2"), &error));
    }
    // Whichever step failed, open() or read(), has left its message in the same string.
    QVERIFY2(error.contains(QStringLiteral("повреждён")), qPrintable(error));
}

QTEST_GUILESS_MAIN(ZipArchiveTest)
#include "tst_ziparchive.moc"

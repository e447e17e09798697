// Tests of the conversion between the settings file's font records and the windows' fonts.
#include "ui/widgets/FontRecords.h"
#include "ui/widgets/Fonts.h"

#include <QTest>

#include <climits>

using namespace zl;

namespace {

// Font records built here go through fontChoice, which gives a QFont with a colour, and in two of
// the tests through fontRecord, which turns such a choice back into a record. Each test is paired
// with a _data function of the same name: Qt Test runs that first, then calls the test once per
// row, and QFETCH picks up the row's columns by name.
TFontRec record(const QString& name, qint32 size, qint32 height, quint8 pitch, quint8 style)
{
    TFontRec rec;
    rec.setCharset(204);
    rec.setColor(0x0000FFFF);
    rec.setName(name);
    rec.setSize(size);
    rec.setHeight(height);
    rec.setPitch(pitch);
    rec.setStyle(style);
    return rec;
}

} // namespace

class TestFontRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedSizeGivesPixels_data();
    void storedSizeGivesPixels();
    void recordSurvivesTheRoundTrip_data();
    void recordSurvivesTheRoundTrip();
    void foundryIsNotStored_data();
    void foundryIsNotStored();
};

void TestFontRecords::storedSizeGivesPixels_data()
{
    QTest::addColumn<qint32>("size");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("pixels");

    // Size and height agree here: 48 * 4 / 3 = 64, the same as the height without its sign.
    QTest::newRow("defaults") << 48 << -64 << 64;
    QTest::newRow("no size: the height") << 0 << -20 << 20;
    QTest::newRow("no size, positive height") << 0 << 30 << 30;
    // With neither number given the result is the lower limit, since a QFont does not accept a
    // pixel size of 0.
    QTest::newRow("nothing") << 0 << 0 << 1;
    // The size takes precedence over the height: the result is the upper limit, not 64. Scaling
    // INT_MAX by 4 / 3 does not fit in 32 bits.
    QTest::newRow("largest size") << INT_MAX << -64 << 1000;
    QTest::newRow("smallest size: the height") << INT_MIN << -64 << 64;
    // The magnitude of INT_MIN is one more than INT_MAX, so it cannot be negated as a qint32; the
    // expected result is still the upper limit.
    QTest::newRow("no size, smallest height") << 0 << INT_MIN << 1000;
    QTest::newRow("no size, largest height") << 0 << INT_MAX << 1000;
}

// Any stored numbers give a usable font: 1 to 1000 pixels.
void TestFontRecords::storedSizeGivesPixels()
{
    QFETCH(qint32, size);
    QFETCH(qint32, height);
    QFETCH(int, pixels);

    const FontChoice choice =
        fontChoice(record(QStringLiteral("DejaVu Serif"), size, height, 0, 0));
    // pixelSize() returns -1 for a font whose size was set in points, so this also requires the
    // choice to be set in pixels.
    QCOMPARE(choice.font.pixelSize(), pixels);
}

void TestFontRecords::recordSurvivesTheRoundTrip_data()
{
    QTest::addColumn<TFontRec>("stored");

    const QString bookman = QStringLiteral("Bookman Old Style");
    // In these rows each height is minus 4 / 3 of its size: 48 goes with -64, and 12 with -16.
    // Keep new rows consistent in the same way, because both fields are compared after the round
    // trip.
    QTest::newRow("default panel font") << record(bookman, 48, -64, 0, 0);
    QTest::newRow("variable pitch") << record(bookman, 48, -64, TFontRec::VariablePitch, 0);
    QTest::newRow("fixed pitch") << record(QStringLiteral("Courier New"), 12, -16,
                                           TFontRec::FixedPitch, 0);
    // All four style bits are set together, so losing any one of them makes the Style comparison
    // fail.
    QTest::newRow("every style, variable pitch")
        << record(QStringLiteral("MS Sans Serif"), 12, -16, TFontRec::VariablePitch,
                  TFontRec::Bold | TFontRec::Italic | TFontRec::Underline | TFontRec::StrikeOut);
}

// What start-up reads is what the exit writes, field by field.
void TestFontRecords::recordSurvivesTheRoundTrip()
{
    QFETCH(TFontRec, stored);

    const TFontRec written = fontRecord(fontChoice(stored));
    QCOMPARE(written.Charset(), stored.Charset());
    QCOMPARE(written.Color(), stored.Color());
    QCOMPARE(written.Height(), stored.Height());
    QCOMPARE(written.Name(), stored.Name());
    QCOMPARE(written.Pitch(), stored.Pitch());
    QCOMPARE(written.Size(), stored.Size());
    QCOMPARE(written.Style(), stored.Style());
}

void TestFontRecords::foundryIsNotStored_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("stored");

    QTest::newRow("with foundry") << QStringLiteral("URW Bookman [urw]")
                                  << QStringLiteral("URW Bookman");
    QTest::newRow("without") << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    // Just the last bracketed part goes, together with the space before it; "[x]" in the middle
    // belongs to the name.
    QTest::newRow("brackets inside the name")
        << QStringLiteral("Face [x] Two [UKWN]") << QStringLiteral("Face [x] Two");
    // Removing the brackets here would leave an empty family name, so the text is kept whole.
    QTest::newRow("nothing but brackets") << QStringLiteral("[x]") << QStringLiteral("[x]");
}

void TestFontRecords::foundryIsNotStored()
{
    QFETCH(QString, family);
    QFETCH(QString, stored);

    QCOMPARE(familyWithoutFoundry(family), stored);
    QFont font;
    font.setFamily(family);
    font.setPixelSize(20);
    // The same expectation through the whole conversion: the record must hold the shortened name
    // even though the font carries the full one.
    QCOMPARE(fontRecord({font, Qt::black}).Name(), stored);
}

QTEST_MAIN(TestFontRecords)
#include "tst_fontrecords.moc"

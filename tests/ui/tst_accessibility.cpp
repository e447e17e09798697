// Tests of what assistive tools see of the main window: names that stay while captions change,
// and the spinners' values.
#include "support/TestWindows.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TTimer.h"
#include "ui/widgets/TUpDown.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

using namespace zl;
using zl::test::TestWindows;

namespace {

// Reads the main window through the QAccessible interfaces that screen readers use, asking Qt for
// them directly so that no assistive tool has to run. Panels have to keep a fixed name while their
// changing caption is reported as description and value. Spinners have to report their range and
// position, and a value set through the interface has to reach the edit and the window as well.
// The interfaces stay owned by Qt's cache, so the tests do not delete them.
QAccessibleInterface* accessibleOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelNamesStayWhileCaptionsChange_data();
    void panelNamesStayWhileCaptionsChange();
    void workTimeTicksUnderItsName();
    void spinnersTellTheirValue_data();
    void spinnersTellTheirValue();
};

void TestAccessibility::panelNamesStayWhileCaptionsChange_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // one the panel may show; empty: it keeps its own
    // clang-format off
    QTest::newRow("reading panel") << "MainPanel" << "Панель чтения" << "";
    QTest::newRow("percentage") << "Panel7" << "Прочитано%" << "";
    QTest::newRow("delay") << "Panel8" << "Задержка" << "";
    QTest::newRow("length") << "Panel9" << "Длина" << "";
    QTest::newRow("lines") << "Panel10" << "Строки" << "";
    QTest::newRow("status strip") << "PnTimeAndSpeed" << "Время и скорость" << "";
    QTest::newRow("speed in signs") << "PnSigns" << "Скорость чтения в знаках в минуту" << "";
    QTest::newRow("signs per minute")
        << "PnSigns1" << "Скорость чтения в знаках в минуту" << "3600";
    QTest::newRow("speed in words") << "PnWords" << "Скорость чтения в словах в минуту" << "";
    QTest::newRow("words per minute")
        << "PnWords1" << "Скорость чтения в словах в минуту" << "600";
    QTest::newRow("work time") << "PnWork" << "Время работы программы" << "1:02:03";
    QTest::newRow("reading time") << "PnReading" << "Время быстрого чтения" << "0:01:05";
    // clang-format on
}

void TestAccessibility::panelNamesStayWhileCaptionsChange()
{
    QFETCH(QString, panel);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TestWindows w;
    auto* p = w.form1().findChild<TPanel*>(panel);
    QVERIFY(p);
    QAccessibleInterface* a = accessibleOf(p);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), name);
    // Rows with an empty caption check the name alone.
    if (caption.isEmpty())
        return;
    // Padding must not reach the listener: a panel showing "  600  " still has to report "600" as
    // its description and value, the same as without the spaces.
    for (const QString& shown : {caption, QStringLiteral("  ") + caption + QStringLiteral("  ")}) {
        p->setCaption(shown);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(p->accessibleName(), name);
        QCOMPARE(a->text(QAccessible::Description), caption);
        QCOMPARE(a->text(QAccessible::Value), caption);
    }
}

void TestAccessibility::workTimeTicksUnderItsName()
{
    TestWindows w;
    TForm1& f = w.form1();
    f.MnShowTimeOfWork->trigger();
    QAccessibleInterface* a = accessibleOf(f.PnWork);
    QStringList shown;
    for (int second = 0; second < 3; ++second) {
        // The fake clock moves exactly one second before each direct call of the handler, so the
        // expected readings do not depend on how fast the machine is. The interface is fetched
        // once, before the loop, and has to follow the caption from then on.
        w.clock.advance(1000);
        f.Timer1Timer();
        shown << a->text(QAccessible::Value);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Время работы программы"));
    }
    QCOMPARE(shown, QStringList({QStringLiteral("0:00:01"), QStringLiteral("0:00:02"),
                                 QStringLiteral("0:00:03")}));
}

void TestAccessibility::spinnersTellTheirValue_data()
{
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // Where the spinner stands once the text is loaded and before anything is changed.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("chosen"); // a value set through the interface
    QTest::newRow("percentage") << "UpDown1"
                                << "Прочитано%" << 0 << 99 << 0 << 50;
    QTest::newRow("delay") << "UpDown2"
                           << "Задержка" << 50 << 9000 << 150 << 400;
    QTest::newRow("length") << "UpDown3"
                            << "Длина" << 1 << 50 << 10 << 7;
    QTest::newRow("lines") << "UpDown4"
                           << "Строки" << 1 << 9 << 1 << 3;
}

void TestAccessibility::spinnersTellTheirValue()
{
    QFETCH(QString, spinner);
    QFETCH(QString, name);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, position);
    QFETCH(int, chosen);
    TestWindows w;
    TForm1& f = w.form1();
    // With a hundred lines of nearly equal length, a percentage and a line number almost coincide,
    // which the check of the reading position further down relies on.
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("строка%1 слово").arg(i);
    f.RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
    auto* upDown = f.findChild<TUpDown*>(spinner);
    QVERIFY(upDown);
    // A spinner and its edit share their last digit: UpDown2 goes with Edit2.
    auto* edit = f.findChild<QLineEdit*>(QStringLiteral("Edit") + spinner.right(1));
    QAccessibleInterface* a = accessibleOf(upDown);
    QVERIFY(a);
    QAccessibleValueInterface* value = a->valueInterface();
    QVERIFY(value);
    QCOMPARE(a->role(), QAccessible::SpinBox);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(value->minimumValue().toInt(), min);
    QCOMPARE(value->maximumValue().toInt(), max);
    QCOMPARE(value->currentValue().toInt(), position);

    // Each row starts below its maximum, so a step up is possible. Its size is left open: the
    // interface only has to agree with wherever the spinner went.
    upDown->click(TUpDown::Button::Up);
    const int stepped = upDown->position();
    QVERIFY(stepped != position);
    QCOMPARE(value->currentValue().toInt(), stepped);
    QCOMPARE(a->text(QAccessible::Value), QString::number(stepped));

    // Set from outside, the value moves the spinner as the arrows would: its edit shows it and
    // the window takes it up.
    value->setCurrentValue(chosen);
    QCOMPARE(upDown->position(), chosen);
    QCOMPARE(edit->text(), QString::number(chosen));
    QCOMPARE(value->currentValue().toInt(), chosen);
    // The delay is used directly as the reading timer's interval in milliseconds, so choosing 400
    // gives 400.
    if (spinner == QLatin1String("UpDown2"))
        QCOMPARE(f.t1->interval(), chosen);
    if (spinner == QLatin1String("UpDown1")) { // the reading position moved there
        const int line = f.RichEdit1->textCursor().blockNumber();
        // Blocks count from 0, so 50 percent of a hundred lines lies around block 50. Blocks 41 to
        // 50 are accepted, as the position need not fall exactly on the line.
        QVERIFY2(line > 40 && line <= 50, qPrintable(QString::number(line)));
    }

    // A value past the end is clamped and not ignored: for the percentage, 99 + 1000 = 1099 has to
    // give 99, while ignoring it would leave the 50 set before.
    value->setCurrentValue(max + 1000);
    QCOMPARE(upDown->position(), max);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

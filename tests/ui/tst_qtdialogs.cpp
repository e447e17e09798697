// Tests of the real dialogs: the font dialog confirmed as offered or with another face, the
// yes/no question, and the titles the windows show.
#include "settings/TFontRec.h"
#include "support/TestWindows.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zl;
using zl::test::TestWindows;

namespace {

// Runs `whileOpen` on the modal dialog that `open` brings up, once it is up. A dialog that
// `whileOpen` leaves open (a failed check) is cancelled.
void withModal(const std::function<void()>& open, const std::function<void(QDialog&)>& whileOpen)
{
    // A failed QVERIFY inside the timer's lambda leaves only that lambda, so this flag carries the
    // result out to the check after open().
    bool seen = false;
    // Must be set up before open(), which blocks until the dialog closes. The timer fires in the
    // dialog's own event loop, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [&] {
        // The callback may close the dialog; QPointer turns null if the object is destroyed, so
        // the test below does not touch a dead one.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        whileOpen(*dialog);
        // Without this, a check that fails before the button is clicked would leave the dialog
        // open, and open() would never return.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    open();
    QVERIFY(seen);
}

// The dialog needs a QDialogButtonBox that has the wanted button: button() returns null for one
// that is not there, and only the box itself is checked.
void clickButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box);
    box->button(which)->click();
}

// The size is given in pixels, so it does not depend on the screen's resolution.
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fontConfirmedAsOfferedStaysTheSame_data();
    void fontConfirmedAsOfferedStaysTheSame();
    void fontChosenIsStoredWithoutFoundry();
    void questionAnswersYesOrNo_data();
    void questionAnswersYesOrNo();
    void titlesAreExact();
};

void TestQtDialogs::fontConfirmedAsOfferedStaysTheSame_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<quint8>("pitch");

    // The default face resolves to a family with several foundries and four styles, none of
    // them "Regular".
    QTest::newRow("default reading font")
        << pixelFont(QStringLiteral("Bookman Old Style"), 64) << quint8(TFontRec::DefaultPitch);
    QTest::newRow("default editor font, variable pitch")
        << pixelFont(QStringLiteral("MS Sans Serif"), 16) << quint8(TFontRec::VariablePitch);
    QTest::newRow("bold italic") << pixelFont(QStringLiteral("DejaVu Serif"), 30, true, true)
                                 << quint8(TFontRec::DefaultPitch);
}

// OK without touching anything keeps the font as it was asked for; the dialog shows the style
// the face really has.
void TestQtDialogs::fontConfirmedAsOfferedStaysTheSame()
{
    QFETCH(QFont, font);
    QFETCH(quint8, pitch);

    QtDialogs dialogs;
    // Colour and pitch travel along with the font, and both have to come back unchanged.
    const FontChoice initial{font, QColor(Qt::yellow), pitch};
    std::optional<FontChoice> chosen;
    withModal([&] { chosen = dialogs.chooseFont(nullptr, initial); },
              [&](QDialog& dialog) {
                  auto* fonts = dialog.findChild<QFontDialog*>();
                  QVERIFY(fonts);
                  // QFontInfo describes the font the system really matched, which can differ from
                  // the requested one when that face is not installed. The dialog is therefore
                  // compared with it and not with the request.
                  const QFontInfo real(font);
                  QCOMPARE(fonts->currentFont().italic(), real.italic());
                  QCOMPARE(fonts->currentFont().bold(), real.bold());
                  QCOMPARE(fonts->currentFont().styleName(), real.styleName());
                  clickButton(dialog, QDialogButtonBox::Ok);
              });
    QVERIFY(chosen);
    QCOMPARE(chosen->font, font);
    // The requested name has to survive even where another family was substituted for display.
    QCOMPARE(chosen->font.family(), font.family());
    QCOMPARE(chosen->color, QColor(Qt::yellow));
    QCOMPARE(chosen->pitch, pitch);
}

// A face the dialog lists as "Family [foundry]" comes back as the plain family.
void TestQtDialogs::fontChosenIsStoredWithoutFoundry()
{
    QString withFoundry;
    for (const QString& family : QFontDatabase::families()) {
        // Families with a fixed pitch are passed over, because the choice is expected to come back
        // with variable pitch.
        if (family.endsWith(QLatin1Char(']')) && !QFontDatabase::isFixedPitch(family)) {
            withFoundry = family;
            break;
        }
    }
    // Whether a family is listed with its foundry depends on the installed fonts, so their absence
    // skips the test and does not fail it.
    if (withFoundry.isEmpty())
        QSKIP("no font family here is listed with its foundry");

    QtDialogs dialogs;
    const FontChoice initial{pixelFont(QStringLiteral("DejaVu Sans"), 20), QColor(Qt::white),
                             TFontRec::VariablePitch};
    std::optional<FontChoice> chosen;
    withModal([&] { chosen = dialogs.chooseFont(nullptr, initial); },
              [&](QDialog& dialog) {
                  auto* fonts = dialog.findChild<QFontDialog*>();
                  QVERIFY(fonts);
                  QFont other(withFoundry);
                  other.setPointSize(20);
                  // Stands in for the user's pick: the dialog now holds the bracketed family name
                  // when OK is clicked.
                  fonts->setCurrentFont(other);
                  clickButton(dialog, QDialogButtonBox::Ok);
              });
    QVERIFY(chosen);
    QVERIFY2(!chosen->font.family().contains(QLatin1Char('[')), qPrintable(chosen->font.family()));
    // For a listed name such as "Name [Foundry]", the stored family has to be the part in front,
    // "Name".
    QVERIFY(withFoundry.startsWith(chosen->font.family()));
    QCOMPARE(chosen->pitch, quint8(TFontRec::VariablePitch));
}

void TestQtDialogs::questionAnswersYesOrNo_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer");

    QTest::newRow("Да") << QStringLiteral("Да") << true;
    QTest::newRow("Нет") << QStringLiteral("Нет") << false;
    // An empty caption means that no button is clicked and Escape is pressed, which has to count
    // as a no.
    QTest::newRow("Escape") << QString() << false;
}

void TestQtDialogs::questionAnswersYesOrNo()
{
    QFETCH(QString, button);
    QFETCH(bool, answer);

    QtDialogs dialogs;
    // Starts as the opposite of the expected answer, so the comparison fails if ask() never
    // delivers a result.
    bool answered = !answer;
    withModal([&] { answered = dialogs.ask(nullptr, QStringLiteral("Загрузить?")); },
              [&](QDialog& dialog) {
                  QCOMPARE(dialog.windowTitle(), QStringLiteral("Зорколист 2.1"));
                  QStringList captions;
                  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                      captions << b->text();
                  QVERIFY(captions.contains(QStringLiteral("Да")));
                  QVERIFY(captions.contains(QStringLiteral("Нет")));
                  if (button.isEmpty()) {
                      QTest::keyClick(&dialog, Qt::Key_Escape);
                      return;
                  }
                  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
                      if (b->text() == button)
                          b->click();
                  }
              });
    QCOMPARE(answered, answer);
}

// Qt appends an application display name to every window title: none is set, so each window
// shows its title as it should.
void TestQtDialogs::titlesAreExact()
{
    setUpApplication();
    // Qt returns the application name when no display name is set, so equality is how the unset
    // state shows.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    TestWindows w;
    QCOMPARE(w.form1().windowTitle(), QStringLiteral("Зорколист 2.1"));
    QCOMPARE(w.form2().windowTitle(), QStringLiteral("Зорколист 2.1"));
    QtDialogs dialogs;
    withModal([&] { dialogs.message(&w.form1(), QStringLiteral("Текст")); },
              [&](QDialog& dialog) {
                  QCOMPARE(dialog.windowTitle(), QStringLiteral("Зорколист 2.1"));
                  // Closes the message so that the blocking message() call can return.
                  dialog.accept();
              });
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"

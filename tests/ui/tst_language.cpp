// Tests of the interface language: the choice from the environment, the choice kept in
// "Trainer.ini", and every window and dialog walked for texts in the wrong language.
#include "support/TestWindows.h"
#include "ui/panels/StatusStrip.h"
#include "ui/panels/WideningDialog.h"
#include "ui/widgets/ApplicationSetup.h"
#include "ui/widgets/InterfaceLanguage.h"
#include "ui/widgets/LocalText.h"
#include "ui/widgets/QtDialogs.h"
#include "ui/widgets/TPanel.h"
#include "ui/windows/ExerciseMenu.h"
#include "ui/windows/JournalWindow.h"
#include "ui/windows/SchulteWindow.h"
#include "ui/windows/TForm3.h"
#include "ui/windows/TForm4.h"
#include "ui/windows/TrainingMenu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

using namespace zl;
using zl::test::TestWindows;

namespace {

// A language named in its own words in «Язык интерфейса»: the one text allowed in Russian.
const QString kRussianName = QStringLiteral("Русский");

// One letter of the block U+0400 to U+04FF is enough, so a single Russian word left in an English
// sentence is found.
bool hasCyrillic(const QString& text)
{
    // Static, so the pattern is compiled once and not again for each of the many texts.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

// Every text a person can see on `root` and its children: captions, titles, hints, status
// tips, accessible names, items and headers, each with where it was found. The editor's and
// the reading panel's text is the user's, not the program's, and is left out.
QStringList shownTexts(QWidget& root)
{
    QStringList out;
    // Writes each text as "Class objectName.property: text". The tests search for parts of this
    // form, such as "BtStart.text: Старт", and russianTexts relies on the ": " before the text, so
    // the format cannot change alone. Blank texts are dropped; the others keep their leading
    // spaces.
    auto add = [&out](const QObject* o, const char* what, const QString& text) {
        if (!text.trimmed().isEmpty())
            out << QStringLiteral("%1 %2.%3: %4")
                       .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(),
                            QLatin1String(what), text);
    };
    // findChildren returns only the descendants, so the root itself is put in front; otherwise its
    // window title would be missed.
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        add(w, "windowTitle", w->windowTitle());
        add(w, "toolTip", w->toolTip());
        add(w, "statusTip", w->statusTip());
        add(w, "whatsThis", w->whatsThis());
        add(w, "accessibleName", w->accessibleName());
        add(w, "accessibleDescription", w->accessibleDescription());
        // The checks from here on are separate and not else-if: each asks for one kind of widget
        // and adds the text that only this kind has. A new kind of widget with text of its own
        // needs a line here, or its text goes unseen.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, "text", b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, "text", l->text());
        if (auto* p = qobject_cast<TPanel*>(w))
            add(w, "caption", p->caption());
        if (auto* m = qobject_cast<QMenu*>(w))
            add(w, "title", m->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(w, "placeholderText", e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Every item is read, not just the current one, so no choice in a closed list is
            // missed.
            for (int i = 0; i < c->count(); ++i)
                add(w, "item", c->itemText(i));
        }
        // Only the column headers are taken, as cells hold data. A view may have no model yet,
        // hence the second condition.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            for (int column = 0; column < v->model()->columnCount(); ++column)
                add(w, "header", v->model()->headerData(column, Qt::Horizontal).toString());
        }
    }
    // Actions are not widgets, so the search above does not return them.
    for (QAction* a : root.findChildren<QAction*>()) {
        if (a->isSeparator())
            continue;
        add(a, "text", a->text());
        add(a, "toolTip", a->toolTip());
        add(a, "statusTip", a->statusTip());
    }
    return out;
}

QStringList russianTexts(const QStringList& shown)
{
    QStringList out;
    for (const QString& text : shown) {
        // Drops an entry only when the whole text is the language's own name: "…text: Русский" is
        // let through, while a longer sentence that merely contains the word is still reported.
        if (hasCyrillic(text) && !text.endsWith(QStringLiteral(": ") + kRussianName))
            out << text;
    }
    return out;
}

// Calls `open`, which should show a modal dialog, and runs `whileOpen` on it; the dialog is
// then closed. False when no dialog came up.
bool withModal(const std::function<void()>& open, const std::function<void(QDialog&)>& whileOpen)
{
    bool seen = false;
    // The dialog runs an event loop of its own inside open(), which does not return until the
    // dialog is closed. The zero timer is set beforehand and fires in that loop, the only moment
    // at which the dialog can be examined.
    QTimer::singleShot(0, [&] {
        // A guarded pointer, because `whileOpen` may close the dialog and so have it destroyed;
        // the check after the call then sees null.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        whileOpen(*dialog);
        // Without this the dialog would wait for a person and open() would never return. Rejecting
        // also means that no choice is applied.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    open();
    return seen;
}

QByteArray shippedFile(const char* name)
{
    // The path is resolved by Qt Test from the place of this source file, so it does not depend on
    // the folder the test is started in. A file that cannot be read gives an empty array.
    QFile file(QFINDTESTDATA(QStringLiteral("../../app/data/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder has to exist already, as opening a file does not create it. A short write counts as a
// failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The texts every window and dialog of the program shows once the windows are up: the main
// and full-screen windows with every menu filled, the about box, the help window, the journal
// window, the Schulte window, the widening dialog, the font dialog and a question box. Those that
// did not open are named in `notOpened`.
QStringList everyWindowsTexts(TestWindows& w, QString* helpText, QStringList* notOpened)
{
    // Windows that are built on demand are not here yet; each is opened, read and closed in turn
    // below, so that none covers or blocks the next.
    TForm1& f = w.form1();
    for (QMenu* menu : f.findChildren<QMenu*>())
        Q_EMIT menu->aboutToShow(); // menus filled as they open (the recent texts)
    QStringList shown = shownTexts(f) + shownTexts(w.form2());

    const bool about = withModal(
        [&] { f.N5->trigger(); },
        [&](QDialog& box) {
            shown += shownTexts(box);
            if (auto* memo = box.findChild<QTextEdit*>(QStringLiteral("Memo1")))
                shown << QStringLiteral("Memo1.text: ") + memo->toPlainText(); // the box's own text
        });
    if (!about)
        notOpened->append(QStringLiteral("the about box did not open"));

    // Creates the work folder itself, which has to exist before the two files are written. Both
    // languages' help texts are put there, so the help window finds the one it needs in either
    // language.
    QDir(w.workDir()).mkpath(QStringLiteral("."));
    writeFile(QDir(w.workDir()).filePath(QStringLiteral("Readme.rtf")), shippedFile("Readme.rtf"));
    writeFile(QDir(w.workDir()).filePath(QStringLiteral("ReadmeEn.rtf")),
              shippedFile("ReadmeEn.rtf"));
    const bool help = withModal([&] { f.ActHelp->trigger(); },
                                [&](QDialog& window) {
                                    shown += shownTexts(window);
                                    // The help text goes to the caller apart from the captions. It
                                    // may name the Russian language inside a sentence, which
                                    // russianTexts would report.
                                    if (auto* form4 = qobject_cast<TForm4*>(&window))
                                        *helpText = form4->RichEdit1->toPlainText();
                                });
    if (!help)
        notOpened->append(QStringLiteral("the help window did not open"));

    // The journal window is not modal, so the call returns at once and no timer is needed; the
    // window is read directly and then closed.
    f.trainingMenu().showJournal();
    if (JournalWindow* journal = f.trainingMenu().journalWindow()) {
        shown += shownTexts(*journal);
        journal->close();
    } else {
        notOpened->append(QStringLiteral("the journal window did not open"));
    }

    ExerciseMenu& exercises = f.exerciseMenu();
    exercises.showSchulte();
    if (SchulteWindow* schulte = exercises.schulteWindow()) {
        shown += shownTexts(*schulte);
        schulte->close();
    } else {
        notOpened->append(QStringLiteral("the Schulte window did not open"));
    }
    // Returns while the dialog is still up, unlike the about box and the help window, so withModal
    // is not used.
    exercises.askWidening();
    if (WideningDialog* widening = exercises.wideningDialog()) {
        shown += shownTexts(*widening);
        widening->reject();
    } else {
        notOpened->append(QStringLiteral("the widening dialog did not open"));
    }

    // The real dialogs, in place of the scripted ones that the test windows answer with, because
    // here their own texts are wanted.
    QtDialogs dialogs;
    // The dialog needs a starting font and colour; the values do not matter, as the dialog is
    // rejected.
    const FontChoice font{f.font(), Qt::black};
    if (!withModal([&] { dialogs.chooseFont(&f, font); },
                   [&](QDialog& dialog) { shown += shownTexts(dialog); }))
        notOpened->append(QStringLiteral("the font dialog did not open"));
    if (!withModal([&] { dialogs.ask(&f, QStringLiteral("?")); },
                   [&](QDialog& box) { shown += shownTexts(box); }))
        notOpened->append(QStringLiteral("the question did not open"));
    return shown;
}

// Qt looks up a translation by context and source text together, so the same source may stand in
// two contexts with different translations.
struct TsMessage {
    QString context;
    QString source;
};

// The messages of the translation source the program is built with.
QList<TsMessage> translationSources()
{
    QList<TsMessage> out;
    QFile file(QStringLiteral(ZL_TRANSLATION_SOURCE));
    // An unreadable file gives an empty list. The caller has to check the size, or a missing file
    // would pass as having nothing untranslated.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a translation source the name comes before the messages of its context, so the last
        // name read applies to each message until the next one.
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            out.append({context, xml.readElementText()});
    }
    return out;
}

} // namespace

// The tests set a language that the whole process shares, and cleanup puts Russian back between
// them. A test that needs English has to install it before it builds its windows.
class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void languageFromEnvironment_data();
    void languageFromEnvironment();
    void englishWindowsShowNoRussian();
    void everyTranslationIsEnglish();
    void russianWindowsShowTheirCaptions();
    void choiceKeptForTheNextStart();
    void numbersAndDatesFollowTheLanguage_data();
    void numbersAndDatesFollowTheLanguage();
};

// Qt Test calls this after every test and every data row, also after a failed check has left the
// test early, so English cannot leak into the next one.
void TestLanguage::cleanup()
{
    installInterfaceLanguage(InterfaceLanguage::Russian);
}

// The rows follow the order used by gettext: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, with
// LANGUAGE ignored when the locale is C or not set. Russian is the result when nothing usable is
// set.
void TestLanguage::languageFromEnvironment_data()
{
    QTest::addColumn<QString>("variables"); // NAME=value, separated by spaces
    QTest::addColumn<bool>("english");

    QTest::newRow("nothing set") << QString() << false;
    QTest::newRow("C") << QStringLiteral("LANG=C") << false;
    QTest::newRow("POSIX") << QStringLiteral("LANG=POSIX") << false;
    QTest::newRow("C.UTF-8") << QStringLiteral("LANG=C.UTF-8") << false;
    QTest::newRow("Russian") << QStringLiteral("LANG=ru_RU.UTF-8") << false;
    QTest::newRow("English") << QStringLiteral("LANG=en_US.UTF-8") << true;
    QTest::newRow("English, no country") << QStringLiteral("LANG=en") << true;
    // A language the program does not have gives English and not Russian.
    QTest::newRow("another language") << QStringLiteral("LANG=de_DE.UTF-8") << true;
    // Only the part before the underscore decides; country, encoding and modifier are ignored.
    QTest::newRow("Russian with a modifier") << QStringLiteral("LANG=ru_UA.KOI8-U@euro") << false;
    QTest::newRow("LC_ALL before LANG")
        << QStringLiteral("LC_ALL=ru_RU.UTF-8 LANG=en_US.UTF-8") << false;
    QTest::newRow("LC_ALL=C before LANG") << QStringLiteral("LC_ALL=C LANG=en_US.UTF-8") << false;
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringLiteral("LC_MESSAGES=en_GB.UTF-8 LANG=ru_RU.UTF-8") << true;
    QTest::newRow("LANGUAGE before the locale")
        << QStringLiteral("LANGUAGE=en_GB:ru LANG=ru_RU.UTF-8") << true;
    // "de" is passed over as unknown and "ru" is the first known entry, so Russian wins although
    // LANG asks for English.
    QTest::newRow("LANGUAGE's first known entry")
        << QStringLiteral("LANGUAGE=de:ru:en LANG=en_US.UTF-8") << false;
    // An unknown list decides nothing, and the choice falls back to LANG. It does not give
    // English, as an unknown language in LANG would.
    QTest::newRow("LANGUAGE without a known entry")
        << QStringLiteral("LANGUAGE=de:fr LANG=ru_RU.UTF-8") << false;
    QTest::newRow("LANGUAGE ignored in the C locale")
        << QStringLiteral("LANGUAGE=en LANG=C") << false;
    QTest::newRow("LANGUAGE ignored without a locale") << QStringLiteral("LANGUAGE=en") << false;
}

void TestLanguage::languageFromEnvironment()
{
    QFETCH(QString, variables);
    QFETCH(bool, english);
    QHash<QString, QString> environment;
    // Splits at the spaces and then at the first "=", so "LC_ALL=C LANG=en_US.UTF-8" becomes two
    // entries. A value in these rows therefore cannot contain a space.
    for (const QString& v : variables.split(u' ', Qt::SkipEmptyParts))
        environment.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    // The qualified name is needed, because inside this class the bare one means the test slot.
    // The variables come from the table through the lambda, so the environment of the test run has
    // no influence; a variable that is not listed reads as an empty string.
    const InterfaceLanguage language = zl::languageFromEnvironment(
        [&](const char* name) { return environment.value(QLatin1String(name)); });
    QCOMPARE(language, english ? InterfaceLanguage::English : InterfaceLanguage::Russian);
}

void TestLanguage::englishWindowsShowNoRussian()
{
    installInterfaceLanguage(InterfaceLanguage::English);
    QCOMPARE(applicationTitle(), QStringLiteral("Zorkolist 2.1"));
    // Qt's own dialogs speak Qt's English.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));

    TestWindows w;
    QString help;
    QStringList notOpened;
    const QStringList shown = everyWindowsTexts(w, &help, &notOpened);
    // Checked first, as a window that failed to open would add no texts and so could not fail the
    // next check.
    QVERIFY2(notOpened.isEmpty(), qPrintable(notOpened.join(u'\n')));
    QVERIFY2(russianTexts(shown).isEmpty(), qPrintable(russianTexts(shown).join(u'\n')));
    // An empty list would also contain no Russian, so the walk has to prove that it found a good
    // number of texts.
    QVERIFY(shown.size() > 100); // the walk saw the windows
    QVERIFY(help.startsWith(QStringLiteral("Working with Zorkolist 2.1")));
    // remove() changes the string it is called on, so it works on a copy and the full help text
    // stays for the failure message.
    QVERIFY2(!hasCyrillic(QString(help).remove(kRussianName)), qPrintable(help));
    // The language item is named in its own words.
    QVERIFY(shown.contains(QStringLiteral("QAction languageRussian.text: Русский")));
}

// Every text the program translates has its English, with no Russian left in it, and the
// program finds it.
void TestLanguage::everyTranslationIsEnglish()
{
    const QList<TsMessage> messages = translationSources();
    // Guards against a source file that was not found or was read only in part, which would leave
    // little or nothing to complain about.
    QVERIFY(messages.size() > 200);
    installInterfaceLanguage(InterfaceLanguage::English);
    QStringList untranslated;
    for (const TsMessage& m : messages) {
        // translate() returns the source text itself when it finds no translation, so equality
        // below means that the message is missing.
        const QString english =
            QCoreApplication::translate(qPrintable(m.context), qPrintable(m.source));
        if (english == m.source || hasCyrillic(english))
            untranslated << m.context + QStringLiteral(": ") + m.source;
    }
    // Texts that read the same in both languages.
    untranslated.removeIf([](const QString& t) { return !hasCyrillic(t); });
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
}

void TestLanguage::russianWindowsShowTheirCaptions()
{
    // Installed explicitly rather than taken from the environment, so the result does not depend
    // on the machine's locale.
    installInterfaceLanguage(InterfaceLanguage::Russian);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));

    TestWindows w;
    QString help;
    QStringList notOpened;
    const QStringList shown = everyWindowsTexts(w, &help, &notOpened);
    QVERIFY2(notOpened.isEmpty(), qPrintable(notOpened.join(u'\n')));
    // Compared letter for letter, with leading spaces and the "&" of a shortcut: "Panel7.caption:
    // Прочитано%" has one space from the separator and one from the caption. Changing a caption in
    // the program means changing it here.
    for (const char* expected : {
             "Form1.windowTitle: Зорколист 2.1",
             "Form2.windowTitle: Зорколист 2.1",
             "BtStart.text: Старт",
             "BtStop.text: Стоп",
             "Panel7.caption:  Прочитано%",
             "Panel8.toolTip: Задержка --> 150",
             "N1.title: &Файл",
             "MnLoadFromFile.text: Загрузить из файла",
             "PumStop.text: Стор",
             "PumShowTimeAndSpeed.text: Показывть время и скорость",
             "PnWork.toolTip: Установить вермя работы --> 0",
             "PnSigns.caption:   Скорость чтения в знаках в минуту",
             "trainingMenu.title: &Тренировка",
             "languageMenu.title: Язык интерфейса",
             "languageSystem.text: Как в системе",
             "languageEnglish.text: English",
             "Memo1.text: Программа для быстрого чтения\nЗорколист 2",
             "Form4.windowTitle: О работе с Зорколистом 2.1",
             "N4.text: Вернуться",
             "Дневник тренировок",
             "Цвет текста:",
             "text: Да",
             "text: Нет",
             "Таблица Шульте",
             "Расширение поля",
         }) {
        const QString text = QString::fromUtf8(expected);
        // A part is enough, so an entry may leave out the class name, or name only the property
        // and the text where the object's name does not matter.
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                             [&](const QString& s) { return s.contains(text); }),
                 expected);
    }
    QVERIFY(help.startsWith(QStringLiteral("О работе с Зорколистом 2.1")));
}

// «Язык интерфейса» keeps the choice in "Trainer.ini" beside the trainer's own keys, says that
// it takes effect at the next start, and the next start follows it.
void TestLanguage::choiceKeptForTheNextStart()
{
    TestWindows w;
    const QString trainer = QDir(w.workDir()).filePath(QStringLiteral("Trainer.ini"));
    {
        // The inner block matters: QSettings writes its file at the latest when it is destroyed,
        // so the key is on disk before a language is chosen.
        QSettings settings(trainer, QSettings::IniFormat);
        settings.setValue(QStringLiteral("text/path"), QStringLiteral("/книги/текст.txt"));
    }
    auto* english = w.form1().findChild<QAction*>(QStringLiteral("languageEnglish"));
    auto* russian = w.form1().findChild<QAction*>(QStringLiteral("languageRussian"));
    auto* system = w.form1().findChild<QAction*>(QStringLiteral("languageSystem"));
    QVERIFY(english && russian && system);
    // Nothing has been stored yet, which counts as following the system.
    QVERIFY(system->isChecked());

    english->trigger();
    QVERIFY(english->isChecked());
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY(w.dialogs.messages.constFirst().contains(QStringLiteral("при следующем запуске")));
    QCOMPARE(storedLanguageChoice(w.workDir()), LanguageChoice::English);
    // The trainer's key has to survive, as both kinds of settings share one file. The new
    // QSettings object reads what was stored.
    QCOMPARE(QSettings(trainer, QSettings::IniFormat).value(QStringLiteral("text/path")),
             QStringLiteral("/книги/текст.txt"));

    russian->trigger(); // the language already shown: nothing to wait for
    // Still the one message from before. The choice is stored all the same, as the next line
    // shows.
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(storedLanguageChoice(w.workDir()), LanguageChoice::Russian);

    english->trigger();
    // Stands in for a restart: it applies the stored choice to the process. Windows built from now
    // on are English, while `w` was built before.
    setUpLanguage(w.workDir()); // the next start
    QCOMPARE(interfaceLanguage(), InterfaceLanguage::English);
    {
        // Opened on the same folder, so it sees the choice stored through the first windows.
        TestWindows next(w.workDir());
        QCOMPARE(next.form1().windowTitle(), QStringLiteral("Zorkolist 2.1"));
        QVERIFY(next.form1().findChild<QAction*>(QStringLiteral("languageEnglish"))->isChecked());
        next.form1().findChild<QAction*>(QStringLiteral("languageSystem"))->trigger();
    }
    QCOMPARE(storedLanguageChoice(w.workDir()), LanguageChoice::System);
    // Following the system is stored by removing the key, not by writing a value, so a file
    // without the key means the same.
    QVERIFY(
        !QSettings(trainer, QSettings::IniFormat).contains(QStringLiteral("interface/language")));

    // An unknown value is the system's language.
    QSettings(trainer, QSettings::IniFormat)
        .setValue(QStringLiteral("interface/language"), QStringLiteral("fr"));
    QCOMPARE(storedLanguageChoice(w.workDir()), LanguageChoice::System);
}

void TestLanguage::numbersAndDatesFollowTheLanguage_data()
{
    QTest::addColumn<bool>("english");
    // In the order in which the test builds its list: a grouped number, a decimal, a date, a date
    // with time, and the axis date without and with the year.
    QTest::addColumn<QStringList>("texts");

    // 2.46 to one decimal is rounded to 2,5, not cut to 2,4. The digit groups are parted by
    // no-break spaces.
    QTest::newRow("Russian") << false
                             << QStringList{QStringLiteral("1\u00a0234\u00a0567"),
                                            QStringLiteral("2,5"), QStringLiteral("18.12.2026"),
                                            QStringLiteral("18.12.2026 07:05"),
                                            QStringLiteral("18.12"), QStringLiteral("12.2026")};
    // English gets the year first, as in 2026-12-18, so day and month cannot be mistaken for each
    // other.
    QTest::newRow("English") << true
                             << QStringList{QStringLiteral("1,234,567"), QStringLiteral("2.5"),
                                            QStringLiteral("2026-12-18"),
                                            QStringLiteral("2026-12-18 07:05"),
                                            QStringLiteral("12-18"), QStringLiteral("2026-12")};
}

// The journal's and the Schulte window's numbers and dates: digit groups, the decimal sign and
// the order of a date as the interface's language writes them.
void TestLanguage::numbersAndDatesFollowTheLanguage()
{
    QFETCH(bool, english);
    QFETCH(QStringList, texts);

    installInterfaceLanguage(english ? InterfaceLanguage::English : InterfaceLanguage::Russian);
    // The day is greater than 12, so it can never pass for a month if the two are swapped. The
    // time 7:05 shows that hours and minutes are padded to two digits.
    const QDate day(2026, 12, 18);
    const QDateTime at(day, QTime(7, 5));
    // The flag of axisDateText chooses month and year over day and month: true gives "12.2026" in
    // Russian, and false gives "18.12".
    const QStringList got{groupedNumber(1234567), decimalText(2.46, 1), dateText(day),
                          dateTimeText(at), axisDateText(day, false), axisDateText(day, true)};
    QCOMPARE(got, texts);
}

// The windows and dialogs walked above need the QApplication that this main() creates.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"

// InterfaceLanguage: the language of the windows and its translators.
#include "ui/widgets/InterfaceLanguage.h"

#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

namespace zl {

namespace {

// Kept beside "ZLData", which stays as it is; the trainer keeps its own keys there too.
constexpr auto kLanguageKey = "interface/language";

// None stands for no language named at all, Other for a named one that is neither Russian nor
// English. languageFromEnvironment turns None into Russian and Other into English, so the two must
// stay apart.
enum class Asked { None, Russian, English, Other };

// The language a locale or LANGUAGE entry names ("ru_RU.UTF-8", "en", "C", …).
Asked askedBy(const QString& name)
{
    // Cuts the encoding, then the modifier, then the territory: "ru_RU.UTF-8" becomes "ru_RU" and
    // then "ru". "C.UTF-8" becomes "C" and so counts as no language.
    const QString language = name.section(u'.', 0, 0).section(u'@', 0, 0).section(u'_', 0, 0);
    if (language.isEmpty() || language == u"C" || language == u"POSIX")
        return Asked::None;
    if (language.compare(u"ru", Qt::CaseInsensitive) == 0)
        return Asked::Russian;
    if (language.compare(u"en", Qt::CaseInsensitive) == 0)
        return Asked::English;
    return Asked::Other;
}

QString trainerFile(const QString& stateFolder)
{
    return trainerSettingsPath(stateFolder);
}

InterfaceLanguage installed = InterfaceLanguage::Russian;
// The application object owns the translators; QPointer turns null when one is deleted, so
// installInterfaceLanguage never touches a dead one.
QPointer<QTranslator> programTranslator;
QPointer<QTranslator> qtTranslator;

} // namespace

InterfaceLanguage languageFromEnvironment(const std::function<QString(const char*)>& variable)
{
    QString locale;
    // The first variable that is not empty decides, even if it names no language: LC_ALL=C with
    // LANG=en_US.UTF-8 stops at "C" and gives Russian.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    const Asked byLocale = askedBy(locale);
    if (byLocale == Asked::None)
        return InterfaceLanguage::Russian;
    // Entries for other languages are passed over. With LANG=de_DE.UTF-8, a list "de:ru:en" gives
    // Russian; "de:fr" holds neither, so the locale decides and gives English.
    for (const QString& entry : variable("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        const Asked asked = askedBy(entry);
        if (asked == Asked::Russian)
            return InterfaceLanguage::Russian;
        if (asked == Asked::English)
            return InterfaceLanguage::English;
    }
    return byLocale == Asked::Russian ? InterfaceLanguage::Russian : InterfaceLanguage::English;
}

InterfaceLanguage systemLanguage()
{
    return languageFromEnvironment([](const char* name) { return qEnvironmentVariable(name); });
}

InterfaceLanguage languageFor(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::Russian:
        return InterfaceLanguage::Russian;
    case LanguageChoice::English:
        return InterfaceLanguage::English;
    // System has no fixed answer and leaves the switch, so the environment is read at each such
    // call.
    case LanguageChoice::System:
        break;
    }
    return systemLanguage();
}

LanguageChoice storedLanguageChoice(const QString& stateFolder)
{
    const QSettings trainer(trainerFile(stateFolder), QSettings::IniFormat);
    // A missing key reads as an empty string. The comparison is exact, so "RU" also leaves the
    // choice to the system.
    const QString value = trainer.value(QLatin1String(kLanguageKey)).toString();
    if (value == u"ru")
        return LanguageChoice::Russian;
    if (value == u"en")
        return LanguageChoice::English;
    return LanguageChoice::System;
}

bool storeLanguageChoice(const QString& stateFolder, LanguageChoice choice)
{
    QSettings trainer(trainerFile(stateFolder), QSettings::IniFormat);
    switch (choice) {
    // System is kept as the absence of the key, which storedLanguageChoice reads back as System.
    case LanguageChoice::System:
        trainer.remove(QLatin1String(kLanguageKey));
        break;
    case LanguageChoice::Russian:
        trainer.setValue(QLatin1String(kLanguageKey), QStringLiteral("ru"));
        break;
    case LanguageChoice::English:
        trainer.setValue(QLatin1String(kLanguageKey), QStringLiteral("en"));
        break;
    }
    // QSettings delays its writing; sync forces it now, so that the status below tells whether it
    // succeeded.
    trainer.sync();
    return trainer.status() == QSettings::NoError;
}

void installInterfaceLanguage(InterfaceLanguage language)
{
    // Both old translators go before a new one is loaded. Otherwise a change from Russian to
    // English would leave Qt's Russian texts in place.
    for (QPointer<QTranslator>* translator : {&programTranslator, &qtTranslator}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            // Deleting the translator also clears the QPointer, so a later call finds null if
            // nothing is installed in its place.
            delete translator->data();
        }
    }
    // Set whether or not a translation loads below: number formats and the help file follow the
    // language asked for even when its texts are not found.
    installed = language;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (language == InterfaceLanguage::English) {
        // Compiled into the program from translations/zorkolist_en.ts.
        if (translator->load(QStringLiteral(":/i18n/zorkolist_en.qm"))) {
            QCoreApplication::installTranslator(translator);
            programTranslator = translator;
        } else {
            delete translator;
        }
        return; // Qt's own dialogs speak English untranslated
    }
    // The source texts, such as those in QtDialogs, are Russian already, so only Qt's own need a
    // translation: the file "qtbase_ru" in Qt's translations folder.
    if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator = translator;
    } else {
        delete translator;
    }
}

InterfaceLanguage interfaceLanguage()
{
    return installed;
}

QString helpFilePath(const QString& folder)
{
    const QDir dir(folder);
    if (installed == InterfaceLanguage::English) {
        const QString english = dir.filePath(QStringLiteral("ReadmeEn.rtf"));
        if (QFileInfo::exists(english))
            return english;
    }
    // Returned without a look at the disk, so the caller may get the path of a file that is not
    // there.
    return dir.filePath(QStringLiteral("Readme.rtf"));
}

} // namespace zl

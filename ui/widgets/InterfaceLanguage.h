// InterfaceLanguage: the language of the windows, chosen at start from the environment or the
// user's choice kept in "Trainer.ini", and the translators that make it so.
#pragma once

#include <QString>

#include <functional>

namespace zl {

enum class InterfaceLanguage { Russian, English };

// What the user chose in «Язык интерфейса»: the system's language or one of the two.
enum class LanguageChoice { System, Russian, English };

// The language the environment asks for. The locale's messages category (LC_ALL, else
// LC_MESSAGES, else LANG) decides; a C or POSIX locale, or none, means Russian, and then
// LANGUAGE is ignored, as gettext does. Otherwise the first Russian or English entry of
// LANGUAGE's list wins, then the locale's own language. Russian gives Russian; English and
// any other language give English. `variable` returns an environment variable, empty if unset.
InterfaceLanguage languageFromEnvironment(const std::function<QString(const char*)>& variable);
// The same over the process's environment.
InterfaceLanguage systemLanguage();

InterfaceLanguage languageFor(LanguageChoice choice);

// The choice kept in `stateFolder`'s "Trainer.ini"; System when none is kept or it is unknown.
LanguageChoice storedLanguageChoice(const QString& stateFolder);
// Keeps `choice`, which takes effect at the next start; false when it could not be written.
bool storeLanguageChoice(const QString& stateFolder, LanguageChoice choice);

// Installs the program's translation for `language` and Qt's own texts to match (Qt's Russian
// for Russian, Qt's own English otherwise); replaces what an earlier call installed.
void installInterfaceLanguage(InterfaceLanguage language);
// The language installed last; Russian before any.
InterfaceLanguage interfaceLanguage();

// The help document in `folder`: "ReadmeEn.rtf" for English when it is there, else
// "Readme.rtf".
QString helpFilePath(const QString& folder);

} // namespace zl

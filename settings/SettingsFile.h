// SettingsFile: reading and writing the settings record file, exactly one record long.
#pragma once

#include "settings/TSettingsRec.h"

#include <QString>
#include <QStringView>

#include <optional>

class QIODevice;

namespace zl {

// The bare file name the program keeps its record under, in its start-up directory.
inline constexpr QStringView kSettingsFileName = u"ZLData";

// "Trainer.ini" in `stateFolder`, beside that record: the trainer's options and the interface
// language, in the INI form QSettings writes.
QString trainerSettingsPath(const QString& stateFolder);

// The first record's worth of bytes of path. A missing or unreadable file, or one shorter than
// a record, gives nullopt, and such a file is deleted if it can be (a directory is left alone).
// Bytes after the first record are ignored; the contents are not checked.
std::optional<TSettingsRec> readSettingsFile(const QString& path);

// Replaces path with exactly one record, by saveFileSafely: a failed write keeps the previous
// file. False on any failure.
bool writeSettingsFile(const QString& path, const TSettingsRec& record);

// The same for an open device: reads until a whole record has arrived (nullopt on an error or
// end of data before that), writes until the whole record has been accepted.
std::optional<TSettingsRec> readSettingsRecord(QIODevice& device);
bool writeSettingsRecord(QIODevice& device, const TSettingsRec& record);

} // namespace zl

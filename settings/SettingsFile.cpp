// SettingsFile: reading and writing the settings record file, exactly one record long.
#include "settings/SettingsFile.h"

#include "settings/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace zl {

std::optional<TSettingsRec> readSettingsRecord(QIODevice& device)
{
    QByteArray bytes(TSettingsRec::kSize, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < TSettingsRec::kSize) {
        const qint64 n = device.read(bytes.data() + got, TSettingsRec::kSize - got);
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return TSettingsRec::fromBytes(bytes);
}

bool writeSettingsRecord(QIODevice& device, const TSettingsRec& record)
{
    return writeAll(device, record.bytes());
}

std::optional<TSettingsRec> readSettingsFile(const QString& path)
{
    std::optional<TSettingsRec> record;
    {
        // Read access is all a read needs; a file that may not be written is still used.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            record = readSettingsRecord(file);
    }
    if (!record) {
        const QFileInfo info(path);
        if (info.exists() && !info.isDir())
            QFile::remove(path);
    }
    return record;
}

bool writeSettingsFile(const QString& path, const TSettingsRec& record)
{
    return saveFileSafely(
        path, [&record](QIODevice& device) { return writeSettingsRecord(device, record); });
}

QString trainerSettingsPath(const QString& stateFolder)
{
    return QDir(stateFolder).filePath(QStringLiteral("Trainer.ini"));
}

} // namespace zl

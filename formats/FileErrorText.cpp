// FileErrorText: the system's error texts of common failures mapped to Russian ones.
#include "formats/FileErrorText.h"

#include <QFileDevice>

#include <cerrno>

namespace zl {

namespace {

struct Reason {
    int code;
    const char16_t* text;
};

// QFile reports the system's own English text for a failure (strerror, or Qt's copy of it for
// a few codes); that text tells which of these it was.
constexpr Reason kReasons[] = {
    {ENOENT, u"файл не найден"},
    {ENOTDIR, u"в пути к файлу нет такой папки"},
    {EACCES, u"нет доступа"},
    {EPERM, u"нет доступа"},
    {EISDIR, u"это папка, а не файл"},
    {EIO, u"ошибка ввода-вывода"},
    {EFBIG, u"файл слишком большой"},
    {EOVERFLOW, u"файл слишком большой"},
    {ENOSPC, u"на диске нет места"},
    {EDQUOT, u"на диске нет места"},
    {EROFS, u"диск защищён от записи"},
    {EMFILE, u"открыто слишком много файлов"},
    {ENFILE, u"открыто слишком много файлов"},
    {ENOMEM, u"не хватает памяти"},
    {ENAMETOOLONG, u"слишком длинное имя файла"},
    {ELOOP, u"слишком много символических ссылок"},
    {EBUSY, u"файл занят"},
    {ETXTBSY, u"файл занят"},
    {ENXIO, u"устройство недоступно"},
    {ENODEV, u"устройство недоступно"},
    {EINVAL, u"файл нельзя прочитать таким образом"},
};

} // namespace

QString fileErrorText(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return {};
    const QString system = file.errorString();
    // Qt's own text when a folder is opened as a file.
    if (system == QLatin1StringView("file to open is a directory"))
        return QStringLiteral("это папка, а не файл");
    for (const Reason& reason : kReasons) {
        if (system == qt_error_string(reason.code))
            return QString::fromUtf16(reason.text);
    }
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("ошибка чтения");
    case QFileDevice::WriteError:
        return QStringLiteral("ошибка записи");
    case QFileDevice::ResourceError:
        return QStringLiteral("не хватает ресурсов системы");
    case QFileDevice::PermissionsError:
        return QStringLiteral("нет доступа");
    case QFileDevice::OpenError:
        return QStringLiteral("файл не открывается");
    default:
        return QStringLiteral("неизвестная ошибка");
    }
}

} // namespace zl

// FileErrorText: the system's error texts of common failures mapped to Russian ones.
#include "formats/FileErrorText.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cerrno>

namespace zl {

namespace {

// An errno value with its Russian source text. QT_TRANSLATE_NOOP only marks the text for
// translation; the lookup happens in fileErrorText when a reason is chosen.
struct Reason {
    int code;
    const char* text;
};

// QFile reports the system's own English text for a failure (strerror, or Qt's copy of it for
// a few codes); that text tells which of these it was.
constexpr Reason kReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("Formats", "файл не найден")},
    {ENOTDIR, QT_TRANSLATE_NOOP("Formats", "в пути к файлу нет такой папки")},
    {EACCES, QT_TRANSLATE_NOOP("Formats", "нет доступа")},
    {EPERM, QT_TRANSLATE_NOOP("Formats", "нет доступа")},
    {EISDIR, QT_TRANSLATE_NOOP("Formats", "это папка, а не файл")},
    {EIO, QT_TRANSLATE_NOOP("Formats", "ошибка ввода-вывода")},
    {EFBIG, QT_TRANSLATE_NOOP("Formats", "файл слишком большой")},
    {EOVERFLOW, QT_TRANSLATE_NOOP("Formats", "файл слишком большой")},
    {ENOSPC, QT_TRANSLATE_NOOP("Formats", "на диске нет места")},
    {EDQUOT, QT_TRANSLATE_NOOP("Formats", "на диске нет места")},
    {EROFS, QT_TRANSLATE_NOOP("Formats", "диск защищён от записи")},
    {EMFILE, QT_TRANSLATE_NOOP("Formats", "открыто слишком много файлов")},
    {ENFILE, QT_TRANSLATE_NOOP("Formats", "открыто слишком много файлов")},
    {ENOMEM, QT_TRANSLATE_NOOP("Formats", "не хватает памяти")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("Formats", "слишком длинное имя файла")},
    {ELOOP, QT_TRANSLATE_NOOP("Formats", "слишком много символических ссылок")},
    {EBUSY, QT_TRANSLATE_NOOP("Formats", "файл занят")},
    {ETXTBSY, QT_TRANSLATE_NOOP("Formats", "файл занят")},
    {ENXIO, QT_TRANSLATE_NOOP("Formats", "устройство недоступно")},
    {ENODEV, QT_TRANSLATE_NOOP("Formats", "устройство недоступно")},
    {EINVAL, QT_TRANSLATE_NOOP("Formats", "файл нельзя прочитать таким образом")},
};

} // namespace

// Tries the error text first, because QFileDevice's own codes are coarser: a missing file and a
// forbidden one may both be an OpenError, while their texts differ. The code decides only when no
// text matches.
QString fileErrorText(const QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError)
        return {};
    const QString system = file.errorString();
    // Qt's own text when a folder is opened as a file.
    if (system == QLatin1StringView("file to open is a directory"))
        return QCoreApplication::translate("Formats", "это папка, а не файл");
    // The text for each errno value is requested at run time and compared whole, so nothing here
    // depends on a fixed wording. The first match wins.
    for (const Reason& reason : kReasons) {
        if (system == qt_error_string(reason.code))
            return QCoreApplication::translate("Formats", reason.text);
    }
    // Names just the kind of operation that failed, for texts that match no entry of the table.
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QCoreApplication::translate("Formats", "ошибка чтения");
    case QFileDevice::WriteError:
        return QCoreApplication::translate("Formats", "ошибка записи");
    case QFileDevice::ResourceError:
        return QCoreApplication::translate("Formats", "не хватает ресурсов системы");
    case QFileDevice::PermissionsError:
        return QCoreApplication::translate("Formats", "нет доступа");
    case QFileDevice::OpenError:
        return QCoreApplication::translate("Formats", "файл не открывается");
    // Takes the remaining codes, such as RenameError or ResizeError.
    default:
        return QCoreApplication::translate("Formats", "неизвестная ошибка");
    }
}

} // namespace zl

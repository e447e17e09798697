// FileErrorText: why a file could not be opened, read or written, in Russian words.
#pragma once

#include <QString>

class QFileDevice;

namespace zl {

// The reason for the last error of `file`, for a message to the user ("файл не найден",
// "нет доступа", "ошибка ввода-вывода", ...). Empty when the file reports no error.
QString fileErrorText(const QFileDevice& file);

} // namespace zl

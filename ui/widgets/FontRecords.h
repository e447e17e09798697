// FontRecords: conversion between the windows' fonts and colours and the settings file's records.
#pragma once

#include "settings/TFontRec.h"
#include "ui/widgets/Dialogs.h"

#include <QColor>

namespace zl {

// Sizes convert between points and pixels at 96 dots per inch, as the file's values expect.
TFontRec fontRecord(const FontChoice& choice);
FontChoice fontChoice(const TFontRec& record);
// A stored colour; a system colour (not plain RGB) gives `fallback`.
QColor recordColor(qint32 stored, const QColor& fallback);
qint32 storedColor(const QColor& color);

} // namespace zl

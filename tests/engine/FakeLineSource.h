// FakeLineSource: a LineSource over a list of strings, for the engine tests.
#pragma once

#include "engine/LineSource.h"

#include <QStringList>

#include <utility>

namespace zl {

class FakeLineSource : public LineSource {
public:
    FakeLineSource() = default;
    explicit FakeLineSource(QStringList lines) : lines(std::move(lines)) {}

    int lineCount() const override { return int(lines.size()); }
    QString line(int index) const override { return lines.at(index); }

    QStringList lines;
};

} // namespace zl

// LineSource: the numbered lines the reading engine fetches its text from.
#pragma once

#include <QString>

namespace zl {

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int lineCount() const = 0;
    // Text of line `index`, 0 <= index < lineCount().
    virtual QString line(int index) const = 0;
};

} // namespace zl

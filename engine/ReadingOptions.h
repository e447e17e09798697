// ReadingOptions: the reading options the engine reads afresh at every use.
#pragma once

namespace zl {

class ReadingOptions {
public:
    virtual ~ReadingOptions() = default;
    virtual bool readNonStop() const = 0;  // "Читать бесконечно"
    virtual bool delMin() const = 0;       // "Убирать переносы"
    virtual bool reactOnSigns() const = 0; // "Реагировать на знаки препинания"
    virtual bool shortPause() const = 0;   // "Малая"
    virtual bool longPause() const = 0;    // "Большая"
    virtual bool smartPause() const = 0;   // "Умная"
    virtual int chunkLength() const = 0;   // the "Длина" spinner, 1..50
};

} // namespace zl

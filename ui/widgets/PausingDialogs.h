// PausingDialogs: the dialogs with the reading paused while one is open: the tick and the
// statistics timer stop, and a run goes on with fresh speed counters when the dialog closes.
#pragma once

#include "ui/widgets/Dialogs.h"

namespace zl {

class ReadingSession;

class PausingDialogs : public Dialogs {
public:
    // Both must outlive this.
    PausingDialogs(Dialogs& dialogs, ReadingSession& session);

    std::optional<QString> openFile(QWidget* parent, const QString& dir,
                                    const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& dir,
                                    const QString& filter) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    void message(QWidget* parent, const QString& text) override;
    bool ask(QWidget* parent, const QString& text) override;

private:
    // Runs `open` with the ticks and the statistics timer stopped.
    template <typename Open> auto paused(Open&& open);

    Dialogs& dialogs_;
    ReadingSession& session_;
};

} // namespace zl

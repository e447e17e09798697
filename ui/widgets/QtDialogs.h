// QtDialogs: the real modal dialogs.
#pragma once

#include "ui/widgets/Dialogs.h"

namespace zl {

// Implements the Dialogs interface with modal Qt dialogs and adds no state of its own, so each
// call stands alone. The methods returning an optional leave it empty on cancel; ask is true only
// for Yes.
class QtDialogs final : public Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& dir,
                                    const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& dir,
                                    const QString& filter) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    void message(QWidget* parent, const QString& text) override;
    bool ask(QWidget* parent, const QString& text) override;
};

} // namespace zl

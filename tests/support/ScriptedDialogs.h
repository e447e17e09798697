// ScriptedDialogs: dialogs answered from queues the test fills; unexpected dialogs fail the test.
#pragma once

#include "ui/widgets/Dialogs.h"

#include <QQueue>
#include <QStringList>

namespace zl::test {

class ScriptedDialogs final : public Dialogs {
public:
    // Queued answers; std::nullopt means the user cancels.
    QQueue<std::optional<QString>> openAnswers;
    QQueue<std::optional<QString>> saveAnswers;
    QQueue<std::optional<FontChoice>> fontAnswers;
    QQueue<std::optional<QColor>> colorAnswers;
    QQueue<bool> askAnswers; // true answers "Да"

    // What the program asked.
    QStringList messages;
    QStringList questions;
    QStringList openDirs;
    QStringList saveDirs;
    QStringList filters;
    QList<FontChoice> fontsOffered;
    QList<QColor> colorsOffered;
    // Runs while a dialog is "open", to observe the program's state at that moment.
    std::function<void()> whileOpen;

    std::optional<QString> openFile(QWidget*, const QString& dir, const QString& filter) override;
    std::optional<QString> saveFile(QWidget*, const QString& dir, const QString& filter) override;
    std::optional<FontChoice> chooseFont(QWidget*, const FontChoice& initial) override;
    std::optional<QColor> chooseColor(QWidget*, const QColor& initial) override;
    void message(QWidget*, const QString& text) override;
    bool ask(QWidget*, const QString& text) override;

private:
    void opened();
};

} // namespace zl::test

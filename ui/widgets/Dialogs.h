// Dialogs: the modal dialogs the windows open, behind one interface so tests can answer them.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace zl {

// A font as the font dialog edits it: the face with its effects, plus the text colour.
struct FontChoice {
    QFont font;
    QColor color;
    // The pitch as the settings file stores it (0 default, 1 variable, 2 fixed); a QFont
    // tells only fixed or not, so a variable pitch is carried here.
    quint8 pitch = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Each returns the chosen value, or nothing when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& dir,
                                            const QString& filter) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& dir,
                                            const QString& filter) = 0;
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // A plain message box with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A question with the buttons "Да" and "Нет"; true for "Да".
    virtual bool ask(QWidget* parent, const QString& text) = 0;
};

// Converts a filter written as "Description|*.a;*.b|Other|*.*" to Qt's ";;"-separated form.
QString toQtFilter(const QString& filter);

} // namespace zl

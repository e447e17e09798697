// FileDrop: takes a file dropped from a file manager onto a window and hands on its path; also
// the file named by the program's argument.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace zl {

// Watches a window and those of its controls that take drops themselves (the editor, say): a
// drag of exactly one local file is accepted there, and its drop calls `open` with the path
// once the drop has ended. Other drags (text within the editor) go on as before.
class FileDrop : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget* window, std::function<void(const QString&)> open);

    // The local file a drag carries, or empty when it carries anything else.
    static QString droppedFile(const QMimeData* mime);
    // The file named by the only argument after the program's name (a path, or a file URL as
    // a desktop's "Open with" may pass); empty when there is none or more than one.
    static QString argumentFile(const QStringList& arguments);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> open_;
};

} // namespace zl

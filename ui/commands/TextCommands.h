// TextCommands: the editor's text sources as commands: load a file (chosen in the dialog,
// dropped on the window or handed over), load the clipboard, clear the editor, save it; and
// the states of the file menus.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace zl {

class Dialogs;
class LoadSequence;
class DocumentConverter;
class EditorPanel;
class EditorPosition;
class ReadingSession;
class TextLoader;
struct FontChoice;
struct ReadingOptionsValue;

class TextCommands : public QObject {
    Q_OBJECT
public:
    // What the commands work on; everything must outlive them.
    struct Parts {
        Dialogs& dialogs;
        DocumentConverter* converter;
        QWidget& window; // parents the dialogs and the messages
        EditorPanel& editor;
        EditorPosition& position;
        ReadingSession& session;
        // The order of the loads: one at a time, the files opened meanwhile, the run after.
        LoadSequence& loads;
        const ReadingOptionsValue& options;
        const FontChoice& editorFont;
        // The dialogs' folder until a text folder is known.
        QString fallbackDir;
    };

    // The dialog filters: the save dialog's, and the open dialog's with books added.
    static QString textFilter();
    static QString openFilter();
    static QString saveFailedMessage();

    explicit TextCommands(const Parts& parts, QObject* parent = nullptr);
    ~TextCommands() override;

    // The folder of the last text file chosen in a dialog.
    QString TextDir;
    // A book still loading after this many milliseconds shows its progress.
    qint64 BookProgressDelayMs = 300;
    // Disabled while a load runs off the GUI thread: the other loads and the starts.
    void setHeldBack(QList<QAction*> actions) { heldBack_ = std::move(actions); }

    // "Загрузить из файла": asks for a file and loads it; `startAfter`: a run follows the load.
    void loadFromFile(bool startAfter);
    // Loads a file named outside the dialog as a chosen one, the text folder kept; during a
    // load it waits for that load's end.
    void openFile(const QString& path);
    // Loads a recent text and puts the reading position at `percent` once it is in; a file
    // that is gone gets a message and leaves the editor as it is.
    void openRecent(const QString& path, int percent);
    bool isLoading() const;
    void loadFromClipboard();
    void clear();
    void save();
    // Loading the clipboard needs text on it; saving and clearing, text in the editor.
    void updateFileMenu(QAction* fromBuffer, QAction* save, QAction* clear) const;
    // Turns each tab of the editor's text into one space.
    void replaceTabs();
    // The editor's text kept between sessions: read from `path` (the editor stays as it is
    // when there is no such file), written to it whole or not at all.
    void loadSaved(const QString& path);
    bool saveSaved(const QString& path) const;

Q_SIGNALS:
    // Before the text changes: the run stops and the display lines empty.
    void stopRequested();
    // The new text is read from its start.
    void goToStartRequested();
    // A load asked to be followed by a run has loaded.
    void startRequested();
    // A load from a file has ended: loaded, failed or cancelled.
    void loadFinished();
    // The editor holds the text of the file at `path` now; an empty path: a text from
    // elsewhere (the clipboard, or none).
    void textSourceChanged(const QString& path);
    // A recent text has loaded: reading goes on at `percent`.
    void positionRequested(int percent);

private:
    // The load asked for, or the tab rule when there is none.
    void requestLoad(const std::optional<QString>& chosen, bool fromDialog, bool start);
    void finishLoad();
    void restyle();

    Parts parts_;
    std::unique_ptr<TextLoader> loader_;
    QList<QAction*> heldBack_;
};

} // namespace zl

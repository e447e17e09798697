// TextCommands: the editor's text sources as commands.
#include "ui/commands/TextCommands.h"

#include "controller/LoadSequence.h"
#include "formats/RtfWriter.h"
#include "formats/TextFileLoader.h"
#include "session/ReadingSession.h"
#include "settings/SafeSave.h"
#include "ui/commands/EditorPosition.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/ReadingSources.h"
#include "ui/panels/TextLoader.h"
#include "ui/panels/TextSources.h"
#include "ui/widgets/WaitCursor.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextEdit>

namespace zl {

// Carries out the commands that load, clear and save the editor's text. A file load has two
// halves: requestLoad confirms and starts it, and finishLoad runs on the loader's finished signal,
// swaps the new document in and asks the load sequence what comes next. Clipboard loading and
// clearing replace the text at once. Commands that replace the text emit stopRequested before
// touching it, so no run goes on over text that is being exchanged, and then report the new source
// through textSourceChanged.
QString TextCommands::textFilter()
{
    // Descriptions and pattern lists alternate between bars, and semicolons part the patterns of
    // one list. The last entry has * beside *.* so that names without a dot match too.
    return tr("Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|"
              "Все файлы |*.*;*");
}

QString TextCommands::openFilter()
{
    return tr("Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|"
              "Книги fb2, epub, pdf|*.fb2;*.fb2.zip;*.fbz;*.epub;*.pdf;*.zip|Все файлы |*.*;*");
}

QString TextCommands::saveFailedMessage()
{
    return tr("Не удалось сохранить редактор! Возможно диск защищен от записи.");
}

TextCommands::TextCommands(const Parts& parts, QObject* parent)
    : QObject(parent), parts_(parts),
      loader_(std::make_unique<TextLoader>(parts.dialogs, parts.converter, parts.window))
{
    // Loaded, failed and cancelled loads all come back through this one signal, so finishLoad has
    // to handle each outcome.
    connect(loader_.get(), &TextLoader::finished, this, &TextCommands::finishLoad);
}

// Defined here because the header only declares TextLoader, and unique_ptr needs the complete type
// to delete it.
TextCommands::~TextCommands() = default;

bool TextCommands::isLoading() const
{
    return parts_.loads.loading();
}

void TextCommands::replaceTabs()
{
    TextFileLoader::replaceTabs(*parts_.editor.editor()->document());
}

void TextCommands::loadSaved(const QString& path)
{
    // The caret moves with the new text; that is no choice of a reading position. Read from
    // the file, whose pages are let go as the reader passes them.
    parts_.position.untracked([&] {
        TextFileLoader::loadRichOrPlainFile(path, *parts_.editor.editor()->document());
    });
}

bool TextCommands::saveSaved(const QString& path) const
{
    // A failed save keeps the previous file whole.
    return saveFileSafely(path, RtfWriter::write(*parts_.editor.editor()->document()));
}

void TextCommands::restyle()
{
    WaitCursor wait;
    parts_.position.restyle(parts_.editorFont);
}

void TextCommands::loadFromFile(bool startAfter)
{
    // A request made during a load is dropped before any dialog opens, whereas openFile hands its
    // path to the load sequence to wait.
    if (isLoading())
        return;
    // The run stops before the dialog opens, so it stays stopped even when the dialog is
    // cancelled.
    Q_EMIT stopRequested();
    const QString folder = TextSources::dialogFolder(TextDir, parts_.fallbackDir);
    requestLoad(parts_.dialogs.openFile(&parts_.window, folder, openFilter()), true, startAfter);
}

void TextCommands::openFile(const QString& path)
{
    if (!parts_.loads.open(path))
        return; // loads once the present load has ended
    Q_EMIT stopRequested();
    // The two false arguments keep TextDir as it is and ask for no run after the load.
    requestLoad(path, false, false);
}

void TextCommands::requestLoad(const std::optional<QString>& chosen, bool fromDialog, bool start)
{
    // The empty optional of a cancelled dialog is tested first, so confirm gets a real path.
    // Either refusal keeps the present text and only turns its tabs into spaces.
    if (!chosen || !loader_->confirm(*chosen)) {
        WaitCursor wait;
        replaceTabs();
        return;
    }
    Q_EMIT goToStartRequested();
    // Only a dialog choice moves the folder: /home/books/a.txt makes it /home/books, while a file
    // opened by path leaves it alone.
    if (fromDialog)
        TextDir = QFileInfo(*chosen).absolutePath();
    // After a load in place the start that asked for it goes on by itself.
    parts_.loads.began(*chosen, start && !FileLoadJob::fitsInPlace(*chosen));
    // The load is started only after loads.began has recorded it, so the sequence knows the path
    // and the wish for a run whenever finished arrives.
    loader_->load(*chosen, *parts_.editor.editor()->document(),
                  {.removeHyphens = parts_.options.DelMin,
                   .heldBack = heldBack_,
                   .progressDelayMs = BookProgressDelayMs});
}

// Puts a finished load into the editor, then takes a file opened meanwhile or the run.
void TextCommands::finishLoad()
{
    // A null document means that nothing was loaded; the editor then keeps its text.
    std::unique_ptr<QTextDocument> document = loader_->takeDocument();
    // The sequence is told of failures too, since it also hands out the file that was queued
    // meanwhile.
    const LoadSequence::Next next = parts_.loads.finished(document != nullptr);
    if (document) {
        parts_.session.textChanged();
        // The new text pushes the caret to its end; the position stays at the start.
        parts_.position.untracked([&] { parts_.editor.replaceDocument(std::move(document)); });
        parts_.position.moveCaretUntracked(0);
        Q_EMIT textSourceChanged(next.path);
        // The optional is tested for presence, not value, so a requested 0 percent is still sent.
        // It follows textSourceChanged, when the new text is already in the editor.
        if (next.percent)
            Q_EMIT positionRequested(*next.percent);
    } else {
        WaitCursor wait;
        replaceTabs();
    }
    Q_EMIT loadFinished();
    // A waiting file takes precedence over a run, as its text would replace the one just loaded.
    // Without one, the run starts only if the editor has text and no run is under way.
    if (next.queued)
        openFile(*next.queued);
    else if (next.start && !parts_.editor.isBlank() && !parts_.session.running())
        Q_EMIT startRequested();
}

void TextCommands::loadFromClipboard()
{
    Q_EMIT stopRequested();
    parts_.editor.editor()->setPlainText(
        TextFileLoader::editorText(QGuiApplication::clipboard()->text()));
    replaceTabs();
    Q_EMIT goToStartRequested();
    restyle();
    Q_EMIT textSourceChanged({});
}

void TextCommands::openRecent(const QString& path, int percent)
{
    // The check comes before stopRequested, so a missing file disturbs neither the run nor the
    // text.
    if (!QFileInfo(path).isFile()) {
        parts_.dialogs.message(&parts_.window,
                               tr("Файл не найден: %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!parts_.loads.openRecent(path, percent))
        return; // loads once the present load has ended
    Q_EMIT stopRequested();
    requestLoad(path, false, false);
}

void TextCommands::clear()
{
    Q_EMIT stopRequested();
    parts_.editor.editor()->clear();
    Q_EMIT goToStartRequested();
    Q_EMIT textSourceChanged({});
}

void TextCommands::save()
{
    const QString folder = TextSources::dialogFolder(TextDir, parts_.fallbackDir);
    // The suspension lasts through the dialog and the writing. Cancelling, success and failure all
    // reach resume below, so an early return added in between would leave the session suspended.
    parts_.session.suspend();
    if (const std::optional<QString> chosen =
            parts_.dialogs.saveFile(&parts_.window, folder, textFilter())) {
        // The folder is remembered once a name is chosen, even if the writing then fails.
        TextDir = QFileInfo(*chosen).absolutePath();
        if (!TextSources::saveLines(*chosen, parts_.editor.linesAsShown()))
            parts_.dialogs.message(&parts_.window, saveFailedMessage());
    }
    parts_.session.resume();
}

void TextCommands::updateFileMenu(QAction* fromBuffer, QAction* save, QAction* clear) const
{
    fromBuffer->setEnabled(TextSources::clipboardOffersText(QGuiApplication::clipboard()->text()));
    const bool hasText = !parts_.editor.isBlank();
    save->setEnabled(hasText);
    clear->setEnabled(hasText);
}

} // namespace zl

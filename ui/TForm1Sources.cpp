// TForm1: the text sources: loading files and the clipboard, saving and clearing the editor.
#include "Dialogs.h"
#include "ReadingEngine.h"
#include "SafeSave.h"
#include "TForm1.h"
#include "TextFileLoader.h"
#include "WaitCursor.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace zl {

const QString TForm1::ConvertFailedMessage = QStringLiteral(
    "Не удалось открыть файл. Возможно на компьютере не установлен LibreOffice. Попробуйте "
    "работать с файлами *.txt");
const QString TForm1::SaveFailedMessage =
    QStringLiteral("Не удалось сохранить редактор! Возможно диск защищен от записи.");

namespace {

bool isBlankText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

void TForm1::ReplaceTabs()
{
    // Each tab becomes one space in place, so the text keeps its formatting.
    QTextDocument* doc = RichEdit1->document();
    const QString tab(QLatin1Char('\t'));
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextCursor found = doc->find(tab); !found.isNull(); found = doc->find(tab, found))
        found.insertText(QStringLiteral(" "));
    edit.endEditBlock();
}

QString TForm1::PrepareTextFolder() const
{
    if (!TextDir.isEmpty() && QDir(TextDir).exists())
        return TextDir;
    if (QDir(OpenDir).exists())
        return OpenDir;
    return QString();
}

void TForm1::MnLoadFromFileClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
    LoadChosenFile(services_.dialogs->openFile(this, PrepareTextFolder(), OpenFilter), true);
}

void TForm1::OpenFile(const QString& path)
{
    ActBtStop->trigger();
    ClearDisplayLines();
    LoadChosenFile(path, false);
}

void TForm1::LoadChosenFile(std::optional<QString> chosen, bool fromDialog)
{
    // Loading a huge file takes minutes and gigabytes; it happens only when the user says so.
    if (chosen && QFileInfo(*chosen).size() > LargeTextSize) {
        const qint64 megabytes = QFileInfo(*chosen).size() / (1024 * 1024);
        const QString question =
            QStringLiteral("Файл «%1» занимает %2 МБ. Загрузка такого большого текста займёт "
                           "много времени и памяти, и всё это время программа не будет отвечать. "
                           "Загрузить его?")
                .arg(QFileInfo(*chosen).fileName())
                .arg(megabytes);
        if (!services_.dialogs->ask(this, question))
            chosen.reset();
    }
    if (chosen) {
        ActGoToStart->trigger();
        if (fromDialog)
            TextDir = QFileInfo(*chosen).absolutePath();
        WaitCursor wait;
        // A book that takes longer than a moment shows its progress in a modal window with a
        // cancel button; until then the window waits.
        std::atomic_bool cancelled = false;
        std::unique_ptr<QProgressDialog> progress;
        QElapsedTimer clock;
        clock.start();
        BookControl control;
        control.removeHyphens = MnDelMin->isChecked();
        control.cancel = &cancelled;
        control.progress = [&](int percent) {
            if (!progress && clock.elapsed() >= BookProgressDelayMs) {
                progress = std::make_unique<QProgressDialog>(
                    QStringLiteral("Загрузка «%1»…").arg(QFileInfo(*chosen).fileName()),
                    QStringLiteral("Отмена"), 0, 100, this);
                progress->setWindowTitle(windowTitle());
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setMinimumDuration(0);
                connect(progress.get(), &QProgressDialog::canceled, this,
                        [&cancelled] { cancelled = true; });
                progress->show();
            }
            if (progress) {
                progress->setValue(percent);
                QCoreApplication::processEvents();
                if (progress->wasCanceled())
                    cancelled = true;
            }
        };
        QString error;
        bool viaConverter = false;
        // The new text pushes the caret to its end; the position stays at the start.
        TrackSelection = false;
        const bool loaded = TextFileLoader::load(
            *chosen, *services_.converter, *RichEdit1->document(), &error, control, &viaConverter);
        TrackSelection = true;
        progress.reset();
        if (loaded) {
            Engine->state().ReadBuffer.clear();
            moveCaretUntracked(0);
        } else if (!cancelled) {
            services_.dialogs->message(this, viaConverter ? ConvertFailedMessage : error);
        }
    }
    WaitCursor wait;
    ReplaceTabs();
}

void TForm1::MnLoadFromBufferClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
    RichEdit1->setPlainText(TextFileLoader::editorText(QGuiApplication::clipboard()->text()));
    ReplaceTabs();
    ActGoToStart->trigger();
    WaitCursor wait;
    RestyleEditor();
}

void TForm1::MnClearEditClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
    RichEdit1->clear();
    ActGoToStart->trigger();
}

QStringList TForm1::EditorLinesAsShown() const
{
    QStringList lines;
    const QTextDocument* doc = RichEdit1->document();
    if (doc->isEmpty())
        return lines;
    const bool wrapped = !RichEdit1->isHidden();
    // The editor lays out a long text in steps while idle; finish it so every paragraph has
    // its screen lines.
    if (wrapped)
        doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        // A forced line break inside a paragraph ends a line as well.
        if (!wrapped || !layout || layout->lineCount() <= 1) {
            lines << text.split(QChar::LineSeparator);
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString shown = text.mid(line.textStart(), line.textLength());
            if (shown.endsWith(QChar::LineSeparator))
                shown.chop(1);
            lines << shown;
        }
    }
    return lines;
}

bool TForm1::SaveEditorLines(const QString& path) const
{
    QByteArray bytes;
    for (const QString& line : EditorLinesAsShown()) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // All or nothing: a failed save leaves an existing file as it was.
    return saveFileSafely(path, bytes);
}

void TForm1::MnSaveEditClick()
{
    const QString folder = PrepareTextFolder();
    SuspendReading();
    if (const std::optional<QString> chosen =
            services_.dialogs->saveFile(this, folder, TextFilter)) {
        TextDir = QFileInfo(*chosen).absolutePath();
        if (!SaveEditorLines(*chosen))
            services_.dialogs->message(this, SaveFailedMessage);
    }
    ResumeReading();
}

void TForm1::UpdateFileMenu(QAction* fromBuffer, QAction* save, QAction* clear)
{
    fromBuffer->setEnabled(!isBlankText(QGuiApplication::clipboard()->text()));
    const bool hasText = !editorIsBlank();
    save->setEnabled(hasText);
    clear->setEnabled(hasText);
}

void TForm1::N1Click()
{
    UpdateFileMenu(MnLoadFromBuffer, MnSaveEdit, MnClearEdit);
}

void TForm1::PumFileClick()
{
    UpdateFileMenu(N19, N58, N59);
}

} // namespace zl

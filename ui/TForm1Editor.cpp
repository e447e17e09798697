// TForm1: the editor, its reading-position sync and the text sources.
#include "Dialogs.h"
#include "ReadingEngine.h"
#include "TForm1.h"
#include "TTimer.h"
#include "TextFileLoader.h"
#include "WaitCursor.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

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

// Editor ---------------------------------------------------------------------------------------

void TForm1::MnShowEditClick() {}

void TForm1::ActHideEditExecute() {}

void TForm1::ActLocateSelStartExecute() {}

void TForm1::RichEdit1SelectionChange() {}

void TForm1::TEditOnTimer()
{
    TEditOn->setEnabled(false);
}

void TForm1::ActSetFontExecute()
{
    WaitCursor wait;
    RestyleEditorKeeping(RichEdit1->textCursor().position());
}

void TForm1::MnEditFontClick() {}

void TForm1::MnEditColorClick() {}

void TForm1::N24Click() {}

void TForm1::PumCopyClick() {}

void TForm1::PumCutClick() {}

void TForm1::PumPasteClick() {}

void TForm1::PopupMenu2Popup() {}

void TForm1::RestyleEditor()
{
    RestyleEditorKeeping(EditPos);
}

void TForm1::RestyleEditorKeeping(int caret)
{
    const bool shown = !RichEdit1->isHidden();
    if (shown) {
        Memo1->setGeometry(RichEdit1->geometry());
        QPalette p = Memo1->palette();
        p.setColor(QPalette::Base, RichEdit1->palette().color(QPalette::Base));
        Memo1->setPalette(p);
        Memo1->show();
        Memo1->raise();
    }
    TrackSelection = false;
    QTextCursor cursor(RichEdit1->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(EditorFont.font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(EditorFont.color);
    cursor.mergeCharFormat(format);
    moveCaretUntracked(caret);
    Memo1->hide();
}

// Text sources ---------------------------------------------------------------------------------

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
    if (QDir(StartDir).exists())
        return StartDir;
    return QString();
}

void TForm1::MnLoadFromFileClick()
{
    ActBtStop->trigger();
    ClearDisplayLines();
    const std::optional<QString> chosen =
        services_.dialogs->openFile(this, PrepareTextFolder(), TextFilter);
    if (chosen) {
        ActGoToStart->trigger();
        TextDir = QFileInfo(*chosen).absolutePath();
        WaitCursor wait;
        QString error;
        // Text, RTF and HTML are read directly; other documents go through the office suite.
        const QString ext = TextFileLoader::extension(*chosen);
        const bool readDirectly = ext == QStringLiteral(".TXT") || ext == QStringLiteral(".RTF") ||
                                  ext == QStringLiteral(".HTM") || ext == QStringLiteral(".HTML");
        if (TextFileLoader::load(*chosen, *services_.converter, *RichEdit1->document(), &error)) {
            Engine->state().ReadBuffer.clear();
            moveCaretUntracked(0);
        } else {
            services_.dialogs->message(this, readDirectly ? error : ConvertFailedMessage);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : EditorLinesAsShown()) {
        if (file.write(line.toUtf8()) < 0 || file.write("\r\n", 2) != 2) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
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

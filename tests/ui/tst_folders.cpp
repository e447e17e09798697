// Tests of the window's folders when they are given: the state files in one, the help document
// in another, nothing in the folder the program starts in.
#include "support/FakeClock.h"
#include "support/FakeConverter.h"
#include "support/FakeMusicPlayer.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/Fonts.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm4.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace zl;
using namespace zl::test;

namespace {

// Each test builds a TForm1 on fakes for dialogs, clock, converter and music player, passing the
// state folder first and the help folder second, then checks both the form and the disk. A Folders
// object supplies the directories, and the working directory moves to its start folder before the
// form exists. Input files are written with writeFile, also before construction, and helpShown
// reads the help window through the form's own action.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A temporary machine: the folder the program starts in, a state folder and a help folder.
struct Folders {
    // Must stay the first member: members initialize in declaration order, and make() creates the
    // other folders below this path.
    QTemporaryDir root;
    QString start = make("start");
    QString state = make("state");
    QString help = make("help");
    QString previous = QDir::currentPath();

    QString make(const char* name)
    {
        QDir(root.path()).mkpath(QString::fromLatin1(name));
        return QDir(root.path()).filePath(QString::fromLatin1(name));
    }
    // The destructor body runs before root is destroyed, so the process has left the temporary
    // tree by the time it is removed.
    ~Folders() { QDir::setCurrent(previous); }
};

// The text the help window shows when F1 is pressed; empty when none opens.
QString helpShown(TForm1& form)
{
    QString shown;
    // Queued before the trigger because a modal window runs its event loop inside trigger(). The
    // lambda fires there, copies the text, then closes the window so that trigger() can return.
    QTimer::singleShot(0, [&] {
        if (QPointer<TForm4> help = qobject_cast<TForm4*>(QApplication::activeModalWidget())) {
            shown = help->RichEdit1->toPlainText();
            help->close();
        }
    });
    form.ActHelp->trigger();
    return shown;
}

} // namespace

class TestFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void givenFoldersHoldTheFiles();
    void helpOnlyInTheStartFolderIsNotFound();
};

void TestFolders::givenFoldersHoldTheFiles()
{
    Folders dirs;
    QVERIFY(QDir::setCurrent(dirs.start));
    QVERIFY(writeFile(QDir(dirs.help).filePath(QStringLiteral("Readme.rtf")),
                      "{\\rtf1 installed help}"));
    QVERIFY(writeFile(QDir(dirs.state).filePath(QStringLiteral("LastEdit")), "kept text"));
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeConverter converter;
    FakeMusicPlayer player;
    {
        TForm1 form({&dialogs, &clock, &converter, &player}, {dirs.state, dirs.help});
        QCOMPARE(form.StartDir, dirs.state);
        // The file dialogs open where the program started, not among its state files.
        QCOMPARE(form.OpenDir, dirs.start);
        // Two empty answers, one for each dialog triggered below: both are cancelled, so the
        // editor must still hold "kept text" afterwards.
        dialogs.openAnswers.enqueue(std::nullopt);
        dialogs.openAnswers.enqueue(std::nullopt);
        form.ActLoadFromFile->trigger();
        form.N34->trigger(); // the music file
        QCOMPARE(dialogs.openDirs, (QStringList{dirs.start, dirs.start}));
        QVERIFY(form.MnHelp->isVisible());
        QCOMPARE(form.RichEdit1->toPlainText(), QStringLiteral("kept text"));
        QCOMPARE(helpShown(form), QStringLiteral("installed help"));
        form.RichEdit1->setPlainText(QStringLiteral("text at exit"));
        form.ActClose->trigger();
    }
    // QFileInfo gives size 0 for a file that does not exist, so this also proves that closing
    // wrote it.
    QCOMPARE(QFileInfo(QDir(dirs.state).filePath(QStringLiteral("ZLData"))).size(), 1912);
    QFile lastEdit(QDir(dirs.state).filePath(QStringLiteral("LastEdit")));
    QVERIFY(lastEdit.open(QIODevice::ReadOnly));
    QVERIFY(lastEdit.readAll().contains("text at exit"));
    QCOMPARE(QDir(dirs.start).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(QDir(dirs.help).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("Readme.rtf")});
}

void TestFolders::helpOnlyInTheStartFolderIsNotFound()
{
    Folders dirs;
    QVERIFY(QDir::setCurrent(dirs.start));
    // The working directory is the start folder, so a lookup by bare file name would find this
    // copy and fail the checks below.
    QVERIFY(writeFile(QDir(dirs.start).filePath(QStringLiteral("Readme.rtf")), "{\\rtf1 old}"));
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeConverter converter;
    FakeMusicPlayer player;
    TForm1 form({&dialogs, &clock, &converter, &player}, {dirs.state, dirs.help});
    QVERIFY(!form.MnHelp->isVisible());
    QCOMPARE(helpShown(form), QString());
}

QTEST_MAIN(TestFolders)
#include "tst_folders.moc"

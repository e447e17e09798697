// The music commands of the window with the real player and real sound, into a private
// PulseAudio null sink: pick a file and hear it loop, stop it, start it again, and get it back
// after a restart.
#include "RealWindows.h"
#include "support/PulseServer.h"
#include "ui/widgets/TTimer.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace zl;
using namespace zl::test;

class TestMusicReal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pickStopStartAndRestore();

private:
    // What the sink played while `action` ran and for `ms` afterwards.
    template <typename F> SilenceReport recordWhile(F action, int ms);

    std::unique_ptr<PulseServer> pulse_;
    QTemporaryDir dir_;
    QString mp3_;
};

void TestMusicReal::initTestCase()
{
    pulse_ = std::make_unique<PulseServer>();
    QVERIFY2(pulse_->running(), qPrintable(pulse_->error()));
    const QString wav = dir_.filePath(QStringLiteral("tone.wav"));
    mp3_ = dir_.filePath(QStringLiteral("tone.mp3"));
    QVERIFY(writeToneWav(wav, 1.0, 440.0));
    QVERIFY(encodeSound(wav, mp3_));
}

template <typename F> SilenceReport TestMusicReal::recordWhile(F action, int ms)
{
    if (!pulse_->startRecording())
        return {};
    action();
    QTest::qWait(ms);
    return analyseSilence(pulse_->stopRecording());
}

void TestMusicReal::pickStopStartAndRestore()
{
    QTemporaryDir home;
    {
        RealWindows w(home.path());
        TForm1& f = *w.form1;
        f.MnRemAll->trigger();
        w.dialogs.openAnswers.enqueue(mp3_);
        // The 1 s file repeats through the window's own notice handling, with no gap.
        SilenceReport report = recordWhile(
            [&] {
                f.N34->trigger();
                QCOMPARE(w.player.Tag, 1);
            },
            3300);
        QVERIFY2(report.soundSeconds() > 3.0, qPrintable(QString::number(report.soundSeconds())));
        QVERIFY2(report.longestGapMs() < 20.0, qPrintable(QString::number(report.longestGapMs())));
        QVERIFY(w.dialogs.messages.isEmpty());

        // Stopped: silence.
        Q_EMIT f.N4->menu()->aboutToShow();
        QVERIFY(f.N36->isEnabled());
        f.N36->trigger();
        QCOMPARE(w.player.Tag, 0);
        report = recordWhile([] {}, 800);
        QVERIFY(report.firstSound < 0);

        // Started again by hand.
        Q_EMIT f.N4->menu()->aboutToShow();
        QVERIFY(f.N35->isEnabled());
        report = recordWhile([&] { f.N35->trigger(); }, 1500);
        QCOMPARE(w.player.Tag, 1);
        QVERIFY2(report.soundSeconds() > 1.2, qPrintable(QString::number(report.soundSeconds())));
        f.ActClose->trigger();
    }
    {
        // The next start brings it back, and it keeps looping.
        RealWindows w(home.path());
        QVERIFY(w.form1->TMusicOn->isActive());
        const SilenceReport report = recordWhile(
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!w.form1->TMusicOn->isActive(), 3000); }, 2500);
        QCOMPARE(w.player.Tag, 1);
        QVERIFY2(report.soundSeconds() > 2.2, qPrintable(QString::number(report.soundSeconds())));
        QVERIFY(report.longestGapMs() < 20.0);
        w.form1->ActClose->trigger();
    }
}

QTEST_MAIN(TestMusicReal)
#include "tst_music_real.moc"

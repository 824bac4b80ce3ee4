/*
 * Starts the built corvane_vpn program as a child process and judges it only by its exit, its
 * stdout and stderr markers and the files it leaves. A fresh start must reach onboarding and write
 * a screenshot. A second start while one runs must end at once and make the first log a show
 * request. A start as an unprivileged user must bring up its window without calling pkexec. Each
 * test builds its child's environment with isolatedEnvironment under its own QTemporaryDir, so
 * runs never share a lock, home or data folder, and steers the child through CORVANE_ variables.
 */
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "fixtures/test_support.h"

using namespace corvane;

namespace {

// The program in a sealed-off environment: its own temporary folder (and so
// its own single-instance lock), home and data folders, offscreen display.
QProcessEnvironment isolatedEnvironment(const QString &root) {
    // Starts from the caller's environment so PATH and library settings still reach the child;
    // only the keys below are replaced or dropped.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only tmp and home are created here; the XDG paths under home are set but not made.
    QDir(root).mkpath("tmp");
    QDir(root).mkpath("home");
    env.insert("TMPDIR", root + "/tmp");
    env.insert("HOME", root + "/home");
    env.insert("XDG_DATA_HOME", root + "/home/.local/share");
    env.insert("XDG_CONFIG_HOME", root + "/home/.config");
    env.insert("XDG_CACHE_HOME", root + "/home/.cache");
    // Without a session bus address the child cannot reach the desktop's D-Bus session.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Enables the router's info logging, whose "location /onboarding" lines
    // freshStartShowsOnboarding looks for in stderr.
    env.insert("QT_LOGGING_RULES", "corvane.router.info=true");
    env.insert("CORVANE_STARTUP_TRACE", "1");
    // A fixed English locale keeps the compared texts independent of the machine's language.
    env.insert("LANG", "en_US.UTF-8");
    env.insert("LANGUAGE", "en");
    return env;
}

// The build folder, next to bin/.
QString buildDir() {
    // test::binDir() is the bin folder, so ".." gives its parent, where the screenshot is written.
    return QDir(test::binDir()).absoluteFilePath("..");
}

}  // namespace

class HostProgramTest : public QObject {
    Q_OBJECT

private slots:
    void freshStartShowsOnboarding() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The screenshot goes to the build folder, which outlives the temporary root; any old one
        // is removed first so a stale image cannot pass the checks.
        const QString screenshot = QDir(buildDir()).filePath("onboarding-start.png");
        QFile::remove(screenshot);

        QProcess program;
        QProcessEnvironment env = isolatedEnvironment(root.path());
        env.insert("CORVANE_SCREENSHOT", screenshot);
        // The delay is shorter than the quit time (1200 ms against 2500 ms), so the picture is due
        // while the window is still up.
        env.insert("CORVANE_SCREENSHOT_DELAY_MS", "1200");
        env.insert("CORVANE_QUIT_AFTER_MS", "2500");
        program.setProcessEnvironment(env);
        // --no-elevate skips the elevation step, so this process itself draws the window.
        program.start(test::binPath("corvane_vpn"), {"--no-elevate"});
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(err));
        QVERIFY2(out.contains("first-frame-epoch-ms="), qPrintable(out));
        // The router log must show the fresh profile landing on onboarding and never on /home.
        QVERIFY2(err.contains("location /onboarding"), qPrintable(err));
        QVERIFY2(!err.contains("location /home"), qPrintable(err));

        QImage picture(screenshot);
        QVERIFY2(!picture.isNull(), "no screenshot was written");
        // Dividing by the device pixel ratio compares the logical size, so a high-DPI screenshot
        // with twice the pixels still matches 480 × 820.
        QCOMPARE(picture.size() / picture.devicePixelRatio(), QSize(480, 820));
        // The first page's picture: a blue-to-violet circle in the upper half
        // of an otherwise dark page.
        int accentPixels = 0;
        // Only the upper half is scanned: at ratio 1 that is 410 rows of 480 pixels, 196800 in
        // all.
        for (int y = 0; y < picture.height() / 2; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                // A pixel counts when it is strongly blue and not very red: (90, 120, 240) counts,
                // while white (255, 255, 255) and dark grey do not.
                if (colour.blue() > 200 && colour.red() < 160) {
                    ++accentPixels;
                }
            }
        }
        // More than 2000 such pixels, about 1% of the scanned area at ratio 1, are needed; the
        // count is printed on failure.
        QVERIFY2(accentPixels > 2000, qPrintable(QString::number(accentPixels)));
    }

    // Both starts share one environment and so one TMPDIR, which is where the single-instance
    // guard looks.
    void secondStartRaisesTheFirstAndEnds() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QProcessEnvironment env = isolatedEnvironment(root.path());

        QProcess first;
        QProcessEnvironment firstEnv = env;
        // 20 s leaves room for the second start and its checks before the first would quit by
        // itself; it is terminated below anyway.
        firstEnv.insert("CORVANE_QUIT_AFTER_MS", "20000");
        first.setProcessEnvironment(firstEnv);
        first.start(test::binPath("corvane_vpn"), {"--no-elevate"});
        QVERIFY(first.waitForStarted());
        QString firstOut;
        // Output is appended across retries because readAllStandardOutput consumes what it
        // returns, so a marker split over two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT((firstOut += QString::fromUtf8(first.readAllStandardOutput()))
                                     .contains("first-frame-epoch-ms="),
                                 30000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(test::binPath("corvane_vpn"), {"--no-elevate"});
        // The second start must end on its own within 15 s with code 0, so finding a running
        // instance counts as a normal end.
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The second start never got as far as a window of its own.
        QVERIFY(!second.readAllStandardOutput().contains("first-frame"));
        // The same buffer keeps the earlier output while waiting for the first instance to log the
        // show request the second one sent.
        QTRY_VERIFY_WITH_TIMEOUT((firstOut += QString::fromUtf8(first.readAllStandardOutput()))
                                     .contains("instance-show-requested"),
                                 10000);

        // terminate() sends SIGTERM; the wait makes sure the process is gone before the temporary
        // root is removed.
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    void unprivilegedStartRunsTheWindowItself() {
        // As "nobody" with a pkexec on the path that records being called:
        // the window comes up as that user and pkexec is never asked.
        const bool root = geteuid() == 0;
        // As root, setpriv drops to uid and gid 65534; without root the test already runs
        // unprivileged and starts the program directly.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (root && setpriv.isEmpty()) {
            QSKIP("needs setpriv to run the program as an unprivileged user");
        }
        const QString executable = test::binPath("corvane_vpn");
        if (root) {
            // A build folder under a private home cannot be reached as nobody.
            QProcess probe;
            // /bin/test -x run as uid 65534 succeeds only if that user can search every folder on
            // the executable's path.
            probe.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/test",
                                  "-x", executable});
            if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
                QSKIP("the built program is not reachable for an unprivileged user");
            }
        }
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Read, write and search for others let the unprivileged child reach the fake pkexec and
        // create the record file here.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString record = folder.filePath("pkexec-called");
        QFile fake(folder.filePath("pkexec"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // The fake only touches the record file and exits with a non-zero code, so any call leaves
        // a trace.
        fake.write("#!/bin/sh\ntouch \"" + record.toUtf8() + "\"\nexit 126\n");
        fake.close();
        // Others may read and run the script but not change it.
        fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);

        QProcessEnvironment env = isolatedEnvironment(folder.path());
        // Folders the unprivileged user can write.
        for (const char *name : {"tmp", "home"}) {
            // isolatedEnvironment made tmp and home as this process's user; uid 65534 must be able
            // to write them, as TMPDIR and HOME point there.
            QFile::setPermissions(folder.filePath(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther);
        }
        // The folder comes first on PATH, so a lookup of pkexec by name finds the fake before any
        // real one.
        env.insert("PATH", folder.path() + ":/usr/bin:/bin");
        env.insert("CORVANE_QUIT_AFTER_MS", "1500");
        QProcess program;
        program.setProcessEnvironment(env);
        // No --no-elevate here: the elevation step runs, and the checks below show it neither
        // stops the window nor calls pkexec.
        if (root) {
            program.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", executable,
                                    "--flag"});
        } else {
            program.start(executable, {"--flag"});
        }
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(QString::fromUtf8(program.readAllStandardError())));
        QVERIFY2(out.contains("first-frame-epoch-ms="), qPrintable(out));
        // The record file exists only if the fake pkexec ran.
        QVERIFY(!QFile::exists(record));
    }
};

// The test process needs no GUI application of its own; only the child draws, offscreen.
QTEST_GUILESS_MAIN(HostProgramTest)
#include "tst_host_program.moc"

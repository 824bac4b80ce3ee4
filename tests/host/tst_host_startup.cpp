/*
 * Tests the host start-up sequence at two levels. runHostStartup is driven through FakePlatform,
 * which records every platform call in order, so the table in sequence_data pins down which steps
 * run for each mix of arguments, elevation answer and single-instance claim. The remaining tests
 * use the real PosixHostPlatform and InstanceServer against the lock and socket paths.
 * initTestCase must point TMPDIR at the private folder before any of those run, and all of them
 * then share that one folder.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <thread>

#include "platform/posix/instance_server.h"
#include "platform/posix/posix_host_platform.h"
#include "startup.h"

using namespace corvane::host;

namespace {

// Appends each call's name to calls and answers from the public fields, so a test sets elevated,
// relaunchWorks and claim before the run and reads calls and relaunchArguments after it.
class FakePlatform final : public HostPlatform {
public:
    bool isElevated() override {
        calls.push_back("isElevated");
        return elevated;
    }
    bool relaunchElevated(const std::vector<std::string> &arguments) override {
        calls.push_back("relaunch");
        relaunchArguments = arguments;
        return relaunchWorks;
    }
    InstanceClaim claimSingleInstance() override {
        calls.push_back("claim");
        return claim;
    }
    // Always reports success; no row in the table exercises a failing bind.
    bool bindChildProcesses() override {
        calls.push_back("bind");
        return true;
    }
    void attachConsole() override { calls.push_back("console"); }
    void initializeComponents() override { calls.push_back("components"); }

    bool elevated = true;
    bool relaunchWorks = true;
    InstanceClaim claim = InstanceClaim::First;
    std::vector<std::string> calls;
    std::vector<std::string> relaunchArguments;
};

// Converts to QStringList so QCOMPARE can print both sides on a mismatch.
QStringList toList(const std::vector<std::string> &values) {
    QStringList list;
    for (const auto &value : values) {
        list.append(QString::fromStdString(value));
    }
    return list;
}

}  // namespace

// Registers InstanceClaim with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(InstanceClaim)

class HostStartupTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        // The single-instance lock and socket live in $TMPDIR; keep them
        // away from a real instance on this machine.
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    }

    void sequence_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("elevated");
        QTest::addColumn<bool>("relaunchWorks");
        QTest::addColumn<InstanceClaim>("claim");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<bool>("proceed");

        // The full run order is elevation check, claim, child binding, console, components; rows
        // that stop early expect only the calls up to the deciding step.
        const QStringList full = {"isElevated", "claim", "bind", "console", "components"};
        QTest::newRow("elevated, first instance")
            << QStringList{} << true << true << InstanceClaim::First << full << true;
        QTest::newRow("guard unavailable still starts")
            << QStringList{} << true << true << InstanceClaim::Unguarded << full << true;
        // Not elevated with a working relaunch: the calls stop after relaunch and proceed is
        // false; --x checks that arguments are handed over.
        QTest::newRow("not elevated hands over")
            << QStringList{"--x"} << false << true << InstanceClaim::First
            << QStringList{"isElevated", "relaunch"} << false;
        // A refused relaunch also ends without proceeding, and still with exit code 0.
        QTest::newRow("elevation refused ends quietly")
            << QStringList{} << false << false << InstanceClaim::First
            << QStringList{"isElevated", "relaunch"} << false;
        // AlreadyRunning stops right after the claim, before binding.
        QTest::newRow("second instance ends")
            << QStringList{} << true << true << InstanceClaim::AlreadyRunning
            << QStringList{"isElevated", "claim"} << false;
        // --no-elevate drops isElevated from the calls even though elevated is false, so the run
        // goes straight to the claim.
        QTest::newRow("no-elevate skips the elevation step")
            << QStringList{"--no-elevate"} << false << true << InstanceClaim::First
            << QStringList{"claim", "bind", "console", "components"} << true;
    }

    void sequence() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, elevated);
        QFETCH(bool, relaunchWorks);
        QFETCH(InstanceClaim, claim);
        QFETCH(QStringList, expectedCalls);
        QFETCH(bool, proceed);

        std::vector<std::string> raw;
        for (const QString &argument : arguments) {
            raw.push_back(argument.toStdString());
        }
        FakePlatform platform;
        platform.elevated = elevated;
        platform.relaunchWorks = relaunchWorks;
        platform.claim = claim;
        // parseStartupOptions turns the raw strings into options such as the elevate switch;
        // runHostStartup then calls the platform and reports whether to go on.
        const StartupDecision decision = runHostStartup(platform, parseStartupOptions(raw));
        QCOMPARE(toList(platform.calls), expectedCalls);
        QCOMPARE(decision.proceed, proceed);
        // Every row, refusals and the second instance included, expects exit code 0.
        QCOMPARE(decision.exitCode, 0);
        // calls[1] is relaunch only in the not-elevated rows, where calls[0] is isElevated.
        if (platform.calls.size() > 1 && platform.calls[1] == "relaunch") {
            // The elevated copy gets the same arguments.
            QCOMPARE(toList(platform.relaunchArguments), arguments);
        }
    }

    void secondClaimAsksTheFirstToShow() {
        PosixHostPlatform first;
        QCOMPARE(first.claimSingleInstance(), InstanceClaim::First);
        // The server is started on this thread, so its showRequested is handled through this
        // thread's event loop.
        InstanceServer server;
        QVERIFY(server.start());
        QSignalSpy shown(&server, &InstanceServer::showRequested);

        // The later start runs in its own thread: it waits for the answer of
        // this (event-loop) thread.
        InstanceClaim secondClaim = InstanceClaim::First;
        std::thread later([&secondClaim] {
            PosixHostPlatform second;
            secondClaim = second.claimSingleInstance();
        });
        // QTRY_COMPARE processes events while polling, which lets the server take the later
        // start's request and emit showRequested once.
        QTRY_COMPARE(shown.size(), 1);
        // join comes after the signal, so the thread's claim has returned before secondClaim is
        // read.
        later.join();
        QCOMPARE(secondClaim, InstanceClaim::AlreadyRunning);
    }

    void socketIsOwnerOnly() {
        PosixHostPlatform platform;
        QCOMPARE(platform.claimSingleInstance(), InstanceClaim::First);
        InstanceServer server;
        QVERIFY(server.start());
        struct stat info {};
        QCOMPARE(stat(instanceSocketPath().c_str(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        // Masking with 077 keeps the group and other permission bits; all must be zero, so only
        // the owner can reach the socket.
        QCOMPARE(info.st_mode & 077, 0u);
    }

    void leftoversOfACrashDoNotBlock() {
        // A crashed instance leaves its lock file (with its dead process id)
        // and its socket file behind.
        const pid_t child = fork();
        if (child == 0) {
            QLockFile lock(QString::fromStdString(instanceLockPath()));
            lock.setStaleLockTime(0);
            // _exit skips destructors, so QLockFile's destructor never runs in the child.
            _exit(lock.tryLock(0) ? 0 : 1);  // exits without unlocking
        }
        int status = 0;
        // Exit code 0 proves the child got the lock; the file must still be there afterwards.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(QString::fromStdString(instanceLockPath())));

        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = instanceSocketPath();
        // path.size() + 1 copies the terminating zero as well.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // bind creates the socket file; closing without listen leaves a file where a connect is
        // refused.
        QCOMPARE(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        close(fd);  // the file stays, nobody listens

        PosixHostPlatform platform;
        // With both leftovers present, the claim must still be First and the server must start on
        // the same socket path.
        QCOMPARE(platform.claimSingleInstance(), InstanceClaim::First);
        InstanceServer server;
        QVERIFY(server.start());
    }

    // With no server running in the private TMPDIR, the show request has nobody to deliver to.
    void noListenerMeansNoDelivery() { QVERIFY(!requestRunningInstanceShow()); }

    void linuxWindowNeverAsksForRights() {
        // Whoever starts it, the window starts itself: the core launcher
        // gives the network capabilities to the core alone.
        PosixHostPlatform platform;
        // The POSIX platform reports elevated whoever runs it, and refuses any relaunch.
        QVERIFY(platform.isElevated());
        QVERIFY(!platform.relaunchElevated({"--flag"}));
    }
};

// Creates the application object whose event loop QSignalSpy and the QTRY macros rely on.
QTEST_MAIN(HostStartupTest)
#include "tst_host_startup.moc"

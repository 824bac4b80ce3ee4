// The core launcher's checks (arguments, the core's path and ownership, the
// settings file, the environment, the parent) and the built program's
// refusals that need neither root nor capabilities.
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform/core_launcher_codes.h"
#include "core_launcher.h"
#include "fixtures/test_support.h"

using namespace corvane;
using namespace corvane::launcher;

// Registers Trust with the meta-type system so that data rows can carry it and QFETCH can read it.
Q_DECLARE_METATYPE(corvane::launcher::Trust)

namespace {

// Converts test arguments into the std::string vector the launcher's functions take; toStdString
// encodes each item as UTF-8.
std::vector<std::string> toVector(const QStringList &list) {
    std::vector<std::string> result;
    for (const QString &item : list) {
        result.push_back(item.toStdString());
    }
    return result;
}

QStringList toList(const std::vector<std::string> &list) {
    QStringList result;
    for (const std::string &item : list) {
        result.append(QString::fromStdString(item));
    }
    return result;
}

// Writes the content and then sets the mode with chmod, so the file ends up with exactly the given
// mode whatever the umask. Returns false if opening, a short write or chmod fails.
bool writeFile(const QString &path, const QByteArray &content, mode_t mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        return false;
    }
    file.close();
    return chmod(QFile::encodeName(path).constData(), mode) == 0;
}

}  // namespace

class CoreLauncherTest : public QObject {
    Q_OBJECT

private:
    // Fixtures live under the build folder: its folders belong to root or
    // to the user running the tests, unlike the shared temporary folder.
    // A folder for the fixtures whose every folder up to "/" only root or we
    // may change, as the launcher demands of the core's: the build tree, or
    // else the home folder (a tree under /tmp, say, fails the check itself).
    // Empty when neither is.
    QString fixtureRoot() const {
        // Candidates are tried in order: the parent of the binary folder, then the home folder.
        const QStringList candidates{QDir(test::binDir()).absoluteFilePath(".."), QDir::homePath()};
        for (const QString &candidate : candidates) {
            // canonicalFilePath resolves links and "..", so the trust check walks the real
            // folders.
            const QString folder = QFileInfo(candidate).canonicalFilePath();
            // A probe file is checked with the same checkTrusted the tests use. If it passes, a
            // fixture created under this folder fails only for the reason its own row sets up. The
            // probe folder is removed when probe goes out of scope.
            QTemporaryDir probe(folder + "/launcher-probe-XXXXXX");
            const QString file = probe.filePath("probe");
            if (probe.isValid() && writeFile(file, "", 0644) &&
                checkTrusted(QFile::encodeName(file).toStdString(), owner()) == Trust::Trusted) {
                return folder;
            }
        }
        return {};
    }
    // The uid passed as the trusted owner: the real user id of the test process.
    uid_t owner() const { return getuid(); }

private slots:
    // Accepted requests become "sing-box" followed by the same arguments. Anything else makes
    // parseArguments return nothing: no command, a missing or empty file, a file starting with a
    // dash, -D, an extra argument, another command, or version with more.
    void argumentsAreOnlyTheEnginesOnes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("core");
        QTest::newRow("run") << QStringList{"run", "-c", "/s/config.json"} << true
                             << QStringList{"sing-box", "run", "-c", "/s/config.json"};
        QTest::newRow("check, relative file")
            << QStringList{"check", "-c", "config.json"} << true
            << QStringList{"sing-box", "check", "-c", "config.json"};
        QTest::newRow("version") << QStringList{"version"} << true
                                 << QStringList{"sing-box", "version"};
        QTest::newRow("nothing") << QStringList{} << false << QStringList{};
        QTest::newRow("run without a file") << QStringList{"run", "-c"} << false << QStringList{};
        QTest::newRow("a file that is an option")
            << QStringList{"run", "-c", "-D"} << false << QStringList{};
        QTest::newRow("empty file") << QStringList{"run", "-c", ""} << false << QStringList{};
        QTest::newRow("working folder switch")
            << QStringList{"run", "-D", "/tmp", "-c", "x.json"} << false << QStringList{};
        QTest::newRow("extra argument")
            << QStringList{"run", "-c", "x.json", "--disable-color"} << false << QStringList{};
        QTest::newRow("another command")
            << QStringList{"generate", "-c", "x.json"} << false << QStringList{};
        QTest::newRow("version with more") << QStringList{"version", "x"} << false << QStringList{};
    }

    void argumentsAreOnlyTheEnginesOnes() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QFETCH(QStringList, core);
        const std::optional<Request> request = parseArguments(toVector(arguments));
        QCOMPARE(request.has_value(), accepted);
        if (request) {
            // coreArguments is checked only for accepted rows; the core column is empty for the
            // others.
            QCOMPARE(toList(coreArguments(*request)), core);
        }
    }

    // fileMode and folderMode are applied to the core and to its folder "lib". otherOwner and
    // otherGroup give the core a different owner or group.
    void trustOfTheCoreAndItsFolders_data() {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("otherGroup");
        QTest::addColumn<Trust>("expected");
        QTest::newRow("owner's, read-only for others")
            << 0755 << 0755 << false << false << Trust::Trusted;
        // 0757 gives others write on the file and 0777 gives it on the folder; both count as
        // Writable, as does 0775 when the file's group is not root's.
        QTest::newRow("writable by others") << 0757 << 0755 << false << false << Trust::Writable;
        QTest::newRow("folder writable by others")
            << 0755 << 0777 << false << false << Trust::Writable;
        QTest::newRow("writable by a group other than root's")
            << 0775 << 0755 << false << true << Trust::Writable;
        QTest::newRow("somebody else's file") << 0755 << 0755 << true << false << Trust::NotOwned;
    }

    void trustOfTheCoreAndItsFolders() {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(bool, otherOwner);
        QFETCH(bool, otherGroup);
        QFETCH(Trust, expected);
        // The test is skipped, not failed, when no folder passes the ancestor check, because any
        // fixture there would be refused for its ancestors.
        const QString fixtures = fixtureRoot();
        if (fixtures.isEmpty()) {
            QSKIP("neither the build tree nor the home folder is root's or ours all the way up");
        }
        QTemporaryDir root(fixtures + "/launcher-XXXXXX");
        QVERIFY(root.isValid());
        const QString folder = root.filePath("lib");
        QVERIFY(QDir().mkpath(folder));
        const QString core = folder + "/sing-box";
        QVERIFY(writeFile(core, "#!/bin/sh\n", static_cast<mode_t>(fileMode)));
        // The folder mode is set after the core is written inside it.
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(folderMode)), 0);
        uid_t trusted = owner();
        if (otherOwner) {
            if (getuid() == 0) {
                // As root, the file is handed to uid 65534 while the trusted id stays root's; the
                // -1 leaves the group unchanged.
                QCOMPARE(chown(QFile::encodeName(core).constData(), 65534, static_cast<gid_t>(-1)),
                         0);
            } else {
                // Not root: our own file stands for somebody else's.
                trusted = getuid() + 1;
            }
        }
        if (otherGroup) {
            if (getuid() == 0) {
                // As root, the file gets group 65534. As a user, it keeps the user's own group,
                // which differs from root's unless getgid() is 0, and that case is skipped.
                QCOMPARE(chown(QFile::encodeName(core).constData(), static_cast<uid_t>(-1), 65534),
                         0);
            } else if (getgid() == 0) {
                QSKIP("the user's own group is root's");
            }
            // chown may clear mode bits.
            QCOMPARE(chmod(QFile::encodeName(core).constData(), static_cast<mode_t>(fileMode)), 0);
        }
        QCOMPARE(checkTrusted(QFile::encodeName(core).toStdString(), trusted), expected);
        // Returns the folder to 0755 before the temporary folder is removed.
        chmod(QFile::encodeName(folder).constData(), 0755);
    }

    void missingAndOddPaths() {
        const QString fixtures = fixtureRoot();
        if (fixtures.isEmpty()) {
            QSKIP("neither the build tree nor the home folder is root's or ours all the way up");
        }
        QTemporaryDir root(fixtures + "/launcher-XXXXXX");
        QVERIFY(root.isValid());
        const std::string base = QFile::encodeName(root.path()).toStdString();
        // Missing covers an absent file, an absent folder on the way to it, and any relative path.
        QCOMPARE(checkTrusted(base + "/nothing", owner()), Trust::Missing);
        QCOMPARE(checkTrusted(base + "/nothing/sing-box", owner()), Trust::Missing);
        QCOMPARE(checkTrusted("relative/sing-box", owner()), Trust::Missing);
        QCOMPARE(checkTrusted(base, owner()), Trust::NotRegular);
        // The link points at "elsewhere", which does not exist. Getting NotRegular rather than
        // Missing shows that checkTrusted looks at the link itself and does not follow it.
        QVERIFY(QFile::link(root.filePath("elsewhere"), root.filePath("link")));
        QCOMPARE(checkTrusted(base + "/link", owner()), Trust::NotRegular);
    }

    // coreFromSettings skips "#" lines and blank lines and trims spaces around the key and the
    // value. It accepts exactly one core= line with an absolute path; a relative or empty path, a
    // repeated key, an unknown key, a line without "=" or no setting at all is refused.
    void settingsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("core");  // null: refused
        QTest::newRow("one line") << "core=/opt/sing-box/sing-box\n"
                                  << "/opt/sing-box/sing-box";
        QTest::newRow("comments and blanks") << "# where the core is\n\n  core = /opt/core  \n"
                                             << "/opt/core";
        QTest::newRow("relative path") << "core=sing-box\n" << QString();
        QTest::newRow("empty path") << "core=\n" << QString();
        QTest::newRow("twice") << "core=/a\ncore=/b\n" << QString();
        QTest::newRow("unknown key") << "program=/a\n" << QString();
        QTest::newRow("not a setting") << "/a\n" << QString();
        QTest::newRow("nothing set") << "# empty\n" << QString();
    }

    void settingsText() {
        QFETCH(QString, text);
        QFETCH(QString, core);
        const std::optional<std::string> named = coreFromSettings(text.toStdString());
        QCOMPARE(named.has_value(), !core.isNull());
        if (named) {
            QCOMPARE(QString::fromStdString(*named), core);
        }
    }

    // resolveCorePath takes the settings path, the default core path, the trusted owner and an out
    // code. It returns the canonical path of the core to run, or nothing with the reason in the
    // code.
    void corePathResolution() {
        const QString fixtures = fixtureRoot();
        if (fixtures.isEmpty()) {
            QSKIP("neither the build tree nor the home folder is root's or ours all the way up");
        }
        QTemporaryDir root(fixtures + "/launcher-XXXXXX");
        QVERIFY(root.isValid());
        const QString installed = root.filePath("sing-box");
        const QString other = root.filePath("other-core");
        const QString settings = root.filePath("core-launcher.conf");
        QVERIFY(writeFile(installed, "x", 0755));
        QVERIFY(writeFile(other, "x", 0755));
        const auto resolve = [&](const QString &core, int *code) {
            *code = 0;
            const std::optional<std::string> path =
                resolveCorePath(QFile::encodeName(settings).toStdString(),
                                QFile::encodeName(core).toStdString(), owner(), code);
            return path ? QString::fromStdString(*path) : QString();
        };
        // Expected paths are canonical because the result has links resolved, and root.path()
        // itself may lie under a link.
        const QString canonicalRoot = QFileInfo(root.path()).canonicalFilePath();
        int code = 0;

        // No settings file: the installed core.
        QCOMPARE(resolve(installed, &code), canonicalRoot + "/sing-box");
        // A link at the core path counts as its target, checked there.
        QVERIFY(QFile::link(other, root.filePath("linked")));
        QCOMPARE(resolve(root.filePath("linked"), &code), canonicalRoot + "/other-core");

        // A default core that does not exist gives nothing and kCoreMissing.
        QCOMPARE(resolve(root.filePath("absent"), &code), QString());
        QCOMPARE(code, int(kCoreMissing));

        // Making the core world-writable turns the result into kCoreUntrusted. The mode is
        // restored right after, so the later steps can use the same core.
        QCOMPARE(chmod(QFile::encodeName(installed).constData(), 0777), 0);
        QCOMPARE(resolve(installed, &code), QString());
        QCOMPARE(code, int(kCoreUntrusted));
        QCOMPARE(chmod(QFile::encodeName(installed).constData(), 0755), 0);

        // The settings file names another core.
        QVERIFY(writeFile(settings, "core=" + QFile::encodeName(other) + "\n", 0644));
        QCOMPARE(resolve(installed, &code), canonicalRoot + "/other-core");
        // A settings file anybody may write is not followed at all.
        QCOMPARE(chmod(QFile::encodeName(settings).constData(), 0666), 0);
        QCOMPARE(resolve(installed, &code), QString());
        QCOMPARE(code, int(kBadSettings));
        // A relative core in a well-protected settings file is still kBadSettings; it does not
        // fall back to the default.
        QVERIFY(writeFile(settings, "core=relative\n", 0644));
        QCOMPARE(resolve(installed, &code), QString());
        QCOMPARE(code, int(kBadSettings));
    }

    void environmentIsCleaned() {
        const char *const environment[] = {"LD_PRELOAD=/tmp/evil.so",
                                           "LANG=ru_RU.UTF-8",
                                           "PATH=/home/me/bin:/usr/bin",
                                           "HOME=/home/me",
                                           "TZ=/home/me/zone",
                                           "LC_ALL=C.UTF-8",
                                           "GCONV_PATH=/tmp",
                                           "STANDIN_FAIL_CHECK=1",
                                           "LC_MESSAGES=en_US.UTF-8",
                                           nullptr};
        // Only PATH, LANG, LC_ALL and LC_MESSAGES survive, and PATH is replaced by a fixed list
        // and placed first. LD_PRELOAD, HOME, TZ, GCONV_PATH and STANDIN_FAIL_CHECK are dropped;
        // the locale variables keep their input order.
        const QStringList clean = toList(cleanEnvironment(environment));
        QCOMPARE(clean, (QStringList{"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=ru_RU.UTF-8",
                                     "LC_ALL=C.UTF-8", "LC_MESSAGES=en_US.UTF-8"}));
        // Even an empty environment produces the fixed PATH.
        const char *const empty[] = {nullptr};
        QCOMPARE(toList(cleanEnvironment(empty)), QStringList{"PATH=/usr/local/bin:/usr/bin:/bin"});
    }

    void expectedParentValue_data() {
        QTest::addColumn<QByteArray>("value");  // null: unset
        QTest::addColumn<int>("expected");      // 0: refused
        // With no value, the fallback argument 4242 is used. A set value must be a plain decimal
        // number: "1", an empty value, a trailing letter, a minus sign and an eleven-digit value
        // are all refused.
        QTest::newRow("unset: the parent at start") << QByteArray() << 4242;
        QTest::newRow("set") << QByteArray("1234") << 1234;
        QTest::newRow("init is nobody's starter") << QByteArray("1") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("not a number") << QByteArray("12a") << 0;
        QTest::newRow("negative") << QByteArray("-5") << 0;
        QTest::newRow("too long") << QByteArray("12345678901") << 0;
    }

    void expectedParentValue() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        const std::optional<pid_t> parent =
            expectedParent(value.isNull() ? nullptr : value.constData(), 4242);
        QCOMPARE(parent.value_or(0), expected);
    }

    void groupMembership() {
        // inGroup is true for both the real and the effective group ids. Counting up from 54321
        // finds an id the process does not belong to, for the negative check.
        QVERIFY(inGroup(getegid()));
        QVERIFY(inGroup(getgid()));
        gid_t stranger = 54321;
        while (inGroup(stranger)) {
            ++stranger;
        }
        QVERIFY(!inGroup(stranger));
    }

    // These rows run the built corvane-core-launcher; kParentEnvironment carries the parent id it
    // expects. -D among the arguments gives kUsage, while a parent id of 999999 or "x" gives
    // kParentGone; message is a substring the error must contain.
    void programRefusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("parent");  // null: the test's own id
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign arguments") << QStringList{"run", "-c", "x.json", "-D", "/"}
                                           << QByteArray() << int(kUsage) << "usage:";
        QTest::newRow("started by someone else")
            << QStringList{"version"} << QByteArray("999999") << int(kParentGone) << "is gone";
        QTest::newRow("malformed parent")
            << QStringList{"version"} << QByteArray("x") << int(kParentGone) << "is gone";
    }

    void programRefusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, parent);
        QFETCH(int, code);
        QFETCH(QString, message);
        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no row value, the test's own pid is set, which is the launcher's real parent, so
        // only the arguments can cause the refusal.
        env.insert(kParentEnvironment, parent.isNull()
                                           ? QString::number(QCoreApplication::applicationPid())
                                           : QString::fromLatin1(parent));
        launcher.setProcessEnvironment(env);
        launcher.start(test::binPath("corvane-core-launcher"), arguments);
        QVERIFY(launcher.waitForFinished(10000));
        // NormalExit makes sure the refusal is an ordinary exit with a code, not a crash or a
        // signal.
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), code);
        const QString err = QString::fromUtf8(launcher.readAllStandardError());
        QVERIFY2(err.startsWith("corvane-core-launcher: ") && err.contains(message),
                 qPrintable(err));
    }

    void withoutRightsOrCoreItRefuses() {
        // Built, the launcher has no file capabilities: a user is refused
        // for that; root needs none and is refused for the missing core.
        if (QFileInfo::exists(kDefaultCorePath)) {
            QSKIP("a core is installed on this machine");
        }
        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kParentEnvironment, QString::number(QCoreApplication::applicationPid()));
        launcher.setProcessEnvironment(env);
        launcher.start(test::binPath("corvane-core-launcher"), {"version"});
        QVERIFY(launcher.waitForFinished(10000));
        const QString err = QString::fromUtf8(launcher.readAllStandardError());
        // Root expects the missing-core code with the default core path in the message. A user
        // expects kNoCapabilities with advice that mentions reinstall.
        if (getuid() == 0) {
            QCOMPARE(launcher.exitCode(), int(kCoreMissing));
            QVERIFY2(err.contains(kDefaultCorePath), qPrintable(err));
        } else {
            QCOMPARE(launcher.exitCode(), int(kNoCapabilities));
            QVERIFY2(err.contains("reinstall"), qPrintable(err));
        }
    }
};

QTEST_GUILESS_MAIN(CoreLauncherTest)
#include "tst_core_launcher.moc"

/*
 * Decides how the VPN core is started and probes its version. coreLauncherFor returns the
 * installed launcher only when this process lacks network rights, a launcher file is installed and
 * the requested core is the one beside the executable; an empty result means the core runs
 * directly. coreLauncherRefusal turns the launcher's reserved exit codes into translated advice.
 * readCoreInfo runs "version" through whichever program was chosen and turns start failures,
 * timeouts, launcher refusals and unexpected output into a CoreInfo state and problem text.
 */
#include "features/vpn/services/core_launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "core/platform/child_process.h"
#include "core/platform/core_launcher_codes.h"
#include "features/vpn/services/owned_process.h"

namespace corvane {

// On other systems the result is always empty, meaning no launcher.
QString installedCoreLauncherPath() {
#ifdef Q_OS_LINUX
    // Resolved against the executable's folder; cleanPath removes any ".." the relative launcher
    // path contains.
    const QString path =
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                            .filePath(QLatin1String(launcher::kLauncherFromProgramDir)));
    // Present even for an account outside its group: the file is there,
    // only starting it is refused.
    if (QFileInfo(path).isFile()) {
        return path;
    }
#endif
    return QString();
}

bool holdsCoreRights() {
    return platform::holdsNetworkRights();
}

QString coreLauncherFor(const QString &corePath) {
    // A process that already holds the rights starts the core directly.
    if (holdsCoreRights()) {
        return QString();
    }
    const QString launcherPath = installedCoreLauncherPath();
    if (launcherPath.isEmpty()) {
        return QString();
    }
    const QString installedCore =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QString::fromLatin1(platform::coreProgramFileName()));
    // Compared as absolute paths; any other core path runs without the launcher.
    if (QFileInfo(corePath).absoluteFilePath() != QFileInfo(installedCore).absoluteFilePath()) {
        return QString();
    }
    return launcherPath;
}

QString coreLauncherNotAllowed() {
    return QCoreApplication::translate(
        "CoreLaunch",
        "Your account may not start the VPN core: add your account to the group corvane-vpn "
        "(sudo adduser $USER corvane-vpn), then sign in again.");
}

std::optional<QString> coreLauncherRefusal(int exitCode) {
    // Codes outside the launcher's reserved range are taken as the program's own exit codes, so
    // nothing is returned for them.
    if (exitCode < launcher::kFirstCode || exitCode > launcher::kLastCode) {
        return std::nullopt;
    }
    const QString core = QString::fromLatin1(launcher::kDefaultCorePath);
    switch (exitCode) {
        case launcher::kNotInGroup:
            return coreLauncherNotAllowed();
        case launcher::kCoreMissing:
            return QCoreApplication::translate(
                       "CoreLaunch",
                       "The VPN core is not installed: download sing-box from its project's "
                       "releases and put the program at %1, owned by root and writable by root "
                       "only.")
                .arg(core);
        case launcher::kCoreUntrusted:
            return QCoreApplication::translate(
                       "CoreLaunch",
                       "The VPN core is not safe to start with network rights: %1 and the folders "
                       "above it must belong to root and be writable by root only (sudo chown "
                       "root:root %1; sudo chmod 755 %1).")
                .arg(core);
        case launcher::kNoCapabilities:
            return QCoreApplication::translate(
                "CoreLaunch",
                "The VPN core launcher has lost its network rights: reinstall the package (sudo "
                "apt-get install --reinstall corvane-vpn).");
        case launcher::kBadSettings:
            return QCoreApplication::translate(
                       "CoreLaunch",
                       "The core launcher's settings file %1 must belong to root and name the core "
                       "as core=/PATH: correct it or remove it.")
                .arg(QString::fromLatin1(launcher::kSettingsPath));
        // A reserved code with no text of its own falls through to the generic line that names the
        // code.
        default:
            break;
    }
    return QCoreApplication::translate("CoreLaunch",
                                       "The VPN core launcher could not start the core (code "
                                       "%1): reinstall the package (sudo apt-get install "
                                       "--reinstall corvane-vpn).")
        .arg(exitCode);
}

QCoro::Task<CoreInfo> readCoreInfo(QString corePath, QString launcherPath,
                                   std::chrono::milliseconds limit) {
    CoreInfo info;
    // Neither a launcher nor a core file: info is returned as constructed, with none of the fields
    // below set.
    if (launcherPath.isEmpty() && !QFileInfo(corePath).isFile()) {
        co_return info;
    }
    // A launcher file this account cannot execute gets the same advice as the launcher's group
    // refusal, without starting anything.
    if (!launcherPath.isEmpty() && !QFileInfo(launcherPath).isExecutable()) {
        info.state = CoreInfo::State::Unavailable;
        info.problem = coreLauncherNotAllowed();
        co_return info;
    }
    const QStringList arguments = {QStringLiteral("version")};
    ProcessHandle process = launcherPath.isEmpty()
                                ? makeOwnedProcess(corePath, arguments, QString())
                                : makeOwnedProcess(launcherPath, arguments, QString());
    if (!launcherPath.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The launcher is given this process's id in the environment variable named by
        // kParentEnvironment.
        environment.insert(QString::fromLatin1(launcher::kParentEnvironment),
                           QString::number(QCoreApplication::applicationPid()));
        process->setProcessEnvironment(environment);
    }
    // Only standard output is read; error output is discarded.
    process->setStandardErrorFile(QProcess::nullDevice());
    // Set before starting, so each early return below reports Unavailable unless a later step
    // overwrites the state.
    info.state = CoreInfo::State::Unavailable;
    try {
        co_await startOwnedProcess(process);
    } catch (...) {
        info.problem = QCoreApplication::translate("CoreLaunch", "the core does not start");
        co_return info;
    }
    // A false result means the limit passed; the process is stopped and the silence is what gets
    // reported.
    if (!co_await waitForProcessExit(process, limit)) {
        try {
            co_await stopOwnedProcess(process);
        } catch (...) {
            // Not answering is what is reported.
        }
        info.problem = QCoreApplication::translate("CoreLaunch", "the core does not answer");
        co_return info;
    }
    // Exit codes are read as launcher refusals only after a normal exit through the launcher; a
    // directly run core's code is checked further down.
    if (process->exitStatus() == QProcess::NormalExit && !launcherPath.isEmpty()) {
        if (process->exitCode() == launcher::kCoreMissing) {
            // A missing core gets its own state and no problem text, although coreLauncherRefusal
            // has a line for this code.
            info.state = CoreInfo::State::Missing;
            co_return info;
        }
        if (const std::optional<QString> refusal = coreLauncherRefusal(process->exitCode())) {
            info.problem = *refusal;
            co_return info;
        }
    }
    // Only the first output line is inspected; for "sing-box version 1.9.0" the version below
    // becomes "1.9.0".
    const QString firstLine =
        QString::fromUtf8(process->readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    static const QString prefix = QStringLiteral("sing-box version ");
    // A crash, a nonzero exit code and an unexpected first line all produce the same problem text.
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0 ||
        !firstLine.startsWith(prefix)) {
        info.problem =
            QCoreApplication::translate("CoreLaunch", "the core does not tell its version");
        co_return info;
    }
    info.state = CoreInfo::State::Installed;
    info.version = firstLine.mid(prefix.size()).trimmed();
    co_return info;
}

}  // namespace corvane

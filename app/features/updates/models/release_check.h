#pragma once

#include <QString>
#include <QUrl>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane {

// This build's version as the update check compares it: the version text
// "1.3.4+43" split at its first "+" into "1.3.4" and the build number "43".
// A missing part is empty.
struct InstalledPackage {
    QString version;
    QString buildNumber;

    InstalledPackage(QString version, QString buildNumber)
        : version(std::move(version)), buildNumber(std::move(buildNumber)) {}

    static InstalledPackage fromVersionText(const QString &text);
    // From the executable's own version (appVersion()).
    static InstalledPackage current();
};

struct ReleaseVersion {
    int major;
    int minor;
    int patch;

    ReleaseVersion(int major, int minor, int patch) : major(major), minor(minor), patch(patch) {}
    auto operator<=>(const ReleaseVersion &) const = default;
};

// "1.3.4" or "2.0.0+7" (the build suffix is ignored), surrounding blanks
// allowed; nothing for any other form ("1.4", "v1.4.0") and for a part too
// large for an int, which no real release has and which must not wrap
// round into a small number.
std::optional<ReleaseVersion> parseReleaseVersion(const QString &text);

// Whether the service's release record ("latest_version",
// "latest_build_number") names a newer release than the installed version
// and build number: the versions compared part by part, and only when they
// are equal the build numbers, which must then both be decimal integers.
// A version that does not parse on either side never offers an update.
bool isNewerRelease(const QString &installedVersion, const QString &installedBuildNumber,
                    const JsonObject &release);

// A field of the release record as text: a text as it is, a number as its
// decimal text, anything else (missing, null, ...) empty.
QString releaseFieldText(const JsonObject &release, const QString &key);

// The release's "download_url" when it may be opened: https with a host and
// no user information (a "user@" part would let an address show one site and
// open another). Nothing for any other value.
std::optional<QUrl> releaseDownloadUri(const JsonValue &value);

}  // namespace corvane

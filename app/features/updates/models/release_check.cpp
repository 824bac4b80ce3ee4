#include "features/updates/models/release_check.h"

#include <QRegularExpression>

#include "core/config/app_version.h"
#include "core/platform/link_opener.h"

namespace corvane {
namespace {

// The record's fields arrive as text or as numbers; a number counts as its
// decimal text, anything else as empty.
QString textOf(const JsonValue *value) {
    if (value == nullptr) {
        return {};
    }
    if (value->isString()) {
        return value->toString();
    }
    if (value->isInteger()) {
        return QString::number(value->toInteger());
    }
    if (value->isDouble()) {
        return QString::number(value->toDouble(), 'g', 17);
    }
    return {};
}

std::optional<qint64> parseBuildNumber(const QString &text) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

QString releaseFieldText(const JsonObject &release, const QString &key) {
    return textOf(release.find(key));
}

InstalledPackage InstalledPackage::fromVersionText(const QString &text) {
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    if (plus < 0) {
        return InstalledPackage(text, QString());
    }
    return InstalledPackage(text.left(plus), text.mid(plus + 1));
}

InstalledPackage InstalledPackage::current() {
    return fromVersionText(appVersion());
}

std::optional<ReleaseVersion> parseReleaseVersion(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)(?:\\+\\d+)?$"));
    // \d would also take other scripts' digits, which toInt refuses anyway;
    // keeping both checks makes such a text "does not parse" either way.
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int parts[3] = {0, 0, 0};
    for (int index = 0; index < 3; ++index) {
        bool ok = false;
        parts[index] = match.captured(index + 1).toInt(&ok, 10);
        if (!ok) {
            return std::nullopt;
        }
    }
    return ReleaseVersion(parts[0], parts[1], parts[2]);
}

bool isNewerRelease(const QString &installedVersion, const QString &installedBuildNumber,
                    const JsonObject &release) {
    const std::optional<ReleaseVersion> installed = parseReleaseVersion(installedVersion);
    const std::optional<ReleaseVersion> latest =
        parseReleaseVersion(textOf(release.find(QStringLiteral("latest_version"))));
    if (!installed || !latest) {
        return false;
    }
    if (*latest != *installed) {
        return *latest > *installed;
    }
    const std::optional<qint64> installedBuild = parseBuildNumber(installedBuildNumber);
    const std::optional<qint64> latestBuild =
        parseBuildNumber(textOf(release.find(QStringLiteral("latest_build_number"))));
    return installedBuild && latestBuild && *installedBuild < *latestBuild;
}

std::optional<QUrl> releaseDownloadUri(const JsonValue &value) {
    const QUrl url(value.toString(), QUrl::StrictMode);
    // The service-link filter refuses what no link of the service may be;
    // a download must further be https and carry no user information.
    if (!isOpenableServiceLink(url) || url.scheme() != QLatin1String("https") ||
        !url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

}  // namespace corvane

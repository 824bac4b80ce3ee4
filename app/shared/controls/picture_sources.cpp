#include "shared/controls/picture_sources.h"

#include <QFile>

namespace corvane {
namespace {

bool isAsciiLetters(QStringView text) {
    for (const QChar c : text) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

QUrl loadableImageUrl(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return QUrl();
    }
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        return QUrl();
    }
    return url;
}

QString flagCountryCode(const QString &code) {
    QStringView candidate(code);
    if (candidate.size() != 2) {
        const qsizetype dash = candidate.indexOf(u'-');
        if (dash < 0) {
            return QString();
        }
        candidate = candidate.left(dash);
    }
    if (candidate.size() != 2 || !isAsciiLetters(candidate)) {
        return QString();
    }
    return candidate.toString().toLower();
}

QUrl flagPictureUrl(const QString &code) {
    const QString country = flagCountryCode(code);
    if (country.isEmpty()) {
        return QUrl();
    }
    // The flags are compiled into the library (app/assets/CMakeLists.txt);
    // asking the resource tree first keeps a missing flag from ever
    // reaching the image loader, which would log a warning for it.
    const QString path = QStringLiteral(":/corvane/flags/%1.svg").arg(country);
    if (!QFile::exists(path)) {
        return QUrl();
    }
    return QUrl(QStringLiteral("qrc") + path);
}

QString flagEmoji(const QString &code) {
    const QString country = flagCountryCode(code);
    if (country.isEmpty()) {
        return QString();
    }
    // Regional indicator symbols A..Z follow each other from U+1F1E6, so a
    // pair of them spells the flag of the two letters.
    constexpr char32_t kRegionalIndicatorA = 0x1F1E6;
    const QString upper = country.toUpper();
    const char32_t pair[2] = {kRegionalIndicatorA + (upper.at(0).unicode() - u'A'),
                              kRegionalIndicatorA + (upper.at(1).unicode() - u'A')};
    return QString::fromUcs4(pair, 2);
}

}  // namespace corvane

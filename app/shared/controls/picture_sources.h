#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

namespace corvane {

// Where the screens' pictures may come from. Addresses and codes arrive from
// the service, so none of them is handed to an Image as it is: a network
// picture must be http or https with a host (a relative text would resolve
// against our own QML files, and file:, qrc: or data: would read this
// machine or the bundle), and a region code becomes a resource path only
// after it has been reduced to two ASCII letters.

// The address of a network picture, or an empty URL when it is refused.
QUrl loadableImageUrl(const QString &text);

// The lower-case ISO 3166-1 alpha-2 code of a region code: the whole code
// when it is two letters ("DE"), else the part before its first "-"
// ("de-fra"). Empty when that is not exactly two ASCII letters.
QString flagCountryCode(const QString &code);

// The bundled SVG flag of a region code, or an empty URL when the code is
// not a country or its flag is not bundled.
QUrl flagPictureUrl(const QString &code);

// The regional-indicator pair of a region code ("de-fra" gives the German
// flag emoji); empty when the code is not a country.
QString flagEmoji(const QString &code);

// The same, for QML (the picture controls of the screen kit). Addresses come
// as text, empty when refused; every one given is absolute.
class PictureSources : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PictureSources(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString networkImage(const QString &text) const {
        return loadableImageUrl(text).toString(QUrl::FullyEncoded);
    }
    Q_INVOKABLE QString countryCode(const QString &code) const { return flagCountryCode(code); }
    Q_INVOKABLE QString flagPicture(const QString &code) const {
        return flagPictureUrl(code).toString(QUrl::FullyEncoded);
    }
    Q_INVOKABLE QString flagEmoji(const QString &code) const { return corvane::flagEmoji(code); }
};

}  // namespace corvane

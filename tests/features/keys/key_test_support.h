#pragma once

// Helpers shared by the key tests. Expected JSON is written with single
// quotes (json("{'a':1}")) to keep the tables readable.

#include <QByteArray>
#include <QString>
#include <QTest>

#include "core/json/ordered_json.h"

namespace corvane::test {

inline QByteArray json(const char *singleQuoted) {
    QByteArray text(singleQuoted);
    text.replace('\'', '"');
    return text;
}

inline JsonObject jsonObject(const char *singleQuoted) {
    return parseJson(json(singleQuoted)).toObject();
}

// A VMess link whose payload is text in the URL-safe alphabet without padding,
// the way most generators write it.
inline QString vmessLink(const QByteArray &payload, const QString &suffix = QString()) {
    return QStringLiteral("vmess://") +
           QString::fromLatin1(
               payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           suffix;
}

inline QString base64(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace corvane::test

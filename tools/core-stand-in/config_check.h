#pragma once

#include <QJsonObject>
#include <QString>

namespace standin {

// Reads FILE as a configuration document. On failure returns false and sets
// error to the text the core would print after "FATAL[0000] ".
bool loadConfig(const QString &path, QJsonObject *document, QString *error);

// Checks what our documents rely on: known top-level keys, typed log / DNS /
// TUN inbound / route / certificate / clash_api fields, every outbound with a
// known type and a unique tag, and every tag reference pointing at an
// existing tag. Returns the error text, or an empty text when acceptable.
QString checkConfig(const QJsonObject &document);

// "host:port" of experimental.clash_api.external_controller, split; false
// when missing or malformed.
bool controllerAddress(const QJsonObject &document, QString *host, quint16 *port);

}  // namespace standin

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "features/keys/models/external_vpn_key.h"

namespace corvane {

// The stored form of the imported keys: one JSON object whose member names
// are the records' ids and whose values are the records' objects, in list
// order.

// Decodes the stored text. Never fails: empty, unreadable or wrongly shaped
// text gives an empty list, and a member that does not read as a record is
// left out while the others load. A member may also be a JSON text holding an
// encoded record object. The result is sorted newest first (sortNewestFirst).
QList<ExternalVpnKey> decodeKeyList(const QString &stored);

// Compact JSON of the list. A later record with an id already written replaces
// the earlier one's object in the earlier position.
QByteArray encodeKeyList(const QList<ExternalVpnKey> &keys);

// Later creation time first; records without one after all dated records.
void sortNewestFirst(QList<ExternalVpnKey> &keys);

// Puts key into a list already sorted newest first where sortNewestFirst
// would put it were it first in the list: before every record that does not
// come strictly before it.
void insertNewestFirst(QList<ExternalVpnKey> &sorted, ExternalVpnKey key);

}  // namespace corvane

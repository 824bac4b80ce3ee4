#pragma once

#include <QList>
#include <memory>

#include "core/container/provider_container.h"
#include "features/keys/models/external_vpn_key.h"

namespace corvane {

class KeyStorageService;

// The one KeyStorageService, on the application's secure store.
extern const Provider<std::shared_ptr<KeyStorageService>> keyStorageProvider;

// The stored keys, newest first. Kept alive; every change to the store is
// followed by invalidating it so that the next watch loads again.
extern const AsyncProvider<QList<ExternalVpnKey>> externalKeysProvider;

}  // namespace corvane

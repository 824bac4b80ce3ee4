#pragma once

#include <QList>
#include <memory>

#include "core/container/provider_container.h"
#include "core/storage/secure_store.h"

namespace corvane {

// The resets of the secure store the user has not acknowledged yet, oldest
// first. It collects the store's notices when it is built and whenever the
// store leaves a new one later, so a reset found by any operation (not only
// the first read at start-up) reaches a screen. Each notice reaches it once;
// acknowledge() clears them after the user has read them.
class StoreResetNoticesNotifier : public Notifier<QList<StoreResetNotice>> {
    Q_OBJECT

public:
    void acknowledge();

protected:
    QList<StoreResetNotice> build() override;

private:
    void collect();

    std::shared_ptr<SecureStore> m_store;
};

extern const NotifierProvider<StoreResetNoticesNotifier> storeResetNoticesProvider;

}  // namespace corvane

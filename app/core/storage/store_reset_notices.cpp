#include "core/storage/store_reset_notices.h"

#include <QMetaObject>
#include <QPointer>

namespace corvane {

const NotifierProvider<StoreResetNoticesNotifier> storeResetNoticesProvider{
    QStringLiteral("storeResetNoticesProvider")};

QList<StoreResetNotice> StoreResetNoticesNotifier::build() {
    m_store = ref().watch(secureStorageProvider);
    const std::weak_ptr<SecureStore> weakStore = m_store;
    ref().onDispose([weakStore] {
        if (auto store = weakStore.lock()) {
            store->setResetListener({});
        }
    });
    QPointer<StoreResetNoticesNotifier> self(this);
    m_store->setResetListener([self] {
        // The store calls from inside one of its operations: take the notice
        // after the current event, not in the middle of that operation.
        if (self) {
            QMetaObject::invokeMethod(
                self.data(), [self] { self->collect(); }, Qt::QueuedConnection);
        }
    });
    return m_store->takeResetNotices();
}

void StoreResetNoticesNotifier::collect() {
    if (!mounted()) {
        return;  // replaced: the notices stay with the store for the new notifier
    }
    const QList<StoreResetNotice> fresh = m_store->takeResetNotices();
    if (!fresh.isEmpty()) {
        setState(state() + fresh);
    }
}

void StoreResetNoticesNotifier::acknowledge() {
    setState({});
}

}  // namespace corvane

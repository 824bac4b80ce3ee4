/*
 * Stores the snapshot the read function returns, then emits changed so QML re-reads every
 * property.
 */
#include "core/container/provider_watcher.h"

namespace corvane {

ProviderWatcher::ProviderWatcher(std::function<Snapshot()> read, QObject *parent)
    : QObject(parent), m_read(std::move(read)) {}

void ProviderWatcher::refresh() {
    m_snapshot = m_read();
    emit changed();
}

}  // namespace corvane

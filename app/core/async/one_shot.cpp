#include "core/async/one_shot.h"

#include <QCoreApplication>

namespace corvane::detail {

void resumeWaiterLater(const std::shared_ptr<OneShotCore> &core) {
    if (!core->waiting) {
        return;
    }
    QCoreApplication *const loop = QCoreApplication::instance();
    if (loop == nullptr) {
        // No event loop to defer to (a program shutting down): resume now
        // rather than leave the waiter hanging.
        std::exchange(core->waiting, {}).resume();
        return;
    }
    // The waiter's frame may be destroyed before the event arrives: its
    // awaiter then clears `waiting` (or drops the last reference), and
    // nothing is resumed.
    const std::weak_ptr<OneShotCore> weak = core;
    QMetaObject::invokeMethod(
        loop,
        [weak] {
            const std::shared_ptr<OneShotCore> alive = weak.lock();
            if (alive && alive->waiting) {
                std::exchange(alive->waiting, {}).resume();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace corvane::detail

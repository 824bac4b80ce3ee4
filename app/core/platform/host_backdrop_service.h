#pragma once

#include <QPointer>

#include "app_entry.h"
#include "core/platform/backdrop_service.h"

class QWindow;

namespace corvane {

// The backdrop through the host's native function; without one (every
// platform but Windows) both operations report "unsupported".
class HostBackdropService final : public BackdropService {
public:
    HostBackdropService(CorvaneBackdropFunction function, QWindow *window);

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> setEffect(int effect, quint32 tint, bool dark) override;

private:
    CorvaneBackdropFunction m_function;
    QPointer<QWindow> m_window;
};

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

namespace corvane {

// The window's backdrop material. A platform without one raises an AppError
// from both operations; callers treat the backdrop as optional.
class BackdropService {
public:
    virtual ~BackdropService() = default;
    virtual QCoro::Task<void> initialize() = 0;
    // effect 5 is the Mica material; tint as 0xAARRGGBB.
    virtual QCoro::Task<void> setEffect(int effect, quint32 tint, bool dark) = 0;
};

// The Mica material's effect number.
inline constexpr int kBackdropMica = 5;

}  // namespace corvane

#pragma once

#include <memory>

#include "features/keys/services/qr_camera.h"

namespace corvane {

// The QR scanner's camera over Qt Multimedia: frames from the default
// camera (a capture session into a video sink), shown through frameReady()
// and read for QR codes a few times a second. Reading happens on the
// interface thread, on a frame scaled down first, and at most one frame per
// period, so the window stays responsive while the camera runs. Built into
// the camera library (corvane_camera), which the application loads when the
// scan screen first opens.
class QrCameraScanner final : public QrCamera {
    Q_OBJECT

public:
    explicit QrCameraScanner(QObject *parent = nullptr);
    ~QrCameraScanner() override;

    void start() override;
    void stop() override;
    State state() const override;
    QString errorText() const override;
    bool torchAvailable() const override;
    bool torchOn() const override;
    void setTorchOn(bool on) override;
    bool canSwitchCamera() const override;
    void switchCamera() override;

private:
    void openDevice(int index);

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace corvane

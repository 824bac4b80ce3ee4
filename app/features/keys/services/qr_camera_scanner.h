#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace corvane {

// The camera side of the QR scanner: frames from the default camera (Qt
// Multimedia: a capture session into a video sink), shown through frame()
// and read for QR codes a few times a second. Reading happens on the
// interface thread, on a frame scaled down first, and at most one frame per
// period, so the window stays responsive while the camera runs.
//
// Builds without Qt Multimedia use a scanner that reports "not available in
// this build" (qr_camera_unavailable.cpp).
class QrCameraScanner : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Starting, Active, Unavailable };

    explicit QrCameraScanner(QObject *parent = nullptr);
    ~QrCameraScanner() override;

    // Opens the default camera. Without one, or when it fails, the state
    // becomes Unavailable with errorText() set.
    void start();
    // Stops the camera and lets it go.
    void stop();

    State state() const;
    // The camera's message, or the name of its error code when it gives
    // none; empty while nothing failed.
    QString errorText() const;
    bool torchAvailable() const;
    bool torchOn() const;
    void setTorchOn(bool on);
    // More than one camera is attached.
    bool canSwitchCamera() const;
    // The next camera, in the platform's order.
    void switchCamera();

signals:
    void stateChanged();
    void frameReady(const QImage &frame);
    // The texts of the QR codes seen in one frame (never empty).
    void detected(const QStringList &texts);

private:
    void openDevice(int index);

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace corvane

#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

namespace corvane {

// The camera side of the QR scanner, as the scan screen sees it: frames to
// show, the texts of QR codes read from them, the torch and the choice of
// camera. The implementation over Qt Multimedia lives in a library of its
// own beside the application library (corvane_camera), loaded the first
// time a scanner is made: Qt Multimedia brings the sound and codec
// libraries of the system with it, which must not cost anything at start.
class QrCamera : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Starting, Active, Unavailable };

    using QObject::QObject;
    ~QrCamera() override;

    // Opens the default camera. Without one, or when it fails, the state
    // becomes Unavailable with errorText() set.
    virtual void start() = 0;
    // Stops the camera and lets it go.
    virtual void stop() = 0;

    virtual State state() const = 0;
    // The camera's message, or the name of its error code when it gives
    // none; empty while nothing failed.
    virtual QString errorText() const = 0;
    virtual bool torchAvailable() const = 0;
    virtual bool torchOn() const = 0;
    virtual void setTorchOn(bool on) = 0;
    // More than one camera is attached.
    virtual bool canSwitchCamera() const = 0;
    // The next camera, in the platform's order.
    virtual void switchCamera() = 0;

signals:
    void stateChanged();
    void frameReady(const QImage &frame);
    // The texts of the QR codes seen in one frame (never empty).
    void detected(const QStringList &texts);
};

// The entry point of the camera library: makes its camera.
using QrCameraFactory = QrCamera *(*)(QObject *parent);
inline constexpr char kQrCameraFactoryName[] = "corvane_create_qr_camera";

// This machine's camera through the camera library; when the library is
// missing (a build without Qt Multimedia) a camera that only reports that
// it is not available in this build.
QrCamera *createQrCamera(QObject *parent);

}  // namespace corvane

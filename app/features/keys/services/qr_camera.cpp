#include "features/keys/services/qr_camera.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace corvane {
namespace {

// The camera of a build without the camera library: it never starts and
// says why, so the scan screen shows its "camera unavailable" state and
// still reads QR pictures from files and the clipboard.
class MissingQrCamera final : public QrCamera {
public:
    using QrCamera::QrCamera;

    void start() override {
        m_state = State::Unavailable;
        emit stateChanged();
    }
    void stop() override {}
    State state() const override { return m_state; }
    QString errorText() const override {
        return m_state == State::Unavailable
                   ? QCoreApplication::translate("QrCamera",
                                                 "The camera is not available in this build")
                   : QString();
    }
    bool torchAvailable() const override { return false; }
    bool torchOn() const override { return false; }
    void setTorchOn(bool) override {}
    bool canSwitchCamera() const override { return false; }
    void switchCamera() override {}

private:
    State m_state = State::Idle;
};

}  // namespace

QrCamera::~QrCamera() = default;

QrCamera *createQrCamera(QObject *parent) {
    // Beside the application library, as the host finds that one. Once
    // loaded it stays: the next scanner opens without the wait.
    static QrCameraFactory factory = [] {
        QLibrary library(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("data/corvane_camera")));
        return library.load()
                   ? reinterpret_cast<QrCameraFactory>(library.resolve(kQrCameraFactoryName))
                   : nullptr;
    }();
    if (factory != nullptr) {
        if (QrCamera *camera = factory(parent)) {
            return camera;
        }
    }
    return new MissingQrCamera(parent);
}

}  // namespace corvane

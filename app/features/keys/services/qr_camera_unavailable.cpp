// The camera scanner of builds without Qt Multimedia: it never starts and
// says why, so the scan screen shows its "camera unavailable" state and
// still reads QR pictures from files and the clipboard.
#include "features/keys/services/qr_camera_scanner.h"

namespace corvane {

struct QrCameraScanner::Private {
    State state = State::Idle;
};

QrCameraScanner::QrCameraScanner(QObject *parent)
    : QObject(parent), d(std::make_unique<Private>()) {}

QrCameraScanner::~QrCameraScanner() = default;

void QrCameraScanner::start() {
    d->state = State::Unavailable;
    emit stateChanged();
}

void QrCameraScanner::openDevice(int) {}

void QrCameraScanner::stop() {}

QrCameraScanner::State QrCameraScanner::state() const {
    return d->state;
}

QString QrCameraScanner::errorText() const {
    return d->state == State::Unavailable ? tr("The camera is not available in this build")
                                          : QString();
}

bool QrCameraScanner::torchAvailable() const {
    return false;
}

bool QrCameraScanner::torchOn() const {
    return false;
}

void QrCameraScanner::setTorchOn(bool) {}

bool QrCameraScanner::canSwitchCamera() const {
    return false;
}

void QrCameraScanner::switchCamera() {}

}  // namespace corvane

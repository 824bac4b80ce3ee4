/*
 * Runs the QR scanner's camera over Qt Multimedia. A capture session feeds a video sink; while the
 * state is Active, each frame goes to the preview, and at most one frame every 250 ms is also read
 * for codes. start picks the default video input and openDevice builds a QCamera whose error and
 * activity signals drive the state. stop tears the camera down, and switchCamera reopens on the
 * next device. The exported C function at the end makes one of these for createQrCamera.
 */
#include "features/keys/services/qr_camera_scanner.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaEnum>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

#include "features/qr/services/qr_codec.h"

namespace corvane {
namespace {

// How often a frame is read for codes, and how large the shown frame is at
// most (a preview needs no more; the reader scales down on its own).
constexpr qint64 kDecodePeriodMs = 250;
constexpr int kPreviewEdge = 960;

}  // namespace

// The state behind d. sinceDecode is invalidated on each open, so the first frame of a new camera
// is read for codes at once.
struct QrCameraScanner::Private {
    QMediaCaptureSession session;
    QVideoSink sink;
    std::unique_ptr<QCamera> camera;
    QList<QCameraDevice> devices;
    int deviceIndex = 0;
    State state = State::Idle;
    QString error;
    QElapsedTimer sinceDecode;
};

QrCameraScanner::QrCameraScanner(QObject *parent)
    : QrCamera(parent), d(std::make_unique<Private>()) {
    d->session.setVideoSink(&d->sink);
    connect(&d->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // Frames that arrive before the camera is reported active, or after an error, are dropped
        // entirely, preview included.
        if (d->state != State::Active || !frame.isValid()) {
            return;
        }
        QImage image = frame.toImage();
        if (image.isNull()) {
            return;
        }
        // The decode is throttled, but every frame still reaches the preview.
        if (!d->sinceDecode.isValid() || d->sinceDecode.elapsed() >= kDecodePeriodMs) {
            d->sinceDecode.restart();
            const QStringList texts = decodeQrCodes(image);
            if (!texts.isEmpty()) {
                emit detected(texts);
                if (d->state != State::Active) {
                    return;  // the screen took the code and stopped us
                }
            }
        }
        // Only frames too large for the preview are scaled: a 1920x1080 frame becomes 960x540,
        // while a 640x480 frame passes as it is.
        if (image.width() > kPreviewEdge || image.height() > kPreviewEdge) {
            image = image.scaled(kPreviewEdge, kPreviewEdge, Qt::KeepAspectRatio,
                                 Qt::FastTransformation);
        }
        emit frameReady(image);
    });
}

QrCameraScanner::~QrCameraScanner() {
    stop();
}

void QrCameraScanner::start() {
    // A second start first drops the old camera, and openDevice then resets the state to Starting.
    stop();
    d->devices = QMediaDevices::videoInputs();
    if (d->devices.isEmpty()) {
        d->state = State::Unavailable;
        d->error = QCoreApplication::translate("QrCameraScanner", "No camera found");
        emit stateChanged();
        return;
    }
    const QCameraDevice preferred = QMediaDevices::defaultVideoInput();
    // indexOf gives -1 when the default device is not in the list, so the first device is used
    // then.
    openDevice(std::max(0, static_cast<int>(d->devices.indexOf(preferred))));
}

void QrCameraScanner::openDevice(int index) {
    d->deviceIndex = index;
    d->camera = std::make_unique<QCamera>(d->devices.at(index));
    QCamera *camera = d->camera.get();
    connect(
        camera, &QCamera::errorOccurred, this, [this](QCamera::Error code, const QString &text) {
            // Only real errors count: the error text falls back to the enum key's name when the
            // camera gives no message.
            if (code == QCamera::NoError) {
                return;
            }
            d->state = State::Unavailable;
            d->error =
                text.isEmpty()
                    ? QString::fromLatin1(QMetaEnum::fromType<QCamera::Error>().valueToKey(code))
                    : text;
            emit stateChanged();
        });
    connect(camera, &QCamera::activeChanged, this, [this](bool active) {
        // Only a start in progress becomes Active, so activity after an error leaves Unavailable
        // and its text in place.
        if (active && d->state == State::Starting) {
            d->state = State::Active;
            emit stateChanged();
        }
    });
    d->session.setCamera(camera);
    d->state = State::Starting;
    d->error.clear();
    d->sinceDecode.invalidate();
    emit stateChanged();
    camera->start();
}

void QrCameraScanner::stop() {
    if (!d->camera) {
        return;
    }
    // Disconnected first, so the camera's signals during stop and destruction no longer change
    // this scanner's state.
    d->camera->disconnect(this);
    d->camera->stop();
    d->session.setCamera(nullptr);
    d->camera.reset();
    // Unavailable is kept, so the screen still shows why the camera failed.
    if (d->state != State::Unavailable) {
        d->state = State::Idle;
    }
    emit stateChanged();
}

QrCamera::State QrCameraScanner::state() const {
    return d->state;
}

QString QrCameraScanner::errorText() const {
    return d->error;
}

bool QrCameraScanner::torchAvailable() const {
    return d->camera && d->camera->isTorchModeSupported(QCamera::TorchOn);
}

bool QrCameraScanner::torchOn() const {
    return d->camera && d->camera->torchMode() == QCamera::TorchOn;
}

void QrCameraScanner::setTorchOn(bool on) {
    if (torchAvailable()) {
        d->camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
        // A torch change has no signal of its own, so the screen learns of it through
        // stateChanged.
        emit stateChanged();
    }
}

bool QrCameraScanner::canSwitchCamera() const {
    return d->devices.size() > 1;
}

void QrCameraScanner::switchCamera() {
    if (!canSwitchCamera()) {
        return;
    }
    // The index wraps around: with three devices and index 2, the next device is 0.
    const int next = (d->deviceIndex + 1) % static_cast<int>(d->devices.size());
    const QList<QCameraDevice> devices = d->devices;
    stop();
    d->devices = devices;
    openDevice(next);
}

}  // namespace corvane

// The camera library's entry point (createQrCamera resolves it by name).
extern "C" Q_DECL_EXPORT corvane::QrCamera *corvane_create_qr_camera(QObject *parent) {
    return new corvane::QrCameraScanner(parent);
}

/*
 * Takes QR codes from the camera, from a chosen or dropped picture file, or from the clipboard,
 * and sends each decoded text list to onDetect(). attached() creates the camera once, forwards its
 * state, frames and detections to the screen, and starts it; the destructor stops it. onDetect()
 * takes the first non-empty text. A VPN link marks the scan handled, stops the camera and pops the
 * route with the link as its result. Any other text raises a snack bar, throttled by
 * QrNoticeFilter on a monotonic clock.
 */
#include "features/keys/screens/qr_scan_view_model.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>

#include "core/router/router.h"
#include "features/keys/services/qr_camera.h"
#include "features/qr/services/qr_codec.h"

namespace corvane {

bool isVpnLinkText(const QString &text) {
    const QString lower = text.toLower();
    for (const char *scheme : {"vless://", "vmess://", "trojan://", "ss://"}) {
        if (lower.startsWith(QLatin1String(scheme))) {
            return true;
        }
    }
    return false;
}

bool QrNoticeFilter::shouldNotify(const QString &text, qint64 nowMs) {
    // The order matters. A text already reported stays muted for good. A new text arriving within
    // kQuietMs of the last notice is muted but not recorded, so it can still be reported later.
    // For example: A is reported at 1000; B at 2500 is muted (1500 < 2000); B at 3100 is shown and
    // sets the time to 3100.
    if (m_notified.contains(text)) {
        return false;
    }
    if (m_lastAt && nowMs - *m_lastAt < kQuietMs) {
        return false;
    }
    m_notified.insert(text);
    m_lastAt = nowMs;
    return true;
}

QrScanViewModel::QrScanViewModel(QObject *parent) : AppViewModel(parent) {
    // Starts the monotonic clock whose elapsed time onDetect passes to the notice filter.
    m_clock.start();
}

QrScanViewModel::~QrScanViewModel() {
    // The camera goes with the screen.
    if (m_scanner) {
        m_scanner->stop();
    }
}

void QrScanViewModel::attached() {
    // A second call keeps the camera already made instead of creating and starting another.
    if (m_scanner) {
        return;
    }
    m_scanner = createQrCamera(this);
    connect(m_scanner, &QrCamera::stateChanged, this, &QrScanViewModel::cameraChanged);
    connect(m_scanner, &QrCamera::frameReady, this, [this](const QImage &frame) {
        m_frame = frame;
        emit frameChanged();
    });
    connect(m_scanner, &QrCamera::detected, this, &QrScanViewModel::onDetect);
    m_scanner->start();
}

QString QrScanViewModel::cameraState() const {
    if (!m_scanner) {
        return QStringLiteral("idle");
    }
    switch (m_scanner->state()) {
        case QrCamera::State::Idle:
            return QStringLiteral("idle");
        case QrCamera::State::Starting:
            return QStringLiteral("starting");
        case QrCamera::State::Active:
            return QStringLiteral("active");
        case QrCamera::State::Unavailable:
            return QStringLiteral("unavailable");
    }
    // Reached only for a state value outside the four named ones; it falls back to idle.
    return QStringLiteral("idle");
}

QString QrScanViewModel::cameraErrorText() const {
    if (!m_scanner || m_scanner->state() != QrCamera::State::Unavailable) {
        return QString();
    }
    return QCoreApplication::translate("QrScanViewModel", "Camera unavailable:\n") +
           m_scanner->errorText();
}

bool QrScanViewModel::torchAvailable() const {
    return m_scanner && m_scanner->torchAvailable();
}

bool QrScanViewModel::torchOn() const {
    return m_scanner && m_scanner->torchOn();
}

bool QrScanViewModel::canSwitchCamera() const {
    return m_scanner && m_scanner->canSwitchCamera();
}

void QrScanViewModel::toggleTorch() {
    if (m_scanner) {
        m_scanner->setTorchOn(!m_scanner->torchOn());
    }
}

void QrScanViewModel::switchCamera() {
    if (m_scanner) {
        m_scanner->switchCamera();
    }
}

void QrScanViewModel::chooseFile() {
    // Not the blocking static dialog: a nested event loop would run the
    // whole application's work from inside this call.
    auto *dialog = new QFileDialog(
        nullptr, QCoreApplication::translate("QrScanViewModel", "Choose a picture with a QR code"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QCoreApplication::translate("QrScanViewModel",
                                    "Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    // The dialog has no parent, so WA_DeleteOnClose is what frees it once it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QPointer<QrScanViewModel> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self) {
            self->readPictureFile(path);
        }
    });
    dialog->open();
}

void QrScanViewModel::readFile(const QUrl &url) {
    // Remote URLs are refused with a message; only local paths reach the decoder.
    if (!url.isLocalFile()) {
        showFailure(QCoreApplication::translate(
            "QrScanViewModel", "Only a picture file on this computer can be read"));
        return;
    }
    readPictureFile(url.toLocalFile());
}

void QrScanViewModel::readDropped(const QList<QUrl> &urls) {
    if (urls.isEmpty()) {
        return;
    }
    // Of several dropped files, only the first is read.
    readFile(urls.first());
}

void QrScanViewModel::readClipboard() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasImage()) {
        showFailure(
            QCoreApplication::translate("QrScanViewModel", "There is no picture on the clipboard"));
        return;
    }
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // A clipboard can claim an image that does not convert, so a null image gets the same message
    // as no image at all.
    if (image.isNull()) {
        showFailure(
            QCoreApplication::translate("QrScanViewModel", "There is no picture on the clipboard"));
        return;
    }
    // Checked before decoding, so a build without a QR codec reports that instead of "no QR code
    // found".
    if (!qrCodecAvailable()) {
        showFailure(QCoreApplication::translate("QrScanViewModel",
                                                "Reading QR codes is not available in this build"));
        return;
    }
    const QStringList texts = decodeQrCodes(image);
    if (texts.isEmpty()) {
        showFailure(
            QCoreApplication::translate("QrScanViewModel", "No QR code found in the picture"));
        return;
    }
    onDetect(texts);
}

void QrScanViewModel::readPictureFile(const QString &path) {
    // The decoder reports problems as a value, not as an exception. Each problem gets its own
    // message, and only None goes on to the texts.
    const QrFileDecode outcome = decodeQrFile(path);
    switch (outcome.problem) {
        case QrFileDecode::Problem::Unreadable:
            showFailure(
                QCoreApplication::translate("QrScanViewModel", "The file cannot be opened"));
            return;
        case QrFileDecode::Problem::TooLarge:
            showFailure(QCoreApplication::translate("QrScanViewModel",
                                                    "The file is too large for a QR picture"));
            return;
        case QrFileDecode::Problem::NotAnImage:
            showFailure(QCoreApplication::translate("QrScanViewModel",
                                                    "The file is not a picture, or it is damaged"));
            return;
        case QrFileDecode::Problem::Unavailable:
            showFailure(QCoreApplication::translate(
                "QrScanViewModel", "Reading QR codes is not available in this build"));
            return;
        case QrFileDecode::Problem::None:
            break;
    }
    if (outcome.texts.isEmpty()) {
        showFailure(
            QCoreApplication::translate("QrScanViewModel", "No QR code found in the picture"));
        return;
    }
    onDetect(outcome.texts);
}

void QrScanViewModel::onDetect(const QStringList &texts) {
    // Once a link has been taken, later detections are ignored, such as queued camera frames or a
    // file read.
    if (m_handled) {
        return;
    }
    // Only the first non-empty text counts, so a picture with several codes gives one result. A
    // list holding only empty strings is ignored without a message.
    QString first;
    for (const QString &text : texts) {
        if (!text.isEmpty()) {
            first = text;
            break;
        }
    }
    if (first.isEmpty()) {
        return;
    }
    if (isVpnLinkText(first)) {
        // handled is set before the camera stops and the route pops, so any detection arriving
        // afterwards hits the guard above.
        m_handled = true;
        emit handledChanged();
        if (m_scanner) {
            m_scanner->stop();
        }
        if (Router *current = router()) {
            current->pop(first);
        }
        return;
    }
    // For a text that is not a link, the filter decides. A code held in front of the camera is
    // reported once, not on every frame.
    if (m_notices.shouldNotify(first, m_clock.elapsed())) {
        showFailure(
            QCoreApplication::translate("QrScanViewModel", "QR does not contain a VPN link"));
    }
}

}  // namespace corvane

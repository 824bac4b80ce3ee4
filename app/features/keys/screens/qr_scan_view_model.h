#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <optional>

#include "shared/view_models/app_view_model.h"

namespace corvane {

class QrCamera;

// Whether a scanned text is a link the add-key screen takes: vless://,
// vmess://, trojan:// or ss://, in any letter case.
bool isVpnLinkText(const QString &text);

// Decides when "QR does not contain a VPN link" is said: once for each
// distinct text, and never twice within the quiet period, so a code held
// in front of the camera does not fill the screen with messages.
class QrNoticeFilter {
public:
    static constexpr qint64 kQuietMs = 2000;
    // True when the message should show now for text seen at nowMs.
    bool shouldNotify(const QString &text, qint64 nowMs);

private:
    QSet<QString> m_notified;
    std::optional<qint64> m_lastAt;
};

// The QR scanner ("/keys/scan"). The screen returns the first VPN link it
// reads (letter case kept) as its result and closes; other codes show a red
// snack bar and scanning goes on. Codes come from the camera, from a picture
// file (the file dialog or a drop) and from a picture on the clipboard.
//
// For the screen:
//   app                 set to App; the camera starts then
//   cameraState         "idle", "starting", "active" or "unavailable"
//   cameraErrorText     "Camera unavailable:\n" + the reason, when unavailable
//   frame               the latest camera picture
//   torchAvailable, torchOn, canSwitchCamera
//   toggleTorch(), switchCamera(), chooseFile(), readFile(url),
//   readDropped(urls), readClipboard()
//   onDetect(texts)     the codes read from one picture
class QrScanViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString cameraState READ cameraState NOTIFY cameraChanged)
    Q_PROPERTY(QString cameraErrorText READ cameraErrorText NOTIFY cameraChanged)
    Q_PROPERTY(QImage frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(bool torchAvailable READ torchAvailable NOTIFY cameraChanged)
    Q_PROPERTY(bool torchOn READ torchOn NOTIFY cameraChanged)
    Q_PROPERTY(bool canSwitchCamera READ canSwitchCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool handled READ handled NOTIFY handledChanged)

public:
    explicit QrScanViewModel(QObject *parent = nullptr);
    ~QrScanViewModel() override;

    QString cameraState() const;
    QString cameraErrorText() const;
    QImage frame() const { return m_frame; }
    bool torchAvailable() const;
    bool torchOn() const;
    bool canSwitchCamera() const;
    bool handled() const { return m_handled; }

    Q_INVOKABLE void toggleTorch();
    Q_INVOKABLE void switchCamera();
    Q_INVOKABLE void chooseFile();
    Q_INVOKABLE void readFile(const QUrl &url);
    Q_INVOKABLE void readDropped(const QList<QUrl> &urls);
    Q_INVOKABLE void readClipboard();
    Q_INVOKABLE void onDetect(const QStringList &texts);

signals:
    void cameraChanged();
    void frameChanged();
    void handledChanged();

protected:
    void attached() override;

private:
    void readPictureFile(const QString &path);

    QrCamera *m_scanner = nullptr;
    QImage m_frame;
    QrNoticeFilter m_notices;
    QElapsedTimer m_clock;  // monotonic: a clock change cannot unmute the notice
    bool m_handled = false;
};

}  // namespace corvane

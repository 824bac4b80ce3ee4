#pragma once

#include <QImage>
#include <exception>

#include "core/container/provider_container.h"
#include "core/json/ordered_json.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

// The connection-sharing screen ("/qr-share"): the account's current access
// as a QR picture (rendered by the service), its protocol and expiry, the
// URI and the share link with copy buttons. Loaded afresh each time the
// screen opens.
//
// For the screen:
//   app            set to App; loading starts then
//   loading        nothing loaded yet
//   errorText      the failure's display text (the screen adds its headline)
//   hasData        the content shows
//   protocolLabel  the pill ("🔒 VLESS+Reality", "🌐 vless", ...)
//   qrImage        the decoded picture; hasQrImage false: the "unavailable"
//                  square instead
//   expiresText    the date ("5.03.2025"), or empty for no expiry line
//   uriText        the URI as shown (at most 60 characters and "...")
//   copyUri(), copyLink()
class QrShareViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool loading READ loading NOTIFY dataChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY dataChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataChanged)
    Q_PROPERTY(QString protocolLabel READ protocolLabel NOTIFY dataChanged)
    Q_PROPERTY(QImage qrImage READ qrImage NOTIFY dataChanged)
    Q_PROPERTY(bool hasQrImage READ hasQrImage NOTIFY dataChanged)
    Q_PROPERTY(QString expiresText READ expiresText NOTIFY dataChanged)
    Q_PROPERTY(QString uriText READ uriText NOTIFY dataChanged)

public:
    explicit QrShareViewModel(QObject *parent = nullptr);
    ~QrShareViewModel() override;

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    bool hasData() const { return m_hasData; }
    QString protocolLabel() const { return m_protocolLabel; }
    QImage qrImage() const { return m_qrImage; }
    bool hasQrImage() const { return !m_qrImage.isNull(); }
    QString expiresText() const { return m_expiresText; }
    QString uriText() const;
    QString uri() const { return m_uri; }
    QString shareUrl() const { return m_shareUrl; }

    Q_INVOKABLE void copyUri();
    Q_INVOKABLE void copyLink();

signals:
    void dataChanged();

protected:
    void attached() override;

private:
    void apply(const AsyncValue<JsonObject> &value);

    Subscription m_subscription;
    bool m_loading = true;
    bool m_hasData = false;
    QString m_errorText;
    QString m_uri;
    QString m_shareUrl;
    QString m_protocolLabel;
    QString m_expiresText;
    QImage m_qrImage;
    QString m_shownBase64;  // the picture's text, so a reload decodes only a new one
};

}  // namespace corvane

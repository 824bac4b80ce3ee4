#include <QCoreApplication>

#include "features/qr/screens/qr_share_view_model.h"

#include "core/errors/errors.h"
#include "core/platform/clipboard.h"
#include "features/qr/providers/qr_providers.h"
#include "features/qr/services/qr_share_rules.h"
#include "shared/controls/snack_bar_service.h"

namespace corvane {
namespace {

// A member's text; a missing member, null or another type gives the default.
QString textOf(const JsonObject &object, const char *key, const QString &fallback = QString()) {
    const QString name = QLatin1String(key);
    if (!object.contains(name)) {
        return fallback;
    }
    const JsonValue &value = object.value(name);
    return value.isString() ? value.toString() : fallback;
}

}  // namespace

QrShareViewModel::QrShareViewModel(QObject *parent) : AppViewModel(parent) {}

QrShareViewModel::~QrShareViewModel() = default;

void QrShareViewModel::attached() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // Listening keeps the auto-disposed data alive while the screen shows;
    // when the screen goes, it goes, and the next opening loads again. The
    // container drops it only after the event in which the last screen went,
    // so a screen opened again at once (or while the last one still leaves)
    // would take over that screen's answer, a failure or an access since
    // replaced: each opening reads afresh, with nothing of the last one shown.
    if (providers->exists(qrDataProvider)) {
        providers->reset(qrDataProvider);
    }
    m_subscription = providers->listen(
        qrDataProvider, [this](const AsyncValue<JsonObject> &value) { apply(value); }, true);
}

void QrShareViewModel::apply(const AsyncValue<JsonObject> &value) {
    m_loading = value.isLoading() && !value.hasValue() && !value.hasError();
    m_errorText = value.hasError() ? value.errorText() : QString();
    const JsonObject *data = value.hasError() ? nullptr : value.valueOrNull();
    m_hasData = data != nullptr;
    if (data != nullptr) {
        m_uri = textOf(*data, "uri");
        m_shareUrl = textOf(*data, "share_url");
        m_protocolLabel = qrProtocolLabel(textOf(*data, "protocol", QStringLiteral("vless")));
        const QString expires = textOf(*data, "expires_at");
        m_expiresText = expires.isEmpty() ? QString() : formatQrDate(expires);
        const QString picture = textOf(*data, "qr_base64");
        if (picture != m_shownBase64 || m_qrImage.isNull() != picture.isEmpty()) {
            m_shownBase64 = picture;
            m_qrImage = decodeQrPicture(picture);
        }
    }
    emit dataChanged();
}

QString QrShareViewModel::uriText() const {
    return shortenedQrUri(m_uri);
}

void QrShareViewModel::copyUri() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // The whole access link, as it is: the user carries it to another
    // device, which needs every character. One of the few exact copies.
    copyExactText(*providers->read(clipboardProvider), m_uri);
    showNeutral(QCoreApplication::translate("QrShareViewModel", "VLESS URI copied"), 2000);
}

void QrShareViewModel::copyLink() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // The share link exactly, for the same reason as the URI.
    copyExactText(*providers->read(clipboardProvider), m_shareUrl);
    showNeutral(QCoreApplication::translate("QrShareViewModel", "Link copied"));
}

}  // namespace corvane

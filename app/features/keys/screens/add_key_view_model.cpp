/*
 * Drives the add-key screen. Each change to the link or name field parses the trimmed link again
 * with VpnKeyParser and stores either the parsed key or the error text; hasKey, protocolLabel and
 * previewRows all come from that result. The link can also come from the clipboard or from the
 * result of the scan route. save copies the parsed key and renames it to the trimmed name when one
 * is typed. runSave then adds the key through the key storage service, invalidates the stored-keys
 * provider and goes back on success. Both coroutines guard this object with a QPointer across
 * their awaits.
 */
#include "features/keys/screens/add_key_view_model.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>

#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/platform/clipboard.h"
#include "core/router/router.h"
#include "features/keys/providers/keys_providers.h"
#include "features/keys/services/key_storage_service.h"
#include "features/keys/services/vpn_key_parser.h"

namespace corvane {
namespace {

QVariantMap previewRow(const QString &label, const QString &value) {
    return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

}  // namespace

AddKeyViewModel::AddKeyViewModel(QObject *parent) : AppViewModel(parent) {
    // The preview's row labels are texts of the active language.
    connect(this, &AppViewModel::textsChanged, this, &AddKeyViewModel::previewChanged);
    // parsedChanged also refreshes previewRows, because the rows come from the parsed key.
    connect(this, &AddKeyViewModel::parsedChanged, this, &AddKeyViewModel::previewChanged);
}

AddKeyViewModel::~AddKeyViewModel() = default;

void AddKeyViewModel::setLink(const QString &link) {
    if (link == m_link) {
        return;
    }
    m_link = link;
    emit linkChanged();
    validate();
}

void AddKeyViewModel::setUri(const QString &uri) {
    // uri and link share one field and one change signal.
    setLink(uri);
}

void AddKeyViewModel::setName(const QString &name) {
    if (name == m_name) {
        return;
    }
    m_name = name;
    emit nameChanged();
    // The name is also passed to the parser, so a new name means a new parse.
    validate();
}

QString AddKeyViewModel::protocolLabel() const {
    return m_parsed ? m_parsed->protocol.label() : QString();
}

QVariantList AddKeyViewModel::previewRows() const {
    QVariantList rows;
    if (!m_parsed) {
        return rows;
    }
    const ExternalVpnKey &key = *m_parsed;
    rows.append(previewRow(QCoreApplication::translate("AddKeyViewModel", "Server"),
                           key.server + QLatin1Char(':') + QString::number(key.port)));
    // TCP is the default transport and gets no row; e.g. a ws key on example.org port 443 with TLS
    // shows Server, Transport and Encryption rows.
    if (key.transport != QLatin1String("tcp")) {
        rows.append(
            previewRow(QCoreApplication::translate("AddKeyViewModel", "Transport"), key.transport));
    }
    if (key.tls) {
        rows.append(previewRow(QCoreApplication::translate("AddKeyViewModel", "Encryption"),
                               key.security.value_or(QStringLiteral("tls"))));
    }
    if (key.sni && !key.sni->isEmpty()) {
        rows.append(previewRow(QStringLiteral("SNI"), *key.sni));
    }
    return rows;
}

void AddKeyViewModel::validate() {
    const QString text = m_link.trimmed();
    std::optional<ExternalVpnKey> parsed;
    QString error;
    // An empty or whitespace-only link is neither a key nor an error: both the key and the error
    // text end up empty.
    if (!text.isEmpty()) {
        const QString trimmedName = m_name.trimmed();
        const std::optional<QString> name =
            trimmedName.isEmpty() ? std::nullopt : std::optional<QString>(trimmedName);
        try {
            parsed = VpnKeyParser::parse(text, name);
        } catch (const VpnKeyParseException &failure) {
            error = failure.message();
        } catch (const std::exception &failure) {
            error = errorDisplayText(failure);
        }
    }
    // savingChanged also drives canSave, so it fires only when hasKey flips, not on every parse.
    const bool wasKey = m_parsed.has_value();
    m_parsed = std::move(parsed);
    m_error = error;
    emit parsedChanged();
    if (wasKey != m_parsed.has_value()) {
        emit savingChanged();  // canSave
    }
}

void AddKeyViewModel::setSaving(bool saving) {
    if (saving != m_saving) {
        m_saving = saving;
        emit savingChanged();
    }
}

void AddKeyViewModel::pasteFromClipboard() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    const QString text = providers->read(clipboardProvider)->text().trimmed();
    if (text.isEmpty()) {
        showNeutral(QCoreApplication::translate("AddKeyViewModel", "Clipboard is empty"));
        return;
    }
    setLink(text);
}

void AddKeyViewModel::scanQr() {
    // A scan that is already running is not started again; m_scanning is set inside runScan.
    if (!m_scanning) {
        runScan();
    }
}

QCoro::Task<void> AddKeyViewModel::runScan() {
    Router *current = router();
    if (current == nullptr) {
        co_return;
    }
    QPointer<AddKeyViewModel> self(this);
    m_scanning = true;
    const std::optional<QVariant> result =
        co_await current->pushForResult(QStringLiteral("/keys/scan"));
    // The screen may be gone when the scan route returns; in that case nothing here is touched.
    if (!self) {
        co_return;
    }
    m_scanning = false;
    // A cancelled scan or an empty result leaves the link field as it was.
    const QString text = result ? result->toString() : QString();
    if (!text.isEmpty()) {
        setLink(text);
    }
}

void AddKeyViewModel::save() {
    // canSave needs a parsed key and no save in progress, so pressing Save again while saving does
    // nothing.
    if (!canSave()) {
        return;
    }
    // The parsed record keeps the id and time of the last successful parse;
    // the name field, when filled, was already the parser's name argument,
    // and copyWith keeps it exactly as typed (trimmed).
    ExternalVpnKey key = *m_parsed;
    const QString trimmedName = m_name.trimmed();
    if (!trimmedName.isEmpty()) {
        key = key.copyWith(trimmedName);
    }
    runSave(key);
}

QCoro::Task<void> AddKeyViewModel::runSave(ExternalVpnKey key) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        co_return;
    }
    QPointer<AddKeyViewModel> self(this);
    setSaving(true);
    std::shared_ptr<KeyStorageService> storage = providers->read(keyStorageProvider);
    std::exception_ptr failure;
    try {
        co_await storage->add(key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // The key list is invalidated whether or not the add failed, so the next watch reloads
    // whatever the store now holds.
    if (ProviderContainer *current = self->container()) {
        current->invalidate(externalKeysProvider);
    }
    if (failure) {
        // On failure, saving is cleared so the user can try again.
        self->setSaving(false);
        self->showFailure(QCoreApplication::translate("AddKeyViewModel", "Could not save: ") +
                          errorDisplayText(failure));
        co_return;
    }
    // Saving stays set: the screen closes now, and a second press must not
    // store the key twice meanwhile.
    self->showSuccess(
        QCoreApplication::translate("AddKeyViewModel", "✅ Key “%1” added").arg(key.name));
    if (Router *current = self->router()) {
        current->back();
    }
}

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <optional>

#include "features/keys/models/external_vpn_key.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

// The add-key screen ("/keys/add").
//
// For the screen:
//   app            set to App
//   uri            the route's prefill link: fills the link field and checks it
//   link, name     the two fields; every change checks the link again (the
//                  parser takes microseconds, so it runs on each keystroke)
//   hasKey         the link is a key: the preview card shows and Save is on
//   errorText      why the link is not a key (the parser's message), or empty
//   protocolLabel  the recognised protocol ("VLESS", ...)
//   previewRows    [{label, value}] of the preview card, in order
//   saving         Save runs: the button shows a spinner
//   canSave        hasKey and not saving
//   pasteFromClipboard(), scanQr(), save()
class AddKeyViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString uri READ link WRITE setUri NOTIFY linkChanged)
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY parsedChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY parsedChanged)
    Q_PROPERTY(QString protocolLabel READ protocolLabel NOTIFY parsedChanged)
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY previewChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY savingChanged)

public:
    explicit AddKeyViewModel(QObject *parent = nullptr);
    ~AddKeyViewModel() override;

    QString link() const { return m_link; }
    void setLink(const QString &link);
    void setUri(const QString &uri);
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool hasKey() const { return m_parsed.has_value(); }
    const std::optional<ExternalVpnKey> &parsedKey() const { return m_parsed; }
    QString errorText() const { return m_error; }
    QString protocolLabel() const;
    QVariantList previewRows() const;
    bool saving() const { return m_saving; }
    bool canSave() const { return m_parsed.has_value() && !m_saving; }

    Q_INVOKABLE void pasteFromClipboard();
    Q_INVOKABLE void scanQr();
    Q_INVOKABLE void save();

signals:
    void linkChanged();
    void nameChanged();
    void parsedChanged();
    void previewChanged();
    void savingChanged();

private:
    void validate();
    void setSaving(bool saving);
    QCoro::Task<void> runScan();
    QCoro::Task<void> runSave(ExternalVpnKey key);

    QString m_link;
    QString m_name;
    std::optional<ExternalVpnKey> m_parsed;
    QString m_error;
    bool m_saving = false;
    bool m_scanning = false;
};

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "core/json/ordered_json.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

class LinkOpener;

// Opens the release's download page in the browser: only an https address
// with a host and no user information (releaseDownloadUri). False when the
// address is refused or missing, the opener throws or no handler took it;
// all of these read the same to the user.
bool openReleaseDownload(LinkOpener &opener, const JsonObject &release);

// The version tile ("App version"): the installed version, the newer one
// when the service offers it, "Check for updates" and "Download update".
//
// For the tile:
//   app               set to App
//   installedText     "1.3.4 (43)"; "—" while unknown
//   updateAvailable   the service offers a newer release
//   latestVersion     its version text
//   message           the line under them after a check or a failed
//                     download; empty for none
//   busy              a check runs (the button shows a ring, disabled)
//   check(), download()
class AppUpdateTileViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString installedText READ installedText NOTIFY releaseChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY releaseChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY releaseChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit AppUpdateTileViewModel(QObject *parent = nullptr);

    QString installedText() const;
    bool updateAvailable() const;
    QString latestVersion() const;
    QString message() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void check();
    Q_INVOKABLE void download();

signals:
    void releaseChanged();
    void messageChanged();
    void busyChanged();

protected:
    void attached() override;
    void languageChanged() override;

private:
    enum class Message { None, Checked, DownloadFailed };

    QCoro::Task<void> runCheck();
    void setMessage(Message message);

    bool m_busy = false;
    Message m_message = Message::None;
    int m_outcome = 0;  // UpdateCheckOutcome of the last check
};

}  // namespace corvane

#pragma once

#include <QObject>

class QLocalServer;

namespace corvane::host {

// Listens on the per-machine instance socket (owner-only access) for later
// starts that ask this instance to show its window.
class InstanceServer final : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject *parent = nullptr);

    // Replaces a socket left behind by a crashed instance; false when the
    // socket cannot be created (later starts then cannot raise this one).
    bool start();

signals:
    void showRequested();

private:
    void accept();

    QLocalServer *m_server;
};

}  // namespace corvane::host

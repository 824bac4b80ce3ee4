/*
 * Serves the POSIX single-instance socket: start clears any leftover socket file and listens, and
 * accept takes each pending client and reads its lines as requests. A "show" line emits
 * showRequested and answers "ok", which the starting process waits for before it exits.
 */
#include "platform/posix/instance_server.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/posix/posix_host_platform.h"

namespace corvane::host {

InstanceServer::InstanceServer(QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::start() {
    const QString path = QString::fromStdString(instanceSocketPath());
    // Only the holder of the instance lock gets here, so a socket file that
    // exists now is a leftover.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void InstanceServer::accept() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                // Trimmed, so a request ending in "\r\n" still matches "show".
                const QByteArray line = socket->readLine().trimmed();
                if (line == "show") {
                    emit showRequested();
                    socket->write("ok\n");
                    socket->flush();
                }
            }
            // What stays unread after the complete lines is an unfinished line; more than 64 such
            // bytes is not a short request, so the client is dropped.
            if (socket->bytesAvailable() > 64) {
                socket->abort();  // not one of ours
            }
        });
    }
}

}  // namespace corvane::host

#include "shell/qt_single_copy.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace kovra {

QString single_copy_socket_path()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir + QString("/kovra-programmer-%1.sock").arg(::getuid());
}

bool ask_running_copy_to_come_forward(const QString& socket_path)
{
    QLocalSocket socket;
    socket.connectToServer(socket_path);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise\n");
    socket.flush();
    socket.waitForBytesWritten(500);
    // Wait for the first copy's answer so we know it really is alive.
    const bool answered = socket.waitForReadyRead(1500);
    socket.disconnectFromServer();
    return answered;
}

SingleCopyServer::SingleCopyServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleCopyServer::on_connection);
}

bool SingleCopyServer::listen(const QString& socket_path)
{
    if (server_->listen(socket_path))
        return true;
    // A socket left behind by a copy that was killed: nobody answered on it
    // (we asked before), so it can go.
    QLocalServer::removeServer(socket_path);
    return server_->listen(socket_path);
}

void SingleCopyServer::on_connection()
{
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (!s->readAll().contains("raise"))
                return;
            if (window_) {
                window_->showNormal();
                window_->raise();
                window_->activateWindow();
            }
            s->write("ok\n");
            s->flush();
            emit came_forward();
        });
    }
}

} // namespace kovra

#include "shell/qt_single_copy.h"

#include "platform/private_folder.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

QString single_copy_socket_path()
{
    const std::string folder = private_runtime_folder();
    if (folder.empty())
        return QString();
    return QFile::decodeName(QByteArray::fromStdString(folder + "/kovra-programmer.sock"));
}

bool ask_running_copy_to_come_forward(const QString& socket_path)
{
    if (socket_path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socket_path);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise\n");
    socket.flush();
    socket.waitForBytesWritten(500);
    // The first copy answers once it has come forward. One that is busy for
    // a while (a long read, a fixed pause) answers late, but it runs: only a
    // connection it closed (it was just ending) lets this copy start.
    if (socket.waitForReadyRead(1500))
        return true;
    return socket.state() == QLocalSocket::ConnectedState;
}

SingleCopyServer::SingleCopyServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleCopyServer::on_connection);
}

SingleCopyServer::~SingleCopyServer()
{
    if (lock_fd_ >= 0)
        ::close(lock_fd_);
}

bool SingleCopyServer::listen(const QString& socket_path)
{
    // The lock decides which copy is the first, also between copies started
    // at the same moment; the system drops it when its holder ends, killed
    // or not.
    if (socket_path.isEmpty())
        return false;
    const QByteArray lock_path = QFile::encodeName(socket_path + ".lock");
    // Not through a link, and only a plain file of this user's: a lock that
    // someone else put there must not decide whether this program starts.
    lock_fd_ = ::open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd_ >= 0) {
        struct stat st {};
        if (::fstat(lock_fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
            ::close(lock_fd_);
            lock_fd_ = -1;
            return false;
        }
        if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
            other_copy_ = true;
            return false;
        }
    } else {
        // No lock to be had: at least leave a live socket alone. (With an
        // access option Qt binds beside the name and renames over it, so
        // listening would silently replace it.)
        QLocalSocket probe;
        probe.connectToServer(socket_path);
        if (probe.waitForConnected(500)) {
            other_copy_ = true;
            return false;
        }
    }
    // A socket file still there was left by a copy that was killed.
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

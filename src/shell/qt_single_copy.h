#pragma once
// One running copy per user: the first copy listens on a local socket in a
// folder private to the user (private_runtime_folder()); a later start
// connects, asks it to come forward and ends.

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace kovra {

// The socket path for this user; empty when no private folder can be had
// (the program then runs without the guard).
QString single_copy_socket_path();

// True when another copy runs: it was asked to come forward, and answered
// or is still holding the connection open (busy).
bool ask_running_copy_to_come_forward(const QString& socket_path);

class SingleCopyServer : public QObject {
    Q_OBJECT
public:
    explicit SingleCopyServer(QObject* parent = nullptr);
    ~SingleCopyServer() override;
    // Takes the per-user lock beside the socket and starts listening. False
    // when another copy holds the lock (other_copy_runs()), or when the
    // socket cannot be made or the lock is not a file of this user's (the
    // program then runs without the guard). A socket file left by a killed
    // copy is replaced.
    bool listen(const QString& socket_path);
    bool other_copy_runs() const { return other_copy_; }
    // The window to restore and raise when a second copy starts.
    void set_window(QWidget* w) { window_ = w; }

signals:
    void came_forward();

private:
    void on_connection();
    QLocalServer* server_;
    QWidget* window_ = nullptr;
    int lock_fd_ = -1;
    bool other_copy_ = false;
};

} // namespace kovra

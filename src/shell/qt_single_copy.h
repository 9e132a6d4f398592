#pragma once
// One running copy per user: the first copy listens on a local socket in the
// user's runtime folder; a later start connects, asks it to come forward and
// ends.

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace kovra {

// The socket path for this user.
QString single_copy_socket_path();

// True when another copy answered and was asked to come forward.
bool ask_running_copy_to_come_forward(const QString& socket_path);

class SingleCopyServer : public QObject {
    Q_OBJECT
public:
    explicit SingleCopyServer(QObject* parent = nullptr);
    // Starts listening; false when the socket cannot be made (the program
    // then runs without the single-copy guard).
    bool listen(const QString& socket_path);
    // The window to restore and raise when a second copy starts.
    void set_window(QWidget* w) { window_ = w; }

signals:
    void came_forward();

private:
    void on_connection();
    QLocalServer* server_;
    QWidget* window_ = nullptr;
};

} // namespace kovra

#include "shell/qt_single_copy.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kovra {
namespace {

// Runs the second copy's request on another thread while this one serves
// events, as the first copy's event loop would.
bool second_start(const QString& socket)
{
    std::atomic<int> result{-1};
    std::thread client([&] { result = ask_running_copy_to_come_forward(socket) ? 1 : 0; });
    QElapsedTimer t;
    t.start();
    while (result < 0 && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    return result == 1;
}

TEST(SingleCopy, SecondStartRestoresTheFirstEvenWhenMinimised)
{
    test::TempDir dir;
    const QString socket = QString::fromStdString(dir.file("copy.sock"));
    EXPECT_FALSE(ask_running_copy_to_come_forward(socket)); // nobody runs yet

    QWidget window;
    window.show();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    SingleCopyServer server;
    server.set_window(&window);
    ASSERT_TRUE(server.listen(socket));
    EXPECT_TRUE(second_start(socket));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST(SingleCopy, SocketLeftByAKilledCopyIsTakenOver)
{
    test::TempDir dir;
    const std::string path = dir.file("stale.sock");
    dir.write("stale.sock", "not a socket");
    SingleCopyServer server;
    EXPECT_TRUE(server.listen(QString::fromStdString(path)));
    EXPECT_TRUE(second_start(QString::fromStdString(path)));
}

// A first copy that is busy (a long read, a fixed pause) cannot answer at
// once; it still runs, so the second start must end all the same.
TEST(SingleCopy, BusyFirstCopyStillStopsTheSecond)
{
    test::TempDir dir;
    const QString socket = QString::fromStdString(dir.file("busy.sock"));
    SingleCopyServer server;
    ASSERT_TRUE(server.listen(socket));
    // Asked from this thread, the server gets no chance to answer.
    EXPECT_TRUE(ask_running_copy_to_come_forward(socket));
}

// Two copies started together both find nobody and both try to listen; the
// later one must not take the socket away from the one that runs.
TEST(SingleCopy, LiveSocketIsNotTakenOver)
{
    test::TempDir dir;
    const QString socket = QString::fromStdString(dir.file("live.sock"));
    QWidget window;
    auto first = std::make_unique<SingleCopyServer>();
    first->set_window(&window);
    ASSERT_TRUE(first->listen(socket));
    SingleCopyServer second;
    EXPECT_FALSE(second.listen(socket));
    EXPECT_TRUE(second.other_copy_runs());
    QSignalSpy forward(first.get(), &SingleCopyServer::came_forward);
    EXPECT_TRUE(second_start(socket));
    EXPECT_EQ(forward.count(), 1);

    // Once the first copy has ended, the next start is the first again.
    first.reset();
    SingleCopyServer third;
    EXPECT_TRUE(third.listen(socket));
    EXPECT_FALSE(third.other_copy_runs());
}

// A lock name that is a link is not followed: nothing is created or locked
// where it points, so a link planted there cannot decide the start.
TEST(SingleCopy, ALockThatIsALinkIsNotFollowed)
{
    test::TempDir dir;
    const std::string socket = dir.file("linked.sock");
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), (socket + ".lock").c_str()), 0);
    SingleCopyServer server;
    EXPECT_TRUE(server.listen(QString::fromStdString(socket)));
    EXPECT_FALSE(server.other_copy_runs());
    EXPECT_FALSE(dir.exists("victim"));
}

// A lock file of another user's: this copy is not stopped by it, and
// does not take it for a running copy either.
TEST(SingleCopy, ALockOfAnotherUserDoesNotStopTheStart)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    test::TempDir dir;
    const std::string socket = dir.file("foreign.sock");
    dir.write("foreign.sock.lock", "");
    ASSERT_EQ(::chown((socket + ".lock").c_str(), 65534, 65534), 0);
    SingleCopyServer server;
    EXPECT_FALSE(server.listen(QString::fromStdString(socket)));
    EXPECT_FALSE(server.other_copy_runs());
}

// Without a runtime folder the socket goes into a folder of this user's
// own in the temporary folder, not beside everyone's files there.
TEST(SingleCopy, WithoutARuntimeFolderTheSocketLivesInAPrivateFolder)
{
    test::TempDir tmp;
    const QByteArray old_tmp = qgetenv("TMPDIR");
    const bool had_tmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray old_runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool had_runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString socket = single_copy_socket_path();
    if (had_tmp)
        qputenv("TMPDIR", old_tmp);
    else
        qunsetenv("TMPDIR");
    if (had_runtime)
        qputenv("XDG_RUNTIME_DIR", old_runtime);

    const std::string folder = tmp.file("kovra-programmer-" + std::to_string(::getuid()));
    EXPECT_EQ(socket.toStdString(), folder + "/kovra-programmer.sock");
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // It serves as the first copy's place.
    SingleCopyServer server;
    EXPECT_TRUE(server.listen(socket));
    EXPECT_TRUE(second_start(socket));
}

} // namespace
} // namespace kovra

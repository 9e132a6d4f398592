#pragma once
// A pseudo-terminal cable made by socat, and peers run as child processes
// with their standard input and output on one end of it.

#include "../support/need_peer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kovra::test {

inline bool have_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// A child process; killed (if still running) and reaped on destruction.
class Child {
public:
    Child() = default;
    // Runs argv in dir with standard input and output on the device at
    // tty (when given) and standard error to /dev/null.
    bool start(const std::vector<std::string>& argv, const std::string& dir = "",
               const std::string& tty = "", const std::string& err = "/dev/null")
    {
        pid_ = ::fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            if (!dir.empty() && ::chdir(dir.c_str()) != 0)
                ::_exit(126);
            if (!tty.empty()) {
                const int fd = ::open(tty.c_str(), O_RDWR | O_NOCTTY);
                if (fd < 0)
                    ::_exit(126);
                ::dup2(fd, 0);
                ::dup2(fd, 1);
                if (fd > 1)
                    ::close(fd);
            }
            const int null = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (null >= 0)
                ::dup2(null, 2);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        return true;
    }
    // The exit status, waiting at most ms; -1 when it did not end in time.
    int wait(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > until)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    // Sends a signal to the child (SIGINT: as Ctrl+C on its terminal).
    void signal(int sig)
    {
        if (pid_ > 0)
            ::kill(pid_, sig);
    }
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (wait(1000) < 0) {
                ::kill(pid_, SIGKILL);
                wait(1000);
            }
        }
        pid_ = -1;
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

private:
    pid_t pid_ = -1;
};

// Two linked pseudo-terminals from socat: what is written to one is read
// from the other.
class SocatCable {
public:
    explicit SocatCable(const std::string& dir) : a_(dir + "/ttyA"), b_(dir + "/ttyB")
    {
        ok_ = socat_.start({"socat", "pty,raw,echo=0,link=" + a_, "pty,raw,echo=0,link=" + b_});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        struct stat st {};
        while (ok_ && (::stat(a_.c_str(), &st) != 0 || ::stat(b_.c_str(), &st) != 0)) {
            if (std::chrono::steady_clock::now() > until)
                ok_ = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool ok() const { return ok_; }
    const std::string& a() const { return a_; }
    const std::string& b() const { return b_; }

private:
    std::string a_, b_;
    Child socat_;
    bool ok_ = false;
};

} // namespace kovra::test

// A modem on a pseudo-terminal, for the tests of kovra-tool over a modem.
//
//   kovra_fake_modem --link PATH --log FILE [--dir DIR] [--connect-after MS]
//                    [--call-in MS] [--no-answer] [--limit MS] -- PEER ARGS...
//
// The program under test opens PATH (a link to the pseudo-terminal's
// device) as its serial port. In command mode the modem takes lines ended
// by a carriage return: "ATD..." is answered, after --connect-after ms
// (default 200), by "\r\nCONNECT 9600\r\n" (not at all with --no-answer);
// "AT H0" by "\r\nOK\r\n", after which the modem ends; any other command by
// "\r\nOK\r\n", and with --call-in the first of them is followed after MS by
// a call: "\r\nRING\r\n" and CONNECT. "+++" is answered with OK. At CONNECT
// PEER is started in DIR with its standard input and output on a second
// pseudo-terminal, and every byte goes across until PEER ends; the modem is
// then in command mode again. It also ends after --limit ms (default
// 30000), so that no test waits on it for ever.
//
// The log has one line per event, the time in milliseconds since the start
// first:
//   T cmd FIRST_BYTE_T TEXT     a command (TEXT without its carriage return)
//   T connect                   CONNECT written, PEER started
//   T data FIRST_T LAST_T N     the N bytes the program sent during the call
//   T peer-exit STATUS          PEER ended
// A pseudo-terminal has no carrier line: the program sees the carrier on.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point started = Clock::now();

long now_ms()
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
}

FILE* log_file = nullptr;

void log_line(const std::string& text)
{
    std::fprintf(log_file, "%ld %s\n", now_ms(), text.c_str());
    std::fflush(log_file);
}

struct Pty {
    int master = -1;
    int hold = -1; // the device held open: the master never sees a hang-up
    std::string path;
};

bool open_pty(Pty& p)
{
    p.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (p.master < 0 || ::grantpt(p.master) != 0 || ::unlockpt(p.master) != 0)
        return false;
    p.path = ::ptsname(p.master);
    p.hold = ::open(p.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (p.hold < 0)
        return false;
    termios t{};
    ::tcgetattr(p.hold, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(p.hold, TCSANOW, &t);
    return true;
}

void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w > 0)
            done += static_cast<std::size_t>(w);
        else if (w < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            ::usleep(1000);
    }
}

pid_t start_peer(const Pty& line, const std::string& dir, const std::vector<std::string>& argv)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setsid();
    if (!dir.empty() && ::chdir(dir.c_str()) != 0)
        ::_exit(126);
    const int fd = ::open(line.path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        ::_exit(126);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// The call: every byte across until the peer ends.
void relay(int program, const Pty& peer_line, pid_t peer, long limit)
{
    long first = -1;
    long last = -1;
    long count = 0;
    char buf[4096];
    int status = 0;
    bool ended = false;
    while (now_ms() < limit) {
        pollfd p[2] = {{program, POLLIN, 0}, {peer_line.master, POLLIN, 0}};
        ::poll(p, 2, 10);
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(program, buf, sizeof buf);
            if (n > 0) {
                if (first < 0)
                    first = now_ms();
                last = now_ms();
                count += n;
                write_all(peer_line.master, std::string(buf, static_cast<std::size_t>(n)));
            }
        }
        if (p[1].revents & POLLIN) {
            const ssize_t n = ::read(peer_line.master, buf, sizeof buf);
            if (n > 0)
                write_all(program, std::string(buf, static_cast<std::size_t>(n)));
        }
        if (!ended && ::waitpid(peer, &status, WNOHANG) == peer)
            ended = true;
        // What the peer wrote as it ended still goes across.
        if (ended && !(p[1].revents & POLLIN))
            break;
    }
    if (!ended) {
        ::kill(peer, SIGTERM);
        ::waitpid(peer, &status, 0);
    }
    log_line("data " + std::to_string(first) + " " + std::to_string(last) + " " +
             std::to_string(count));
    log_line("peer-exit " +
             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
}

} // namespace

int main(int argc, char** argv)
{
    std::string link, log_path, dir;
    long connect_after = 200;
    long call_in = -1;
    bool answer = true;
    long limit = 30000;
    std::vector<std::string> peer;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--link")
            link = value();
        else if (a == "--log")
            log_path = value();
        else if (a == "--dir")
            dir = value();
        else if (a == "--connect-after")
            connect_after = std::atol(value().c_str());
        else if (a == "--call-in")
            call_in = std::atol(value().c_str());
        else if (a == "--no-answer")
            answer = false;
        else if (a == "--limit")
            limit = std::atol(value().c_str());
        else if (a == "--") {
            for (++i; i < argc; ++i)
                peer.push_back(argv[i]);
        }
    }
    if (link.empty() || log_path.empty() || peer.empty()) {
        std::fprintf(stderr, "usage: kovra_fake_modem --link PATH --log FILE -- PEER...\n");
        return 2;
    }
    log_file = std::fopen(log_path.c_str(), "w");
    Pty modem, peer_line;
    if (!log_file || !open_pty(modem) || !open_pty(peer_line))
        return 1;
    ::unlink(link.c_str());
    if (::symlink(modem.path.c_str(), link.c_str()) != 0)
        return 1;

    std::string pending;
    std::vector<long> pending_times; // when each of its characters came
    long connect_due = -1;
    long ring_due = -1;
    bool rang = false;
    const auto connect = [&] {
        write_all(modem.master, "\r\nCONNECT 9600\r\n");
        log_line("connect");
        const pid_t pid = start_peer(peer_line, dir, peer);
        relay(modem.master, peer_line, pid, limit);
    };
    while (now_ms() < limit) {
        const long t = now_ms();
        if (connect_due >= 0 && t >= connect_due) {
            connect_due = -1;
            connect();
            continue;
        }
        if (ring_due >= 0 && t >= ring_due) {
            ring_due = -1;
            write_all(modem.master, "\r\nRING\r\n");
            connect();
            continue;
        }
        pollfd p{modem.master, POLLIN, 0};
        ::poll(&p, 1, 5);
        if (!(p.revents & POLLIN))
            continue;
        char c = 0;
        if (::read(modem.master, &c, 1) != 1)
            continue;
        if (c == '\n')
            continue;
        if (c != '\r') {
            pending.push_back(c);
            pending_times.push_back(now_ms());
            // Bytes of the call that came after the peer ended may stand
            // before the escape.
            if (pending.size() >= 3 && pending.compare(pending.size() - 3, 3, "+++") == 0) {
                log_line("cmd " + std::to_string(pending_times[pending.size() - 3]) + " +++");
                pending.clear();
                pending_times.clear();
                write_all(modem.master, "\r\nOK\r\n");
            }
            continue;
        }
        const std::size_t found = pending.rfind("AT");
        const std::size_t at = found == std::string::npos ? 0 : found;
        const std::string command = pending.substr(at);
        const long first = at < pending_times.size() ? pending_times[at] : now_ms();
        pending.clear();
        pending_times.clear();
        log_line("cmd " + std::to_string(first) + " " + command);
        if (command.rfind("ATD", 0) == 0) {
            if (answer)
                connect_due = now_ms() + connect_after;
            continue;
        }
        write_all(modem.master, "\r\nOK\r\n");
        if (command == "AT H0" || command == "ATH0" || command == "ATH") {
            ::usleep(100000);
            break;
        }
        if (call_in >= 0 && !rang) {
            rang = true;
            ring_due = now_ms() + call_in;
        }
    }
    ::unlink(link.c_str());
    return 0;
}

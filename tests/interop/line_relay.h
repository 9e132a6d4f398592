#pragma once
// A serial cable simulated between two pseudo-terminals: each byte written
// to one side is delivered to the other when its last bit would arrive at
// the given rate (ten bits a byte), or at once without a rate. A fault hook
// may drop or change bytes on the way.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kovra::test {

class LineRelay {
public:
    // Return false to drop the byte; it may be changed in place.
    using Fault = std::function<bool(int direction, std::uint64_t offset, std::uint8_t& byte)>;

    explicit LineRelay(unsigned baud) : byte_ns_(baud ? 10'000'000'000ull / baud : 0)
    {
        for (int i = 0; i < 2; ++i) {
            master_[i] = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (master_[i] < 0 || ::grantpt(master_[i]) != 0 || ::unlockpt(master_[i]) != 0)
                return;
            path_[i] = ::ptsname(master_[i]);
            // Held open so the master never sees a hang-up between the
            // clients' opens, and set raw before any client comes.
            hold_[i] = ::open(path_[i].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (hold_[i] < 0)
                return;
            termios t{};
            ::tcgetattr(hold_[i], &t);
            ::cfmakeraw(&t);
            ::tcsetattr(hold_[i], TCSANOW, &t);
        }
        ok_ = true;
    }
    ~LineRelay()
    {
        stop();
        for (int i = 0; i < 2; ++i) {
            if (hold_[i] >= 0)
                ::close(hold_[i]);
            if (master_[i] >= 0)
                ::close(master_[i]);
        }
    }
    LineRelay(const LineRelay&) = delete;
    LineRelay& operator=(const LineRelay&) = delete;

    bool ok() const { return ok_; }
    const std::string& path(int side) const { return path_[side]; }
    void set_fault(Fault f) { fault_ = std::move(f); }

    void start()
    {
        stop_ = false;
        for (int d = 0; d < 2; ++d)
            threads_[d] = std::thread([this, d] { pump(d); });
    }
    void stop()
    {
        stop_ = true;
        for (auto& t : threads_)
            if (t.joinable())
                t.join();
    }
    std::uint64_t delivered(int direction) const { return delivered_[direction]; }

private:
    static std::uint64_t now_ns()
    {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ull +
               static_cast<std::uint64_t>(ts.tv_nsec);
    }

    // Direction d carries what side d writes to side 1 - d.
    void pump(int d)
    {
        ::prctl(PR_SET_TIMERSLACK, 1UL);
        const int from = master_[d];
        const int to = master_[1 - d];
        struct Pending {
            std::uint8_t byte;
            std::uint64_t due;
        };
        std::deque<Pending> queue;
        std::uint64_t last_due = 0;
        std::uint64_t offset = 0;
        std::uint8_t buf[4096];
        std::uint8_t out[4096];
        while (!stop_) {
            std::uint64_t now = now_ns();
            std::size_t n_out = 0;
            while (!queue.empty() && queue.front().due <= now && n_out < sizeof out) {
                out[n_out++] = queue.front().byte;
                queue.pop_front();
            }
            std::size_t written = 0;
            while (written < n_out) {
                const ssize_t w = ::write(to, out + written, n_out - written);
                if (w > 0)
                    written += static_cast<std::size_t>(w);
                else if (w < 0 && errno != EAGAIN && errno != EINTR)
                    break;
            }
            delivered_[d] += written;

            timespec ts{0, 20'000'000};
            if (!queue.empty()) {
                now = now_ns();
                const std::uint64_t wait = queue.front().due > now ? queue.front().due - now : 0;
                ts.tv_sec = static_cast<time_t>(wait / 1'000'000'000ull);
                ts.tv_nsec = static_cast<long>(wait % 1'000'000'000ull);
            }
            pollfd p{from, POLLIN, 0};
            const int r = ::ppoll(&p, 1, &ts, nullptr);
            if (r <= 0 || !(p.revents & POLLIN)) {
                if (r > 0 && (p.revents & (POLLHUP | POLLERR)))
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const ssize_t got = ::read(from, buf, sizeof buf);
            if (got <= 0)
                continue;
            const std::uint64_t arrival = now_ns();
            for (ssize_t i = 0; i < got; ++i) {
                std::uint8_t b = buf[i];
                const std::uint64_t at = offset++;
                if (fault_ && !fault_(d, at, b))
                    continue;
                const std::uint64_t start = last_due > arrival ? last_due : arrival;
                last_due = start + byte_ns_;
                queue.push_back({b, last_due});
            }
        }
    }

    std::uint64_t byte_ns_;
    int master_[2] = {-1, -1};
    int hold_[2] = {-1, -1};
    std::string path_[2];
    bool ok_ = false;
    Fault fault_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> delivered_[2] = {0, 0};
    std::thread threads_[2];
};

} // namespace kovra::test

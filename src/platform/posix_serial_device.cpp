#include "platform/posix_serial_device.h"

// termios2 (asm/termbits.h) rather than <termios.h>: only termios2 takes any
// baud rate (14400 has no B constant), and the two headers cannot be mixed.
#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kovra {

namespace {

tcflag_t size_flag(unsigned data_bits)
{
    switch (data_bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

bool get_attributes(int fd, termios2& t)
{
    return ::ioctl(fd, TCGETS2, &t) == 0;
}

} // namespace

bool baud_close_enough(unsigned asked, unsigned reported)
{
    const double a = asked;
    const double r = reported;
    return asked != 0 && (r >= a ? r - a : a - r) <= a * baud_tolerance;
}

bool PosixSerialDevice::open(const std::string& path)
{
    close();
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios2 t{};
    // Not a terminal device at all (a plain file, a directory): refused.
    // TIOCEXCL stops further opens by ordinary users only; the lock stops
    // a second opener that runs as root, or one that opened before us.
    if (!get_attributes(fd, t) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    original_ = new termios2(t);
    hung_up_ = false;
    std::uint64_t count = 0;
    errors_seen_ = error_count(count) ? count : 0;
    return true;
}

bool PosixSerialDevice::configure(const LineSettings& s)
{
    if (fd_ < 0 || s.baud_rate == 0 || s.data_bits < 5 || s.data_bits > 8 ||
        (s.stop_bits != 1 && s.stop_bits != 2) || s.parity > 2)
        return false;
    termios2 t{};
    if (!get_attributes(fd_, t))
        return false;
    // Raw bytes in both directions: no translation, no echo, no signals.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK | IGNPAR | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD |
                                        (CBAUD << IBSHIFT) | HUPCL);
    // CLOCAL: reads and writes never wait on the modem lines; the carrier
    // is asked for explicitly.
    t.c_cflag |= CREAD | CLOCAL | size_flag(s.data_bits) | BOTHER | (BOTHER << IBSHIFT);
    if (s.parity != 0) {
        t.c_cflag |= PARENB;
        t.c_iflag |= INPCK;
        if (s.parity == 1)
            t.c_cflag |= PARODD;
    }
    if (s.stop_bits == 2)
        t.c_cflag |= CSTOPB;
    if (s.rts_cts)
        t.c_cflag |= CRTSCTS;
    // The kernel's thresholds for sending XOFF and XON are its own; a
    // serial driver has no per-port setting for them.
    if (s.obey_xon_xoff)
        t.c_iflag |= IXON;
    if (s.send_xon_xoff)
        t.c_iflag |= IXOFF;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_ispeed = s.baud_rate;
    t.c_ospeed = s.baud_rate;
    if (::ioctl(fd_, TCSETS2, &t) != 0)
        return false;

    // A device may take the settings and quietly keep others (a
    // pseudo-terminal turns parity and 7 data bits back into 8N1): what is
    // in force must be what was asked for.
    termios2 r{};
    if (!get_attributes(fd_, r))
        return false;
    const tcflag_t mask = CSIZE | PARENB | CSTOPB | CRTSCTS;
    if ((r.c_cflag & mask) != (t.c_cflag & mask))
        return false;
    if (s.parity != 0 && (r.c_cflag & PARODD) != (t.c_cflag & PARODD))
        return false;
    if ((r.c_iflag & (IXON | IXOFF)) != (t.c_iflag & (IXON | IXOFF)))
        return false;
    if (!baud_close_enough(s.baud_rate, r.c_ospeed))
        return false;

    // DTR and RTS on; RTS then follows the input buffer when the kernel
    // does the hardware handshake. A device without modem lines has
    // nothing to raise.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        return false;
    rts_cts_ = s.rts_cts;
    return true;
}

bool PosixSerialDevice::set_write_limit(unsigned ms)
{
    if (fd_ < 0)
        return false;
    write_limit_ms_ = ms;
    return true;
}

bool PosixSerialDevice::error_count(std::uint64_t& count) const
{
    serial_icounter_struct ic{};
    if (fd_ < 0 || ::ioctl(fd_, TIOCGICOUNT, &ic) != 0)
        return false;
    count = static_cast<std::uint64_t>(ic.frame) + static_cast<std::uint64_t>(ic.overrun) +
            static_cast<std::uint64_t>(ic.parity) + static_cast<std::uint64_t>(ic.brk) +
            static_cast<std::uint64_t>(ic.buf_overrun);
    return true;
}

PortStatus PosixSerialDevice::query_status()
{
    PortStatus st;
    if (fd_ < 0)
        return st;
    std::uint64_t count = 0;
    if (error_count(count)) {
        if (count != errors_seen_)
            st.errors = 1;
        errors_seen_ = count;
    }
    int lines = 0;
    if (rts_cts_ && ::ioctl(fd_, TIOCMGET, &lines) == 0)
        st.cts_hold = (lines & TIOCM_CTS) == 0;
    int n = 0;
    if (::ioctl(fd_, TIOCOUTQ, &n) == 0 && n > 0)
        st.out_queue = static_cast<std::size_t>(n);
    n = 0;
    if (::ioctl(fd_, FIONREAD, &n) == 0 && n > 0)
        st.in_queue = static_cast<std::size_t>(n);
    return st;
}

std::size_t PosixSerialDevice::read(std::uint8_t* buffer, std::size_t capacity)
{
    if (fd_ < 0 || capacity == 0 || hung_up_)
        return 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got > 0)
            return static_cast<std::size_t>(got);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            hung_up_ = true;
        return 0;
    }
}

std::size_t PosixSerialDevice::write(const std::uint8_t* data, std::size_t size)
{
    if (fd_ < 0 || hung_up_)
        return 0;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(write_limit_ms_);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            hung_up_ = true;
            break;
        }
        // The output buffer is full (flow control holds it, or the line is
        // slow): wait for room, within the limit.
        int wait_ms = -1;
        if (write_limit_ms_ != 0) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            if (left <= 0)
                break;
            wait_ms = static_cast<int>(left);
        }
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, wait_ms);
        // A signal (Ctrl+C in kovra-tool) ends the wait, so the caller can
        // see the cancel at once.
        if (r < 0)
            break;
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            hung_up_ = true;
            break;
        }
    }
    return done;
}

bool PosixSerialDevice::wait_readable(unsigned ms)
{
    if (fd_ < 0 || hung_up_)
        return false;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(ms));
    if (r <= 0)
        return false;
    if (p.revents & POLLIN)
        return true;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        hung_up_ = true;
    return false;
}

bool PosixSerialDevice::carrier_detect()
{
    int lines = 0;
    if (fd_ < 0)
        return false;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0)
        return true;
    return (lines & TIOCM_CAR) != 0;
}

bool PosixSerialDevice::carrier_known()
{
    // A pseudo-terminal has no modem lines: TIOCMGET fails with ENOTTY.
    int lines = 0;
    return fd_ >= 0 && ::ioctl(fd_, TIOCMGET, &lines) == 0;
}

void PosixSerialDevice::close()
{
    if (fd_ < 0)
        return;
    // No flush of pending output: the last ACK or EOT must still go out.
    // The old settings go back once that output has left, waited for as
    // long as the line keeps taking it: a held line would keep it for ever.
    if (original_) {
        if (!hung_up_) {
            int last = -1;
            for (int idle = 0; idle < 100; ++idle) {
                int queued = 0;
                if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0)
                    break;
                if (last < 0 || queued < last)
                    idle = 0;
                last = queued;
                ::usleep(10000);
            }
            ::ioctl(fd_, TCSETS2, original_);
        }
        delete original_;
        original_ = nullptr;
    }
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    rts_cts_ = false;
}

} // namespace kovra

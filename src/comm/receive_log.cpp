#include "comm/receive_log.h"

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "common/paths.h"
#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

RECEIVE_LOG_STATE receive_log;

namespace {

std::string filled(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

bool write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Appends text at the end of the log, whole or not at all: what a failed
// write left of it is cut off again, so that the next line starts where a
// line belongs. errno tells why it failed.
bool append_whole(int fd, const std::string& text)
{
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0)
        return false;
    if (write_all(fd, text) && ::fdatasync(fd) == 0)
        return true;
    const int why = errno;
    if (::ftruncate(fd, end) != 0) {
        // Nothing more can be done; the reason told is the write's.
    }
    errno = why;
    return false;
}

void tell_problem(TransferView& view, const std::string& what, const std::string& reason)
{
    if (receive_log.problem_told)
        return;
    receive_log.problem_told = true;
    view.show_log_problem("The receive log " + receive_log.log_path + " could not be " + what +
                          " (" + reason + "); the files are received all the same.");
}

// Opens LOG.TXT for reading and writing, held against every other auto
// receive: a new (or empty) log gets its heading, an existing one is
// continued at its end. -1 with the reason when it cannot be.
int open_log_file(const std::string& path, std::string& reason)
{
    // Without blocking, so that a FIFO in its place is refused at once.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        reason = errno == EWOULDBLOCK ? "another auto receive keeps it open"
                                      : std::string(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    bool ok = end >= 0;
    if (ok && end == 0) {
        ok = append_whole(fd, log_heading());
    } else if (ok) {
        // A log whose last line was cut off (by a full disk, an editor)
        // goes on at the start of a line.
        char last = '\n';
        ok = ::pread(fd, &last, 1, end - 1) == 1;
        if (ok && last != '\n')
            ok = append_whole(fd, "\n");
    }
    if (!ok) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ensure_open(std::string& reason)
{
    if (receive_log.logfile_handle >= 0)
        return true;
    if (receive_log.log_path.empty()) {
        reason = "no folder";
        return false;
    }
    receive_log.logfile_handle = open_log_file(receive_log.log_path, reason);
    return receive_log.logfile_handle >= 0;
}

void new_reception()
{
    receive_log.start_taken = false;
    receive_log.stop_taken = false;
    receive_log.size_taken = false;
}

} // namespace

const std::string& log_heading()
{
    static const std::string heading =
        std::string(29, ' ') + "AUTO RECEIVE LOGFILE\n\n" +
        "DATE       CONNECT  DISCONNECT BAUD  PROTOCOL FLOW CONT FILENAME     SIZE   NOTES\n"
        "---------- -------- ---------- ----- -------- --------- ------------ ------ -----\n";
    return heading;
}

std::string log_time_text(int hour, int minute)
{
    char text[32];
    if (hour >= 13)
        std::snprintf(text, sizeof text, "%02d:%02d pm", hour - 12, minute);
    else if (hour == 12)
        std::snprintf(text, sizeof text, "12:%02d pm", minute);
    else if (hour >= 1)
        std::snprintf(text, sizeof text, "%02d:%02d am", hour, minute);
    else
        std::snprintf(text, sizeof text, "12:%02d am", minute);
    return text;
}

std::string log_date_text(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

std::string log_note_text(int result)
{
    switch (result) {
    case transfer_completed:
        return "OK";
    case transfer_user_abort:
        return "";
    case transfer_no_carrier:
        return "LOSS OF CARRIER";
    case transfer_modem_error:
        return "MODEM INIT ERROR";
    case transfer_dial_canceled:
        return "DIAL CANCELED";
    case transfer_file_error:
        return "FILE ERROR";
    case transfer_retries_exceeded:
        return "RETRY COUNT EXCEEDED";
    case transfer_timeout:
        return "TIMEOUT";
    default:
        return "TRANSMISSION ERROR";
    }
}

std::string log_line(const LOG_RECORD& r)
{
    return r.date + ' ' + r.connect_time + ' ' + r.disconnect_time + "   " + r.baudrate + ' ' +
           r.protocol + ' ' + r.flow_control + ' ' + r.filename + ' ' + r.size + ' ' + r.notes +
           '\n';
}

std::string log_baud_text(std::uint32_t baudrate)
{
    return filled(std::to_string(baudrate), 5);
}

std::string log_protocol_text(std::uint32_t protocol)
{
    // What the transfer runs: every protocol but XMODEM is the plain one.
    return protocol == 1 ? "XMODEM  " : "NONE    ";
}

std::string log_flow_text(std::uint32_t flow_control)
{
    // As the line is set up: a value outside the list is no flow control.
    if (flow_control == 1)
        return "XON/XOFF ";
    if (flow_control == 2)
        return "RTC/CTS  ";
    return "NONE     ";
}

std::string log_name_text(const std::string& name)
{
    return filled(name, 12);
}

void get_autoreceive_start()
{
    const LocalTime t = clock_source().local_time();
    logrec.date = log_date_text(t.year, t.month, t.day);
    logrec.connect_time = log_time_text(t.hour, t.minute);
    receive_log.start_taken = true;
}

void get_autoreceive_stop()
{
    const LocalTime t = clock_source().local_time();
    logrec.disconnect_time = log_time_text(t.hour, t.minute);
    receive_log.stop_taken = true;
}

void open_receive_log(TransferView& view, const std::string& received_path)
{
    close_receive_log();
    receive_log.problem_told = false;
    receive_log.log_path = directory_part(received_path) + log_file_name;
    new_reception();
    std::string reason;
    if (!ensure_open(reason))
        tell_problem(view, "opened", reason);
}

void fill_log_record(const std::string& logged_name)
{
    logrec.filename = log_name_text(logged_name);
    logrec.baudrate = log_baud_text(comm_setup.baudrate);
    logrec.flow_control = log_flow_text(comm_setup.flow_control);
    logrec.protocol = log_protocol_text(comm_setup.protocol);
    new_reception();
}

void set_log_size(const std::string& size)
{
    logrec.size = size;
    receive_log.size_taken = true;
}

void note_log_result(int result)
{
    logrec.notes = log_note_text(result);
}

void append_log_line(TransferView& view)
{
    // A reception that ended before its receiver took the times (the call
    // lost while it was answered) is logged at the moment it ended, with
    // nothing received.
    if (!receive_log.start_taken)
        get_autoreceive_start();
    if (!receive_log.stop_taken)
        get_autoreceive_stop();
    if (!receive_log.size_taken)
        set_log_size(log_size_text(0));
    const std::string line = log_line(logrec);
    new_reception();
    view.show_log_line(line.substr(0, line.size() - 1));

    std::string reason;
    if (!ensure_open(reason)) {
        tell_problem(view, "opened", reason);
        return;
    }
    if (!append_whole(receive_log.logfile_handle, line)) {
        tell_problem(view, "written", std::strerror(errno));
        // Opened again for the next line: the trouble may pass.
        ::close(receive_log.logfile_handle);
        receive_log.logfile_handle = -1;
    }
}

void close_receive_log()
{
    if (receive_log.logfile_handle >= 0)
        ::close(receive_log.logfile_handle);
    receive_log.logfile_handle = -1;
    receive_log.log_path.clear();
}

void use_receive_log_hooks(COMM_HOOKS& hooks)
{
    hooks.open_receive_log = open_receive_log;
    hooks.fill_log_record = fill_log_record;
    hooks.autoreceive_start = get_autoreceive_start;
    hooks.autoreceive_stop = get_autoreceive_stop;
    hooks.set_log_size = set_log_size;
    hooks.note_log_result = note_log_result;
    hooks.append_log_line = append_log_line;
    hooks.close_receive_log = close_receive_log;
}

void reset_receive_log_state()
{
    close_receive_log();
    receive_log = RECEIVE_LOG_STATE{};
}

} // namespace kovra

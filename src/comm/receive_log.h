#pragma once
// The receive log of auto receive: LOG.TXT in the folder of the received
// files, a heading when it is new and one line per reception (a reception
// that the user cancelled leaves none), each column under its heading. The
// log never stops a reception: a log that cannot be opened or written is
// told once to the view and the receptions go on without it.

#include <cstdint>
#include <string>

namespace kovra {

class TransferView;
struct COMM_HOOKS;

// The columns of the next log line, each blank-filled to its width.
struct LOG_RECORD {
    std::string date;            // "12-31-2026": month, day, year
    std::string connect_time;    // "01:07 pm"
    std::string disconnect_time; // "01:09 pm"
    std::string baudrate;        // 5 characters
    std::string protocol;        // "XMODEM  " or "NONE    "
    std::string flow_control;    // "NONE     ", "XON/XOFF ", "RTC/CTS  "
    std::string filename;        // 12 characters (a longer name is kept whole)
    std::string size;            // 6 characters (a longer count is kept whole)
    std::string notes;           // the outcome, not filled
};

struct RECEIVE_LOG_STATE {
    LOG_RECORD logrec;
    int logfile_handle = -1;
    std::string log_path;
    // Which columns this reception has taken so far: a reception that ends
    // before its receiver took them gets them when its line is written.
    bool start_taken = false;
    bool stop_taken = false;
    bool size_taken = false;
    // A problem with the log has been told in this auto receive.
    bool problem_told = false;
};

extern RECEIVE_LOG_STATE receive_log;
inline LOG_RECORD& logrec = receive_log.logrec;

inline constexpr const char* log_file_name = "LOG.TXT";

// The three heading texts, line feeds included.
const std::string& log_heading();
// "hh:mm am" / "hh:mm pm": 00:05 is 12:05 am, 12:40 is 12:40 pm, 13:07 is
// 01:07 pm.
std::string log_time_text(int hour, int minute);
// "12-31-2026".
std::string log_date_text(int year, int month, int day);
// The notes column for a transfer result ("" for a user abort, which has
// no line).
std::string log_note_text(int result);
// The record's line with its line feed.
std::string log_line(const LOG_RECORD& record);

// The columns the settings in force give.
std::string log_baud_text(std::uint32_t baudrate);
std::string log_protocol_text(std::uint32_t protocol);
std::string log_flow_text(std::uint32_t flow_control);
std::string log_name_text(const std::string& name);

// Date and connect time, and the disconnect time, from the local clock.
void get_autoreceive_start();
void get_autoreceive_stop();

// Opens (creating it with its heading) or continues LOG.TXT in the folder
// of received_path, held exclusively until it is closed. A failure is told
// to the view once; opening is tried again at each line.
void open_receive_log(TransferView& view, const std::string& received_path);
// Fills the file name, baud rate, flow control and protocol columns for the
// next reception from the settings in force.
void fill_log_record(const std::string& logged_name);
void set_log_size(const std::string& size);
void note_log_result(int result);
// Writes the record's line (whole or not at all) and shows it to the view.
void append_log_line(TransferView& view);
void close_receive_log();

// Points the receive log's hooks at the functions above.
void use_receive_log_hooks(COMM_HOOKS& hooks);
void reset_receive_log_state();

} // namespace kovra

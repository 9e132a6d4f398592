#pragma once
// SENDRECEIVEPROC: the send/receive window. It shows the settings in force,
// lets the user choose the file, runs the transfer on its action button and
// shows the progress the transfer writes into its value fields. During a
// transfer the action button is the Cancel button: the transfer polls it
// between reads and writes, and that poll is where the window lets Qt
// deliver its pending events, so it stays painted and responsive.

#include "comm/transfer_progress.h"
#include "comm/transfer_view.h"

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <map>
#include <string>

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPlainTextEdit;
class QPushButton;

namespace kovra {

constexpr int sendreceive_send = 1;
constexpr int sendreceive_receive = 2;

class SendReceiveWindow : public QDialog, public TransferView {
    Q_OBJECT
public:
    // action_flag: 1 sending, 2 receiving. Lays the window out; start()
    // then begins its work.
    SendReceiveWindow(int action_flag, QWidget* parent = nullptr);

    // With a command-line file: take it and start the transfer as soon as
    // the window is up; otherwise open the file choice at once.
    void start();

    // The settings row from comm_setup.
    void update_sendreceive_status();
    // The rows' labels and visibility for the direction and protocol.
    void initialize_sendreceive_dialog(bool send_flag);

    // The action button, "Browse..." and "&Setup". A transfer starts with
    // its counters and status empty (the file's size and blocks stay);
    // a port that cannot be opened is named in "Status:".
    void run_action();
    virtual void browse();
    void setup();

    // What the transfer writes, and its Cancel poll. While a transfer shows
    // "Waiting", the status field counts the time waited (and the time it
    // waits at most), second by second.
    void show_value(const std::string& label, const std::string& text) override;
    void set_action_text(const std::string& text) override;
    bool cancel_pressed() override;
    // The transfer's note, beside "Status:".
    void show_note(const std::string& text) override;
    // A dial's "Phone Number" dialog, over this window.
    int ask_phone_number(std::string& number) override;
    QLabel* note_label() const { return note_; }
    // Auto receive: the receive log's columns and the lines of this auto
    // receive under them, newest last, and what keeps the log from being
    // written. A new reception's "Waiting" empties the counts of the one
    // before (its line says what it received).
    void show_log_line(const std::string& line) override;
    void show_log_problem(const std::string& text) override;
    QPlainTextEdit* log_pane() const { return log_pane_; }
    QLabel* log_problem_label() const { return log_problem_; }

    // Under the counters: a bar of the share sent (a busy bar while a
    // receive, whose size is not known, takes bytes), the rate and the time
    // left, from the byte counts the transfer shows and the transfers'
    // clock. They change a few times a second, also between two counts.
    QProgressBar* progress_bar() const { return bar_; }
    QLabel* rate_label() const { return rate_; }
    QLabel* time_left_label() const { return left_; }
    TransferProgress& progress() { return progress_; }
    // Shows the figures as they stand at this time of the transfers' clock.
    void refresh_progress(std::uint32_t now);

    // Disables or enables what may not be used during a transfer.
    void set_transferring(bool on);
    bool transferring() const { return transfering_data_flag_ != 0; }
    const std::string& chosen_path() const { return szFile_; }

    QPushButton* action_button() const { return action_; }
    QPushButton* exit_button() const { return exit_; }
    QPushButton* browse_button() const { return browse_; }
    QAction* setup_action() const { return setup_action_; }
    QMenuBar* menu() const { return menu_; }
    // The six framed texts of the settings row, left to right.
    QLabel* setting(int position) const { return settings_[static_cast<std::size_t>(position)]; }
    QLineEdit* filename_field() const { return filename_; }
    // Row 0 to 5: its label and value field.
    QLabel* row_label(int row) const { return labels_[static_cast<std::size_t>(row)]; }
    QLineEdit* row_value(int row) const { return values_[static_cast<std::size_t>(row)]; }
    // The value shown under a label of the current layout ("" if none).
    QString value(const std::string& label) const;

signals:
    // A transfer wrote a value field (label, text).
    void value_shown(const QString& label, const QString& text);
    // The progress shown changed: the bar's value (of 1000; -1 for the
    // busy bar), the rate and the time left.
    void progress_shown(int permille, const QString& rate, const QString& time_left);

public slots:
    // Exit and Escape; ignored during a transfer.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // What the action button runs: send_file or receive_file on the chosen
    // file. A window on this layout with another transfer replaces it.
    virtual int run_transfer();
    // "&Setup" stays greyed, also after a transfer.
    void grey_setup_for_good();
    void set_chosen_path(const std::string& path) { szFile_ = path; }

private:
    int row_of(const std::string& label) const;
    void apply_value(const std::string& label, const std::string& text);
    // Shows what a transfer wrote since the last time.
    void flush_values();
    // The progress fields of a new transfer: empty, except what describes
    // the chosen file.
    void clear_progress();
    void show_waiting_time();
    // The progress at the end of a transfer: a whole bar for a receive
    // that completed, no time left for one that did not.
    void finish_progress(bool completed);

    int action_flag_;
    bool auto_receive_ = false;
    std::uint8_t transfering_data_flag_ = 0;
    bool from_command_line_ = false;
    bool setup_greyed_ = false;
    bool cancel_requested_ = false;
    // The wait for the terminal shown in "Status:": since when (the
    // transfers' clock), for how long at most (0: until Cancel), and the
    // second shown last.
    bool waiting_ = false;
    // The status text shown before (the modem's steps come before its wait
    // for the carrier, which has no limit).
    std::string previous_status_;
    std::uint32_t waiting_since_ = 0;
    std::uint32_t wait_limit_ms_ = 0;
    std::uint32_t waited_seconds_shown_ = 0;
    // This transfer has shown a status (a port that could not be opened
    // has not).
    bool status_shown_ = false;
    std::string szFile_;
    QMenuBar* menu_ = nullptr;
    QAction* setup_action_ = nullptr;
    std::array<QLabel*, 6> settings_{};
    QLineEdit* filename_ = nullptr;
    std::array<QLabel*, 6> labels_{};
    std::array<QLineEdit*, 6> values_{};
    QGridLayout* grid_ = nullptr;
    QLabel* note_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* left_ = nullptr;
    TransferProgress progress_;
    std::uint32_t progress_at_ = 0;
    QPlainTextEdit* log_pane_ = nullptr;
    QLabel* log_problem_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* browse_ = nullptr;
    // When the window last let Qt deliver its events during a transfer.
    QElapsedTimer since_events_;
    QElapsedTimer since_values_;
    std::map<std::string, std::string> pending_;
};

// Opens the window modally over parent with start parameter 1 (send) or 2
// (receive) and runs it until it closes. The result is always 1.
int SENDRECEIVEPROC(QWidget* parent, int action_flag);

} // namespace kovra

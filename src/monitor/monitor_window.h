#pragma once
// MONITORPROC: the comm monitor, a top-level window beside the main window
// (never modal). While "Capture Data" is on it shows, in lines of at most 40
// characters, every byte the terminal sends on the monitor's own port and
// every key released on the PC keyboard; the lines stay after the capture
// and can be scrolled, saved to a capture file, loaded back and printed.
//
// The capture does not loop on the port: the port's descriptor wakes the
// window when bytes arrive (a short timer for a device without one), and
// each wake-up reads what is waiting, so the window and the rest of the
// program keep answering between wake-ups and nothing spins meanwhile.

#include "monitor/monitor_lines.h"
#include "monitor/monitor_port.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class QPrinter;
class QScrollBar;
class QSocketNotifier;
class QTimer;

namespace kovra {

class MonitorView;

class MonitorWindow : public QMainWindow, private LineListener {
    Q_OBJECT
public:
    explicit MonitorWindow(QWidget* owner = nullptr);
    ~MonitorWindow() override;

    // The menu's commands, as the entries run them.
    void toggle_capture();
    void load_data();
    void save_data();
    void print_data();
    // Runs the radio dialog of a Communications entry (1 to 9), then renews
    // the entry's text and writes its key, whatever the dialog's outcome.
    void choose_setting(int entry);
    void show_about();

    // Renews the text of one Communications entry (1 to 9) and writes its
    // key to the settings file; 0 does all nine.
    void update_com_menu(int entry);

    // Prints the lines on an already chosen printer: lines one line height
    // apart, each page as many times in a row as copies before the next.
    void print_lines(QPrinter& printer, int copies);

    bool capturing() const;
    bool port_open() const { return static_cast<bool>(port_); }
    MonitorLines& lines() { return lines_; }
    const MonitorLines& lines() const { return lines_; }
    int line_height() const;
    // The height of the area the lines are drawn in.
    int client_height() const;

    QMenu* data_menu() const { return data_menu_; }
    QMenu* communications_menu() const { return comm_menu_; }
    QAction* load_action() const { return load_; }
    QAction* save_action() const { return save_; }
    QAction* print_action() const { return print_; }
    QAction* capture_action() const { return capture_; }
    QAction* exit_action() const { return exit_; }
    QAction* about_action() const { return about_; }
    // The Communications entry for a setting (1 to 9).
    QAction* setting_action(int entry) const { return settings_.at(entry - 1); }
    QScrollBar* scroll_bar() const { return scroll_; }
    MonitorView* view() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_menu();
    void start_capture();
    void stop_capture();
    void pump();
    void key_pressed(const QKeyEvent& e);
    void key_released(const QKeyEvent& e);
    void lock_line_settings(bool capturing);
    void set_up_scroll_bar();
    void scroll_action(int action);
    void take_caps_lock_from(const QKeyEvent& e);
    void schedule_paint();

    void line_begun(std::size_t index) override;
    void text_appended(std::size_t index, std::size_t column, std::string_view text) override;
    void lines_cleared() override;

    MonitorLines lines_;
    MonitorPort port_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* poll_ = nullptr;
    QTimer* paint_ = nullptr;
    bool caps_lock_ = false;

    MonitorView* view_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QMenu* data_menu_ = nullptr;
    QMenu* comm_menu_ = nullptr;
    QAction* load_ = nullptr;
    QAction* save_ = nullptr;
    QAction* print_ = nullptr;
    QAction* capture_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* about_ = nullptr;
    std::array<QAction*, mon_setting_count> settings_{};
};

// Command 136, "&Monitor": opens the monitor owned by owner, or brings the
// one already open forward (there is one set of monitor state, so one
// window at a time).
MonitorWindow* MONITORPROC(QWidget* owner);
// The monitor window now open, or nullptr.
MonitorWindow* open_monitor_window();

// How Print Data asks for a printer: shows the print dialog on printer and
// answers false for Cancel. Tests put a chooser here that sets up a PDF.
using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
void set_monitor_printer_chooser(PrinterChooser chooser); // empty: the dialog

} // namespace kovra

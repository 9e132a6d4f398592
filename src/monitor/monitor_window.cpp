#include "monitor/monitor_window.h"

#include "common/directories.h"
#include "monitor/capture_file.h"
#include "monitor/key_translation.h"
#include "monitor/monitor_about_dialog.h"
#include "monitor/monitor_setting_dialog.h"
#include "monitor/monitor_settings.h"
#include "monitor/qt_monitor_keys.h"
#include "monitor/qt_monitor_view.h"
#include "platform/file_dialogs.h"
#include "platform/posix_serial_device.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace kovra {

namespace {

// The caption of the monitor's own questions and notes.
const std::string monitor_caption = "Kovra Programmer";

// A device without a descriptor to watch (the in-memory line of the tests)
// is looked at this often.
constexpr int poll_interval_ms = 10;
// After a pass that found the line noisy, the port rests this long.
constexpr int noisy_pause_ms = 300;
// New lines are drawn at most this often while they arrive.
constexpr int paint_interval_ms = 20;

// The Communications entries in the menu's order, each with the name of its
// dialog's procedure.
struct SettingEntry {
    int entry;
    const char* procedure;
};
constexpr SettingEntry setting_entries[] = {
    {mon_setting_port, "PORTPROC"},
    {mon_setting_baud_rate, "BAUDRATEPROC"},
    {mon_setting_parity, "PARITYPROC"},
    {mon_setting_data_bits, "DATABITSPROC"},
    {mon_setting_stop_bits, "STOPBITSPROC"},
    {mon_setting_xon_xoff, "XONPROC"},
    {mon_setting_function_keys, "FUNCPROC"},
    {mon_setting_special_keys, "SPECIALPROC"},
    {mon_setting_translate_cr, "TRANSCRPROC"},
};

const char* procedure_of(int entry)
{
    for (const SettingEntry& e : setting_entries)
        if (e.entry == entry)
            return e.procedure;
    return "";
}

// The six settings of the line itself, locked while a capture runs; the
// three display options take effect at once and stay available.
bool is_line_setting(int entry)
{
    return entry >= mon_setting_port && entry <= mon_setting_xon_xoff;
}

QPointer<MonitorWindow>& the_monitor()
{
    static QPointer<MonitorWindow> window;
    return window;
}

PrinterChooser& printer_chooser()
{
    static PrinterChooser chooser;
    return chooser;
}

bool print_dialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    // Every line is printed, on the printer itself, and each page as many
    // times in a row as copies are asked for: the dialog offers no choice
    // of a selection, a page range, a file, or collated copies.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    center_window(&dialog);
    return exec_modal(dialog) == QDialog::Accepted;
}

} // namespace

MonitorWindow::MonitorWindow(QWidget* owner) : QMainWindow(owner, Qt::Window)
{
    setObjectName("MONITORPROC");
    setAttribute(Qt::WA_DeleteOnClose);
    lines_.set_listener(this);

    auto* client = new QWidget(this);
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    view_ = new MonitorView(lines_, client);
    view_->setObjectName("monitor_lines");
    scroll_ = new QScrollBar(Qt::Vertical, client);
    scroll_->setObjectName("monitor_scroll");
    row->addWidget(view_, 1);
    row->addWidget(scroll_);
    setCentralWidget(client);
    connect(scroll_, &QScrollBar::actionTriggered, this, &MonitorWindow::scroll_action);
    connect(view_, &MonitorView::wheel_notches, this, [this](int notches) {
        if (!scroll_->isVisible())
            return;
        for (int i = 0; i < std::abs(notches); ++i)
            scroll_action(notches > 0 ? QAbstractSlider::SliderSingleStepSub
                                      : QAbstractSlider::SliderSingleStepAdd);
    });
    build_menu();
    paint_ = new QTimer(this);
    paint_->setSingleShot(true);
    paint_->setInterval(paint_interval_ms);
    connect(paint_, &QTimer::timeout, view_, qOverload<>(&QWidget::update));

    // Creation: an empty list, capture off, Save and Print greyed until
    // there is something to save or print.
    lines_.clear();
    monitor.close_pressed_flag = 0;
    monitor.capture_on = 0;
    save_->setEnabled(false);
    print_->setEnabled(false);
    initialize_com_settings();
    update_com_menu(mon_setting_all);
    setWindowTitle(utf8_to_qstring(mon_window_title(false)));
    monitor.shift_flag = monitor.control_flag = monitor.alt_flag = 0;
    set_up_scroll_bar();

    // 412 pixels wide (or as wide as a line of 40 characters needs), the
    // lines' area exactly 16 line heights high, centred.
    const int line_width = view_->fontMetrics().horizontalAdvance(QString(mon_line_width, 'W'));
    const int width = std::max(412, line_width + scroll_->sizeHint().width() + 8);
    resize(width, 288);
    center_window(this);
    const QPoint corner = pos();
    resize(width, menuBar()->sizeHint().height() + client_height());
    move(corner);
}

MonitorWindow::~MonitorWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    lines_.set_listener(nullptr);
    if (monitor.capture_on) {
        // The window goes with its capture: the port is given back, after
        // nothing watches its descriptor any more.
        delete notifier_;
        notifier_ = nullptr;
        port_.reset();
        monitor.capture_on = 0;
    }
}

void MonitorWindow::build_menu()
{
    data_menu_ = menuBar()->addMenu("Data");
    data_menu_->setObjectName("menu_data");
    load_ = data_menu_->addAction("Load Data", this, &MonitorWindow::load_data);
    save_ = data_menu_->addAction("Save Data", this, &MonitorWindow::save_data);
    print_ = data_menu_->addAction("Print Data", this, &MonitorWindow::print_data);
    capture_ = data_menu_->addAction("Capture Data", this, &MonitorWindow::toggle_capture);
    capture_->setCheckable(true);
    exit_ = data_menu_->addAction("Exit", this, &QWidget::close);

    comm_menu_ = menuBar()->addMenu("Communications");
    comm_menu_->setObjectName("menu_communications");
    for (const SettingEntry& e : setting_entries) {
        const int entry = e.entry;
        QAction* a =
            comm_menu_->addAction(QString(), this, [this, entry] { choose_setting(entry); });
        a->setObjectName(QString("setting%1").arg(entry));
        settings_.at(entry - 1) = a;
    }

    about_ = menuBar()->addAction("About", this, &MonitorWindow::show_about);
}

bool MonitorWindow::capturing() const
{
    return monitor.capture_on != 0;
}

int MonitorWindow::line_height() const
{
    return view_->line_height();
}

int MonitorWindow::client_height() const
{
    return static_cast<int>(mon_view_lines) * line_height();
}

void MonitorWindow::update_com_menu(int entry)
{
    if (entry == mon_setting_all) {
        for (int e = 1; e <= mon_setting_count; ++e)
            update_com_menu(e);
        return;
    }
    if (entry < 1 || entry > mon_setting_count)
        return;
    // A menu text is shown as it stands: no character of it is a mnemonic.
    QString text = utf8_to_qstring(mon_menu_text(entry));
    text.replace('&', "&&");
    setting_action(entry)->setText(text);
    write_com_setting(entry);
}

void MonitorWindow::choose_setting(int entry)
{
    const MonitorChoiceDialog dialog = mon_choice_dialog(entry);
    const int choice = run_monitor_setting_dialog(
        procedure_of(entry), dialog.title, dialog.choices, mon_current_choice(entry), this,
        entry == mon_setting_port ? port_choice_note : std::function<std::string(int)>{});
    if (choice >= 0)
        mon_store_choice(entry, choice);
    update_com_menu(entry);
}

void MonitorWindow::show_about()
{
    MONABOUTPROC(this);
}

// ---- capture

void MonitorWindow::toggle_capture()
{
    if (capturing())
        stop_capture();
    else
        start_capture();
}

void MonitorWindow::lock_line_settings(bool capture)
{
    load_->setEnabled(!capture);
    save_->setEnabled(!capture);
    print_->setEnabled(!capture);
    for (int e = 1; e <= mon_setting_count; ++e)
        if (is_line_setting(e))
            setting_action(e)->setEnabled(!capture);
}

void MonitorWindow::start_capture()
{
    // Whatever was loaded or captured before goes, without a question.
    lines_.clear();
    monitor.capture_on = 1;
    monitor.serial_alt_on = 0;
    monitor.serial_ctrl_on = 0;
    monitor.shift_flag = monitor.control_flag = monitor.alt_flag = 0;
    scroll_->hide();
    capture_->setChecked(true);
    lock_line_settings(true);
    setWindowTitle(utf8_to_qstring(mon_window_title(true)));
    view_->update();
    // PC keys are taken before any other handling sees them: a menu's Alt,
    // F1 for the manual and Tab between controls are keys to show now.
    qApp->installEventFilter(this);
    view_->setFocus();
    if (mon_com_setup.port == 0)
        return; // PC keys only
    port_ = mon_comm_initialize();
    if (!port_)
        return; // the stop box said why; the capture shows PC keys only
    monitor.close_pressed_flag = 0;
    if (auto* posix = dynamic_cast<PosixSerialDevice*>(port_.get()); posix && posix->fd() >= 0) {
        notifier_ = new QSocketNotifier(posix->fd(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &MonitorWindow::pump);
    } else {
        poll_ = new QTimer(this);
        connect(poll_, &QTimer::timeout, this, &MonitorWindow::pump);
        poll_->start(poll_interval_ms);
    }
    // Bytes that came while the port was being opened.
    QTimer::singleShot(0, this, &MonitorWindow::pump);
}

void MonitorWindow::pump()
{
    if (!port_ || !capturing() || monitor.close_pressed_flag)
        return;
    const PumpResult r = pump_capture(*port_, lines_, 0);
    if (r.noisy && !r.hung_up) {
        // Line errors kept coming (a line held in break, a bad cable), and
        // each pass waited for them: the window gets its time back before
        // the port is looked at again.
        if (notifier_) {
            notifier_->setEnabled(false);
            QTimer::singleShot(noisy_pause_ms, notifier_, [n = notifier_] { n->setEnabled(true); });
        }
        if (poll_) {
            poll_->stop();
            QTimer::singleShot(noisy_pause_ms, poll_, [p = poll_] { p->start(); });
        }
    }
    if (r.hung_up) {
        // The far end went away: nothing more will come on this port, and a
        // descriptor that has hung up would wake the window for ever. The
        // capture goes on with the PC keys until it is turned off.
        delete notifier_;
        notifier_ = nullptr;
        delete poll_;
        poll_ = nullptr;
    }
}

void MonitorWindow::stop_capture()
{
    delete notifier_;
    notifier_ = nullptr;
    delete poll_;
    poll_ = nullptr;
    // Bytes the terminal sent before the capture was turned off still count.
    if (port_ && !port_->hung_up() && !monitor.close_pressed_flag)
        pump_capture(*port_, lines_, 0);
    port_.reset();
    qApp->removeEventFilter(this);
    monitor.capture_on = 0;
    monitor.shift_flag = monitor.control_flag = monitor.alt_flag = 0;
    capture_->setChecked(false);
    lock_line_settings(false);
    setWindowTitle(utf8_to_qstring(mon_window_title(false)));
    set_up_scroll_bar();
    scroll_->show();
    view_->update();
}

// ---- PC keys while capturing

bool MonitorWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!capturing() || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // No shortcut of the program takes the key; it comes as a press.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress)
        key_pressed(*key);
    else
        key_released(*key);
    return true;
}

void MonitorWindow::take_caps_lock_from(const QKeyEvent& e)
{
    const int shown = caps_lock_shown_by(e, monitor.shift_flag != 0);
    if (shown >= 0)
        caps_lock_ = shown == 1;
}

void MonitorWindow::key_pressed(const QKeyEvent& e)
{
    const int key = monitor_virtual_key(e);
    if (e.key() == Qt::Key_AltGr) {
        // The classic keyboard reports AltGr as Ctrl and Alt held together.
        monitor.alt_flag = 1;
        monitor.control_flag = 1;
        return;
    }
    switch (key) {
    case static_cast<int>(vk::shift):
        monitor.shift_flag = 1;
        return;
    case static_cast<int>(vk::control):
        monitor.control_flag = 1;
        return;
    case static_cast<int>(vk::menu):
        monitor.alt_flag = 1;
        return;
    case static_cast<int>(vk::capital):
        if (!e.isAutoRepeat())
            caps_lock_ = !caps_lock_;
        return;
    default:
        take_caps_lock_from(e);
        return;
    }
}

void MonitorWindow::key_released(const QKeyEvent& e)
{
    // A held key repeats its press; it is released once, at the end.
    if (e.isAutoRepeat())
        return;
    if (e.key() == Qt::Key_AltGr) {
        monitor.alt_flag = 0;
        monitor.control_flag = 0;
        return;
    }
    const int key = monitor_virtual_key(e);
    switch (key) {
    case static_cast<int>(vk::shift):
        monitor.shift_flag = 0;
        return;
    case static_cast<int>(vk::control):
        monitor.control_flag = 0;
        return;
    case static_cast<int>(vk::menu):
        monitor.alt_flag = 0;
        return;
    case static_cast<int>(vk::capital):
        return;
    case 0:
        return; // a key the classic keyboard does not have
    default:
        break;
    }
    take_caps_lock_from(e);
    write_winkey(lines_, static_cast<std::uint32_t>(key), monitor.shift_flag != 0,
                 monitor.alt_flag != 0, monitor.control_flag != 0, caps_lock_);
}

void MonitorWindow::changeEvent(QEvent* event)
{
    // Keys released while another window has the keyboard never come here:
    // a modifier held when the monitor lost it is not held any more.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        monitor.shift_flag = monitor.control_flag = monitor.alt_flag = 0;
    QMainWindow::changeEvent(event);
}

// ---- the lines and the scroll bar

void MonitorWindow::line_begun(std::size_t)
{
    schedule_paint();
}

void MonitorWindow::text_appended(std::size_t, std::size_t, std::string_view)
{
    schedule_paint();
}

void MonitorWindow::schedule_paint()
{
    // A line arriving fast is drawn at most every paint_interval_ms, not
    // for every text of it: the picture is the same and painting was most
    // of the capture's processor time.
    if (!paint_->isActive())
        paint_->start();
}

void MonitorWindow::lines_cleared()
{
    view_->update();
}

void MonitorWindow::set_up_scroll_bar()
{
    const ScrollBarSetup s = scroll_bar_setup(lines_.current_index(), lines_.count());
    // The classic range runs to the line count with a page of 16 lines;
    // Qt's runs over the thumb's positions.
    const int last_thumb =
        static_cast<int>(s.maximum >= s.page ? s.maximum - s.page + 1 : s.minimum);
    scroll_->blockSignals(true);
    scroll_->setRange(static_cast<int>(s.minimum),
                      std::max(static_cast<int>(s.minimum), last_thumb));
    scroll_->setPageStep(static_cast<int>(s.page));
    scroll_->setSingleStep(1);
    scroll_->setValue(static_cast<int>(s.thumb));
    scroll_->blockSignals(false);
}

void MonitorWindow::scroll_action(int action)
{
    const std::size_t count = lines_.count();
    const std::size_t index = lines_.current_index();
    std::size_t moved = index;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        moved = scroll_line_up(index, count);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        moved = scroll_line_down(index, count);
        break;
    case QAbstractSlider::SliderPageStepSub:
        moved = scroll_page_up(index, count);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        moved = scroll_page_down(index, count);
        break;
    case QAbstractSlider::SliderToMinimum:
        moved = scroll_to_thumb(1, count);
        break;
    case QAbstractSlider::SliderToMaximum:
        moved = count;
        break;
    case QAbstractSlider::SliderMove:
        moved = scroll_to_thumb(static_cast<std::size_t>(std::max(1, scroll_->sliderPosition())),
                                count);
        break;
    default:
        return;
    }
    if (count == 0)
        return;
    lines_.set_current_index(moved);
    scroll_->setSliderPosition(static_cast<int>(scroll_thumb(lines_.current_index(), count)));
    view_->update();
}

// ---- Load, Save, Print

void MonitorWindow::load_data()
{
    if (!lines_.empty() && prompts().message_box("Overwrite Captured Data?", monitor_caption,
                                                 Icon::Question, Buttons::YesNo) != Answer::Yes)
        return;
    FileDialogRequest request;
    request.title = "Load Data";
    request.filters = {{"Monitor Capture Files(*.CAP)", "*.cap"}, {"All Files(*.*)", "*.*"}};
    request.start_dir = dialog_start_folder(directories.monitor_directory);
    request.file_must_exist = true;
    request.path_must_exist = true;
    const std::optional<FileDialogAnswer> chosen = file_dialogs().open_file(request);
    if (!chosen)
        return; // the lines stay as they were
    directories.monitor_directory = capture_folder_of(chosen->path).substr(0, directory_capacity);
    std::vector<std::string> read;
    if (load_capture_file(chosen->path, read) != CaptureLoad::loaded) {
        // Nothing was read, so nothing was replaced.
        prompts().message_box("Cannot Open File!", "Open File", Icon::Exclamation, Buttons::Ok);
        return;
    }
    lines_.assign(std::move(read));
    set_up_scroll_bar();
    scroll_->show();
    save_->setEnabled(true);
    print_->setEnabled(true);
    view_->update();
}

void MonitorWindow::save_data()
{
    if (lines_.empty()) {
        prompts().message_box("No Captured Data to Save.", monitor_caption, Icon::Stop,
                              Buttons::Ok);
        return;
    }
    FileDialogRequest request;
    request.title = "Save Data";
    request.filters = {{"Monitor Capture File (*.CAP)", "*.cap"}};
    request.start_dir = dialog_start_folder(directories.monitor_directory);
    request.path_must_exist = true;
    request.confirm_overwrite = true;
    const std::optional<FileDialogAnswer> chosen = file_dialogs().save_file(request);
    if (!chosen)
        return;
    const std::string path = capture_path_with_extension(chosen->path);
    // The dialog asked about the name typed, not about the one with ".cap".
    if (!confirm_replacing_completed_name(chosen->path, path, "Save File"))
        return;
    directories.monitor_directory = capture_folder_of(path).substr(0, directory_capacity);
    if (!save_capture_file(path, lines_.lines()))
        prompts().message_box("Cannot Save File.\nFile Creation Error!", "Save File",
                              Icon::Exclamation, Buttons::Ok);
}

void MonitorWindow::print_data()
{
    if (lines_.empty()) {
        prompts().message_box("No Captured Data to Print.", monitor_caption, Icon::Stop,
                              Buttons::Ok);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("Capture Data");
    const PrinterChooser& chooser = printer_chooser();
    if (!(chooser ? chooser(printer, this) : print_dialog(printer, this)))
        return;
    const int copies = std::max(1, printer.copyCount());
    // The copies are made page by page here, not by the print system too.
    printer.setCopyCount(1);
    print_lines(printer, copies);
}

void MonitorWindow::print_lines(QPrinter& printer, int copies)
{
    printer.setDocName("Capture Data");
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QFont font = view_->font();
    painter.setFont(QFont(font, &printer));
    const QFontMetrics metrics = painter.fontMetrics();
    const int height = std::max(1, metrics.height());
    const int page_height = painter.viewport().height();
    const int ascent = metrics.ascent();

    // The pages as they fall: a page ends after a line when the next line's
    // slot would reach the page's bottom edge.
    const std::vector<std::string> all = lines_.lines();
    std::vector<std::pair<std::size_t, std::size_t>> pages; // first, end
    std::size_t first = 0;
    int on_page = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        ++on_page;
        if (page_height <= (on_page + 1) * height) {
            pages.emplace_back(first, i + 1);
            first = i + 1;
            on_page = 0;
        }
    }
    if (first < all.size())
        pages.emplace_back(first, all.size());

    bool first_sheet = true;
    for (const auto& [from, to] : pages) {
        for (int copy = 0; copy < copies; ++copy) {
            if (!first_sheet)
                printer.newPage();
            first_sheet = false;
            int y = 0;
            for (std::size_t i = from; i < to; ++i, y += height)
                painter.drawText(0, y + ascent, stored_to_qstring(all[i]));
        }
    }
    painter.end();
}

// ---- closing

void MonitorWindow::closeEvent(QCloseEvent* event)
{
    if (capturing() && port_) {
        // The capture stops first, giving its port back; then the close
        // asked for goes through.
        monitor.close_pressed_flag = 1;
        event->ignore();
        QTimer::singleShot(0, this, [this] {
            stop_capture();
            close();
        });
        return;
    }
    if (capturing())
        stop_capture();
    lines_.clear();
    // The next "&Monitor" opens a new window, not this one on its way out.
    if (the_monitor() == this)
        the_monitor() = nullptr;
    event->accept();
}

MonitorWindow* MONITORPROC(QWidget* owner)
{
    QPointer<MonitorWindow>& window = the_monitor();
    if (!window) {
        window = new MonitorWindow(owner);
        // Owned by the main window (it closes with it) but not held by it:
        // the windows the main window waits for leave the monitor usable.
        window->winId();
        if (QWindow* handle = window->windowHandle())
            handle->setTransientParent(nullptr);
        window->show();
    } else {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
    return window;
}

MonitorWindow* open_monitor_window()
{
    return the_monitor();
}

void set_monitor_printer_chooser(PrinterChooser chooser)
{
    printer_chooser() = std::move(chooser);
}

} // namespace kovra

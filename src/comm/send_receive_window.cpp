#include "comm/send_receive_window.h"

#include "comm/comm_setup_dialog.h"
#include "comm/comm_state.h"
#include "comm/extension_number_dialog.h"
#include "comm/modem.h"
#include "comm/phone_number_dialog.h"
#include "comm/receive_log.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_naming.h"
#include "comm/transfer_results.h"
#include "comm/transfer_wait.h"
#include "common/shell_state.h"
#include "platform/clock.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_fixed_font.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace kovra {

namespace {

// How often a running transfer lets Qt deliver events at most: often
// enough that a click on Cancel is taken at once. Delivering input costs
// microseconds; repainting the changed fields costs a few hundred, and a
// pause in the transfer at the moment an answer has arrived delays the
// line, so the fields take their new values only a few times a second.
constexpr qint64 event_interval_ms = 10;
constexpr qint64 value_interval_ms = 100;
// How often the progress bar, the rate and the time left change, on the
// transfers' clock (so that a test's clock drives them too).
constexpr std::uint32_t progress_interval_ms = 250;

// The size of the file to send, the total of the bar; 0 when not known.
std::uint64_t file_size_of(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}
// The auto receive's lines kept in view, heading included.
constexpr int log_pane_lines = 1000;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

SendReceiveWindow::SendReceiveWindow(int action_flag, QWidget* parent)
    : QDialog(parent), action_flag_(action_flag)
{
    setObjectName("SENDRECEIVEPROC");
    const bool sending = action_flag_ == sendreceive_send;
    transfering_data_flag_ = 0;
    incr_file_ext = 0;

    auto* root = new QVBoxLayout(this);
    menu_ = new QMenuBar(this);
    setup_action_ = menu_->addAction("&Setup");
    setup_action_->setObjectName("setup");
    root->setMenuBar(menu_);

    auto* status_row = new QHBoxLayout;
    for (std::size_t i = 0; i < settings_.size(); ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString("setting%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(72);
        settings_[i] = l;
        status_row->addWidget(l);
    }
    root->addLayout(status_row);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(q(label_filename), this), 0, 0);
    filename_ = new QLineEdit(this);
    filename_->setObjectName("filename");
    filename_->setReadOnly(true);
    filename_->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(filename_, 0, 1);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QString("row%1_label").arg(i + 1));
        values_[i] = new QLineEdit(this);
        values_[i]->setObjectName(QString("row%1").arg(i + 1));
        values_[i]->setReadOnly(true);
        values_[i]->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(labels_[i], static_cast<int>(i) + 1, 0);
        grid->addWidget(values_[i], static_cast<int>(i) + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    grid_ = grid;
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->hide();
    root->addLayout(grid);

    bar_ = new QProgressBar(this);
    bar_->setObjectName("progress");
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    root->addWidget(bar_);
    auto* figures = new QHBoxLayout;
    rate_ = new QLabel(this);
    rate_->setObjectName("rate");
    left_ = new QLabel(this);
    left_->setObjectName("time_left");
    left_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(rate_);
    figures->addStretch();
    figures->addWidget(left_);
    root->addLayout(figures);

    auto_receive_ = !sending && auto_receive_flag == 1;
    if (auto_receive_) {
        // What LOG.TXT records, as it records it: the receptions so far
        // stay in view while the next one is awaited.
        log_pane_ = new QPlainTextEdit(this);
        log_pane_->setObjectName("receive_log");
        log_pane_->setReadOnly(true);
        log_pane_->setFocusPolicy(Qt::NoFocus);
        log_pane_->setLineWrapMode(QPlainTextEdit::NoWrap);
        log_pane_->setMaximumBlockCount(log_pane_lines);
        log_pane_->setFont(cell_font());
        const QString heading = q(log_heading()).section('\n', 2, 3);
        log_pane_->setPlainText(heading);
        const QFontMetrics fm(log_pane_->font());
        log_pane_->setMinimumWidth(fm.horizontalAdvance(QString(82, 'M')) + 24);
        log_pane_->setMinimumHeight(fm.lineSpacing() * 7 + 12);
        root->addWidget(log_pane_);
        log_problem_ = new QLabel(this);
        log_problem_->setObjectName("log_problem");
        log_problem_->setWordWrap(true);
        log_problem_->hide();
        root->addWidget(log_problem_);
    }
    root->addStretch();

    action_ = new QPushButton(this);
    action_->setObjectName("action");
    action_->setDefault(true);
    exit_ = new QPushButton("Exit", this);
    exit_->setObjectName("exit");
    exit_->setAutoDefault(false);
    browse_ = new QPushButton("Browse...", this);
    browse_->setObjectName("browse");
    browse_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action_);
    buttons->addWidget(exit_);
    buttons->addWidget(browse_);
    buttons->addStretch();
    root->addLayout(buttons);

    if (sending) {
        setWindowTitle("Send File");
        action_->setText("Send");
    } else {
        setWindowTitle(auto_receive_flag == 1 ? "Auto Receive File" : "Receive File");
        action_->setText("Receive");
    }
    update_sendreceive_status();
    filename_->clear();
    initialize_sendreceive_dialog(sending);
    action_->setEnabled(false);

    // During a transfer the action button is Cancel: the click only leaves
    // word for the transfer's next poll.
    connect(action_, &QPushButton::clicked, this, [this] {
        if (transferring())
            cancel_requested_ = true;
        else
            run_action();
    });
    connect(exit_, &QPushButton::clicked, this, [this] {
        if (!transferring())
            done(1);
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        if (!transferring())
            browse();
    });
    connect(setup_action_, &QAction::triggered, this, [this] {
        if (!transferring() && !setup_greyed_)
            setup();
    });
    settle_default_button(this);
}

void SendReceiveWindow::start()
{
    if (shell.command_line_options_flag == 1) {
        // The file named on the command line is taken as it stands: no
        // file dialog, no naming rule.
        action_->setEnabled(true);
        from_command_line_ = true;
        szFile_ = shell.command_line_string;
        filename_->setText(q(name_without_extension(szFile_)));
        QTimer::singleShot(0, this, [this] { run_action(); });
    } else {
        action_->setEnabled(false);
        QTimer::singleShot(0, this, [this] { browse(); });
    }
}

void SendReceiveWindow::update_sendreceive_status()
{
    const auto texts = sendreceive_status_texts(comm_setup);
    for (std::size_t i = 0; i < settings_.size(); ++i)
        settings_[i]->setText(q(texts[i]));
}

void SendReceiveWindow::initialize_sendreceive_dialog(bool send_flag)
{
    // A value stays with its label: a row that keeps its label keeps its
    // value, a label new to the layout starts empty.
    std::map<std::string, QString> kept;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (!labels_[i]->isHidden())
            kept[labels_[i]->text().toStdString()] = values_[i]->text();
    }
    for (std::size_t i = 2; i < labels_.size(); ++i) {
        labels_[i]->hide();
        values_[i]->hide();
    }
    const std::vector<std::string> rows = sendreceive_rows(send_flag, comm_setup.protocol);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (i < rows.size()) {
            labels_[i]->setText(q(rows[i]));
            const auto it = kept.find(rows[i]);
            values_[i]->setText(it == kept.end() ? QString() : it->second);
            labels_[i]->show();
            values_[i]->show();
        } else {
            labels_[i]->clear();
            values_[i]->clear();
            labels_[i]->hide();
            values_[i]->hide();
        }
    }
    // The note stays beside "Status:" wherever the new layout has it.
    if (note_)
        show_note(note_->text().toStdString());
}

int SendReceiveWindow::row_of(const std::string& label) const
{
    const QString text = q(label);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (!labels_[i]->isHidden() && labels_[i]->text() == text)
            return static_cast<int>(i);
    }
    return -1;
}

QString SendReceiveWindow::value(const std::string& label) const
{
    if (label == label_filename)
        return filename_->text();
    const int row = row_of(label);
    return row < 0 ? QString() : values_[static_cast<std::size_t>(row)]->text();
}

void SendReceiveWindow::apply_value(const std::string& label, const std::string& text)
{
    if (label == label_filename) {
        filename_->setText(q(text));
        return;
    }
    const int row = row_of(label);
    if (row >= 0)
        values_[static_cast<std::size_t>(row)]->setText(q(text));
}

void SendReceiveWindow::flush_values()
{
    for (const auto& [label, text] : pending_)
        apply_value(label, text);
    pending_.clear();
}

void SendReceiveWindow::show_value(const std::string& label, const std::string& text)
{
    if (transferring() && is_byte_count_label(label)) {
        const std::uint32_t now = clock_source().tick_count();
        const bool first = progress_.bytes() == 0;
        progress_.observe(label, text, now);
        if (first || now - progress_at_ >= progress_interval_ms)
            refresh_progress(now);
    }
    if (label == label_status && transferring()) {
        status_shown_ = true;
        waiting_ = text == "Waiting";
        const bool carrier_wait = is_modem_setup_status(previous_status_);
        previous_status_ = text;
        if (waiting_ && auto_receive_) {
            // The next reception: the counts of the last one are its line's.
            for (const std::string& count : {label_block_count, label_byte_count}) {
                pending_.erase(count);
                apply_value(count, "");
            }
        }
        if (waiting_) {
            // Shown at once, and then each second by the Cancel poll.
            waiting_since_ = clock_source().tick_count();
            wait_limit_ms_ = carrier_wait
                                 ? 0
                                 : peer_wait_limit_ms(action_flag_ == sendreceive_send,
                                                      comm_setup.protocol, auto_receive_flag != 0);
            waited_seconds_shown_ = 0;
            pending_.erase(label);
            apply_value(label, waiting_status_text(0, wait_limit_ms_));
            emit value_shown(q(label), q(text));
            return;
        }
    }
    // During a transfer the fields change with every block; they are
    // repainted a few times a second, not at every change.
    if (transferring())
        pending_[label] = text;
    else
        apply_value(label, text);
    emit value_shown(q(label), q(text));
}

void SendReceiveWindow::show_waiting_time()
{
    const std::uint32_t waited = clock_source().tick_count() - waiting_since_;
    if (waited / 1000 == waited_seconds_shown_)
        return;
    waited_seconds_shown_ = waited / 1000;
    apply_value(label_status, waiting_status_text(waited, wait_limit_ms_));
}

void SendReceiveWindow::show_note(const std::string& text)
{
    const int row = row_of(label_status);
    if (row >= 0)
        grid_->addWidget(note_, row + 1, 2);
    note_->setText(q(text));
    note_->setVisible(!text.empty() && row >= 0);
}

int SendReceiveWindow::ask_phone_number(std::string& number)
{
    return PHONENUMPROC(this, number);
}

void SendReceiveWindow::show_log_line(const std::string& line)
{
    if (log_pane_)
        log_pane_->appendPlainText(q(line));
}

void SendReceiveWindow::show_log_problem(const std::string& text)
{
    if (!log_problem_)
        return;
    log_problem_->setText(q(text));
    log_problem_->show();
}

void SendReceiveWindow::set_action_text(const std::string& text)
{
    action_->setText(q(text));
}

bool SendReceiveWindow::cancel_pressed()
{
    if (waiting_)
        show_waiting_time();
    if (progress_.bytes() > 0) {
        const std::uint32_t now = clock_source().tick_count();
        if (now - progress_at_ >= progress_interval_ms)
            refresh_progress(now);
    }
    if (!since_values_.isValid() || since_values_.elapsed() >= value_interval_ms) {
        flush_values();
        since_values_.restart();
    }
    if (!since_events_.isValid() || since_events_.elapsed() >= event_interval_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        since_events_.restart();
    }
    const bool pressed = cancel_requested_;
    cancel_requested_ = false;
    return pressed;
}

void SendReceiveWindow::set_transferring(bool on)
{
    waiting_ = false;
    if (!on)
        flush_values();
    transfering_data_flag_ = on ? 1 : 0;
    exit_->setEnabled(!on);
    browse_->setEnabled(!on);
    setup_action_->setEnabled(!on && !setup_greyed_);
}

void SendReceiveWindow::grey_setup_for_good()
{
    setup_greyed_ = true;
    setup_action_->setEnabled(false);
}

void SendReceiveWindow::refresh_progress(std::uint32_t now)
{
    progress_at_ = now;
    const int permille = progress_.permille();
    if (permille >= 0) {
        bar_->setRange(0, 1000);
        bar_->setValue(permille);
    } else if (progress_.bytes() > 0) {
        bar_->setRange(0, 0); // busy: bytes arrive, their number is not known
    }
    const QString rate = q(rate_text(progress_.rate(now)));
    const QString left = q(time_left_text(progress_.seconds_left(now)));
    rate_->setText(rate);
    left_->setText(left);
    emit progress_shown(bar_->maximum() == 0 ? -1 : bar_->value(), rate, left);
}

void SendReceiveWindow::finish_progress(bool completed)
{
    const std::uint32_t now = clock_source().tick_count();
    if (progress_.bytes() > 0)
        refresh_progress(now);
    if (!progress_.total_known()) {
        bar_->setRange(0, 1000);
        bar_->setValue(completed && progress_.bytes() > 0 ? 1000 : 0);
    }
    if (!completed)
        left_->clear();
    emit progress_shown(bar_->value(), rate_->text(), left_->text());
}

void SendReceiveWindow::clear_progress()
{
    progress_.start(action_flag_ == sendreceive_send ? file_size_of(szFile_) : 0);
    progress_at_ = 0;
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    rate_->clear();
    left_->clear();
    pending_.clear();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const std::string label = labels_[i]->text().toStdString();
        if (label != label_filesize && label != label_blocks)
            values_[i]->clear();
    }
    show_note("");
}

void SendReceiveWindow::run_action()
{
    if (transferring() || !action_->isEnabled())
        return;
    // What the last transfer counted is not this one's.
    clear_progress();
    status_shown_ = false;
    previous_status_.clear();
    set_transferring(true);
    cancel_requested_ = false;
    since_events_.invalidate();
    since_values_.invalidate();
    // The drivers show the outcome in "Status:" themselves, except when the
    // port could not be opened: they have shown its message and no status.
    const int result = run_transfer();
    set_transferring(false);
    finish_progress(result == transfer_completed);
    if (result == transfer_error && !status_shown_)
        apply_value(label_status, "Error Opening Com Port.");
    // A transfer from the command line closes the window whatever its
    // outcome; the main window then ends the program.
    if (from_command_line_)
        QTimer::singleShot(0, this, [this] { done(1); });
}

int SendReceiveWindow::run_transfer()
{
    return action_flag_ == sendreceive_send ? send_file(*this, szFile_)
                                            : receive_file(*this, szFile_);
}

void SendReceiveWindow::browse()
{
    std::optional<ChosenFile> chosen;
    if (action_flag_ == sendreceive_send) {
        chosen = choose_file_to_send(*this);
    } else {
        chosen = choose_file_to_receive(
            *this, [this](std::uint16_t shown) { return EXTENSIONPROC(this, shown); });
    }
    if (!chosen)
        return;
    szFile_ = chosen->path;
    action_->setEnabled(true);
    action_->setFocus();
}

void SendReceiveWindow::setup()
{
    if (SETUPPROC(this) != 1)
        return;
    update_sendreceive_status();
    initialize_sendreceive_dialog(action_flag_ == sendreceive_send);
}

void SendReceiveWindow::reject()
{
    if (transferring())
        return;
    done(1);
}

void SendReceiveWindow::closeEvent(QCloseEvent* event)
{
    if (transferring()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int SENDRECEIVEPROC(QWidget* parent, int action_flag)
{
    SendReceiveWindow w(action_flag, parent ? parent : prompt_owner());
    w.adjustSize();
    center_window(&w);
    w.start();
    exec_modal(w);
    return 1;
}

} // namespace kovra

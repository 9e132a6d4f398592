#include "program/programming_window.h"

#include "common/commands.h"
#include "platform/qt_prompts.h"
#include "program/field_definition_dialog.h"
#include "program/field_list_edit.h"
#include "program/field_list_view.h"
#include "program/global_data_dialog.h"
#include "program/program_file_names.h"
#include "program/program_model.h"
#include "program/programming_commands.h"
#include "program/qt_field_list.h"
#include "widgets/document_flow.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_document_bars.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_number_edit.h"
#include "widgets/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovra {

namespace {

// The window's own command numbers besides New, Open, Save and Exit.
constexpr int cmd_global_data_options = 120;
constexpr int cmd_edit_field = 122;
constexpr int cmd_insert_field = 123;
constexpr int cmd_delete_field = 124;

} // namespace

ProgrammingWindow::ProgrammingWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("PROGRAMMINGPROC");
    flow_ = std::make_unique<DocumentFlow>(DocumentActions{
        .is_changed = [] { return program.file_changed; },
        .save = [this] { return save_program(); },
        .clear =
            [this] {
                if (!programming_new())
                    return false;
                show_program();
                return true;
            },
        .load =
            [this] {
                load_program(std::string());
                return true;
            },
    });
    build();
    programming_window_opened();
    show_program();
    // A program named on the command line is opened at once, without the
    // file dialog, as soon as the window runs.
    const std::string startup = take_startup_program_file();
    if (!startup.empty())
        QTimer::singleShot(0, this, [this, startup] { load_program(startup); });
}

ProgrammingWindow::~ProgrammingWindow()
{
    // The boxes live on while Qt takes the window down and the focus moves
    // through them: the notation group must not call back into this part
    // of the window then.
    delete notation_;
    notation_ = nullptr;
}

void ProgrammingWindow::build()
{
    auto* root = new QVBoxLayout(this);

    const DocumentBars bars = add_document_bars(this, root, [this](int id) { command(id); });
    menu_ = bars.menu;
    toolbar_ = bars.toolbar;

    // Start and end texts with their delays.
    notation_ = new NotationGroup(
        this, {
                  .on_changed =
                      [this](NotationField&) {
                          if (!loading_file)
                              program.file_changed = true;
                      },
                  .on_normalised =
                      [this](NotationField& f) {
                          if (loading_file)
                              return;
                          PROGRAM_HEADER& h = program.program_header;
                          (&f == sof_field_ ? h.sof_text_handle : h.eof_text_handle) = f.stored();
                      },
                  .on_focus_in = {},
              });
    auto* texts = new QGridLayout;
    root->addLayout(texts);
    auto text_row = [&](int row, const char* label, const char* name, const char* delay_label,
                        const char* delay_name, QLineEdit*& edit, QLineEdit*& delay,
                        NotationField*& field) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        field = notation_->attach(edit, static_cast<int>(sof_eof_max_length));
        delay = new QLineEdit(this);
        delay->setObjectName(delay_name);
        INTPROC(delay, 2);
        delay->setFixedWidth(delay->fontMetrics().horizontalAdvance('0') * 4 + 8);
        connect(delay, &QLineEdit::textEdited, this, [this] {
            if (!loading_file)
                program.file_changed = true;
        });
        texts->addWidget(new QLabel(label, this), row, 0);
        texts->addWidget(edit, row, 1);
        texts->addWidget(new QLabel(delay_label, this), row, 2);
        texts->addWidget(delay, row, 3);
    };
    text_row(0, "SOF Text:", "sof_text", "SOF Delay:", "sof_delay", sof_, sof_delay_, sof_field_);
    text_row(1, "EOF Text:", "eof_text", "EOF Delay:", "eof_delay", eof_, eof_delay_, eof_field_);

    // The program switches and the global data options.
    auto* switches = new QHBoxLayout;
    root->addLayout(switches);
    received_ = new QCheckBox("Use Received Data Files Only", this);
    received_->setObjectName("received_only");
    append_ = new QCheckBox("Allow Append To End Of File", this);
    append_->setObjectName("allow_append");
    alpha_ = new QCheckBox("Auto Alpha Switch", this);
    alpha_->setObjectName("auto_alpha");
    global_ = new QPushButton("Global Data Options", this);
    global_->setObjectName("global_data_options");
    switches->addWidget(received_);
    switches->addWidget(append_);
    switches->addWidget(alpha_);
    switches->addStretch();
    switches->addWidget(global_);
    connect(received_, &QCheckBox::clicked, this, [this] {
        program.program_header.bit_values ^= PROG_RECEIVED_FILES_ONLY;
        append_->setEnabled(received_->isChecked());
        program.file_changed = true;
    });
    connect(append_, &QCheckBox::clicked, this, [] {
        program.program_header.bit_values ^= PROG_ALLOW_APPEND;
        program.file_changed = true;
    });
    connect(alpha_, &QCheckBox::clicked, this, [] {
        program.program_header.bit_values ^= PROG_NO_AUTO_ALPHA;
        program.file_changed = true;
    });
    connect(global_, &QPushButton::clicked, this, [this] { command(cmd_global_data_options); });

    // The field list with its headings and buttons.
    list_ = new FieldListBox(this);
    root->addWidget(new FieldListHeadings(list_, this));
    root->addWidget(list_, 1);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !loading_file) {
            select_field_line(row);
            set_edit_delete();
        }
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        select_field_line(list_->row(item));
        command(field_line_selected() ? cmd_edit_field : cmd_insert_field);
    });
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    auto button = [&](const char* text, const char* name, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, id] { command(id); });
        buttons->addWidget(b);
        return b;
    };
    edit_ = button("Edit", "edit", cmd_edit_field);
    insert_ = button("Insert", "insert", cmd_insert_field);
    delete_ = button("Delete", "delete", cmd_delete_field);
    buttons->addStretch();
    settle_default_button(this);
    resize(sizeHint().width(), 420);
}

void ProgrammingWindow::command(int id)
{
    switch (id) {
    case cmd_file_new:
        flow_->new_document();
        break;
    case cmd_file_open:
        flow_->open_document();
        break;
    case cmd_file_save:
        flow_->save_document();
        break;
    case cmd_exit:
        exit_window();
        break;
    case cmd_edit_field:
        edit_field();
        break;
    case cmd_insert_field:
        insert_field_command();
        break;
    case cmd_delete_field:
        delete_field_command();
        break;
    case cmd_global_data_options:
        GLOBALDATAPROC(this);
        break;
    default:
        notation_->command(id);
        break;
    }
}

void ProgrammingWindow::edit_field()
{
    if (!program.current_field)
        return;
    FIELDDEFPROC(this);
    program.new_field = false;
    show_list(false);
}

void ProgrammingWindow::insert_field_command()
{
    if (!insert_field())
        return;
    show_list(false);
    edit_field();
}

void ProgrammingWindow::delete_field_command()
{
    if (delete_field())
        show_list(false);
}

void ProgrammingWindow::show_list(bool reset)
{
    const bool was_loading = loading_file;
    loading_file = true;
    const std::vector<std::string> lines = update_field_list(reset);
    list_->set_lines(lines);
    list_->setCurrentRow(program.field_list_selection);
    loading_file = was_loading;
    set_edit_delete();
}

void ProgrammingWindow::set_edit_delete()
{
    const bool on_field = field_line_selected();
    edit_->setEnabled(on_field);
    delete_->setEnabled(on_field);
}

void ProgrammingWindow::show_program()
{
    loading_file = true;
    {
        NotationGroup::Quiet quiet(*notation_);
        const PROGRAM_HEADER& h = program.program_header;
        title_ = programming_title(program_name(h));
        setWindowTitle(stored_to_qstring(title_));
        sof_field_->set_stored(h.sof_text_handle);
        eof_field_->set_stored(h.eof_text_handle);
        sof_delay_->setText(QString::number(h.sof_delay));
        eof_delay_->setText(QString::number(h.eof_delay));
        received_->setChecked(h.bit_values & PROG_RECEIVED_FILES_ONLY);
        append_->setChecked(h.bit_values & PROG_ALLOW_APPEND);
        append_->setEnabled(h.bit_values & PROG_RECEIVED_FILES_ONLY);
        alpha_->setChecked(!(h.bit_values & PROG_NO_AUTO_ALPHA));
    }
    show_list(false);
    loading_file = false;
}

ProgramBoxes ProgrammingWindow::boxes() const
{
    return {qstring_to_stored(sof_field_->notation()), qstring_to_stored(eof_field_->notation()),
            qstring_to_utf8(sof_delay_->text()), qstring_to_utf8(eof_delay_->text())};
}

void ProgrammingWindow::load_program(const std::string& startup_file)
{
    loading_file = true;
    const OpenOutcome o = programming_open(startup_file);
    loading_file = false;
    // Whatever the outcome, once the old program is gone the window shows
    // what the model holds, so that the list and its buttons never point at
    // fields that no longer exist.
    if (o.released)
        show_program();
}

bool ProgrammingWindow::save_program()
{
    const bool saved = programming_save(title_, boxes());
    // A name accepted by the dialog is the title even when the save is
    // then refused.
    setWindowTitle(stored_to_qstring(title_));
    return saved;
}

void ProgrammingWindow::exit_window()
{
    // A save that was refused or abandoned keeps the window: closing it
    // would leave the work to be emptied by the next opening, after the
    // user asked for it to be kept.
    if (flow_->exit_document())
        QDialog::done(0);
}

void ProgrammingWindow::reject()
{
    exit_window();
}

bool ProgrammingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            command(cmd_insert_field);
            return true;
        }
        if (key == Qt::Key_Delete) {
            if (field_line_selected())
                command(cmd_delete_field);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int PROGRAMMINGPROC(QWidget* parent)
{
    ProgrammingWindow w(parent);
    center_window(&w);
    return exec_modal(w);
}

} // namespace kovra

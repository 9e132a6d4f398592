#include "records/file_editor_window.h"

#include "common/commands.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "records/file_editor.h"
#include "records/file_editor_files.h"
#include "records/record_file_state.h"
#include "records/repeat_dialog.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_document_bars.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <limits>

namespace kovra {

namespace {

// Records are bytes; each shows as the character of the same number.
QString shown(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string bytes_of(const QString& text)
{
    return text.toLatin1().toStdString();
}

// Typed characters that are no byte (beyond Latin-1) are refused with a
// beep, so what the line shows is what the record holds.
class ByteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            for (const QChar c : static_cast<QKeyEvent*>(event)->text()) {
                if (c.unicode() > 0xFF) {
                    prompts().beep();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The name boxes keep their text in upper case, as typed.
void keep_upper_case(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(at);
        }
    });
}

const int button_commands[6] = {cmd_editor_add,           cmd_editor_insert,
                                cmd_editor_delete,        cmd_editor_repeat_add,
                                cmd_editor_repeat_insert, cmd_editor_repeat_delete};
const char* const button_texts[6] = {"Add",      "Insert",      "Delete",
                                     "Rep. Add", "Rep. Insert", "Rep. Delete"};
const char* const button_names[6] = {"add",        "insert",        "delete",
                                     "repeat_add", "repeat_insert", "repeat_delete"};

} // namespace

FileEditorWindow::FileEditorWindow(int file_type, QWidget* parent)
    : QDialog(parent), file_type_(file_type)
{
    setObjectName("FILEEDITPROC");
    setWindowTitle(file_type == lookup_file_type ? "Lookup File Editor" : "Data File Editor");
    opened_ = file_editor_opened(file_type);
    build();
    show_names();
    show_page();
    settle_default_button(this);
}

FileEditorWindow::~FileEditorWindow()
{
    file_editor_closed();
}

void FileEditorWindow::build()
{
    const bool lookup = file_type_ == lookup_file_type;
    auto* root = new QVBoxLayout(this);

    const DocumentBars bars = add_document_bars(this, root, [this](int id) { command(id); });
    menu_ = bars.menu;
    toolbar_ = bars.toolbar;

    auto* names = new QHBoxLayout;
    auto make_name_box = [&](const char* label, const char* name) {
        auto* l = new QLabel(label, this);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setMaxLength(static_cast<int>(record_file_name_length));
        box->setFixedWidth(box->fontMetrics().horizontalAdvance('W') * 9 + 12);
        l->setBuddy(box);
        keep_upper_case(box);
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (!showing_)
                editor_user_changed();
        });
        names->addWidget(l);
        names->addWidget(box);
        names->addSpacing(16);
        return box;
    };
    name_ = make_name_box(lookup ? "Lookup Filename:" : "Data Filename:", "file_name");
    if (!lookup)
        program_ = make_name_box("Program Name:", "program_name");
    names->addStretch();
    root->addLayout(names);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel("Line #", this), 0, 0);
    grid->addWidget(new QLabel(lookup ? "Lookup Records" : "Data Records", this), 0, 1);
    build_lines(grid);
    root->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(button_texts[i], this);
        b->setObjectName(button_names[i]);
        // Enter in a record line is a key of the line, never a button.
        b->setAutoDefault(false);
        const int id = button_commands[i];
        connect(b, &QPushButton::clicked, this, [this, id] { command(id); });
        row->addWidget(b);
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    row->addStretch();
    root->addLayout(row);
}

void FileEditorWindow::build_lines(QGridLayout* grid)
{
    const int limit = static_cast<int>(editor_line_length());
    const QFontMetrics fm(font());
    for (int i = 0; i < editor_page_lines; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        auto* number = new QLabel(this);
        number->setObjectName(QString("number_%1").arg(i + 1));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setMinimumWidth(fm.horizontalAdvance("0000000000"));
        number->setFrameShape(QFrame::StyledPanel);
        auto* line = new QLineEdit(this);
        line->setObjectName(QString("line_%1").arg(i + 1));
        line->setMaxLength(limit);
        line->setMinimumWidth(fm.horizontalAdvance('M') * 40);
        line->installEventFilter(this);
        line->installEventFilter(new ByteFilter(line));
        connect(line, &QLineEdit::textEdited, this, [this, i] {
            if (showing_)
                return;
            edited_line_ = i;
            editor_user_changed();
        });
        grid->addWidget(number, i + 1, 0);
        grid->addWidget(line, i + 1, 1);
        numbers_[at] = number;
        lines_[at] = line;
    }
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName("record_scroll");
    scroll_->setFocusPolicy(Qt::NoFocus);
    connect(scroll_, &QScrollBar::actionTriggered, this, &FileEditorWindow::scrolled);
    grid->addWidget(scroll_, 1, 2, editor_page_lines, 1);
    grid->setColumnStretch(1, 1);
}

QPushButton* FileEditorWindow::button(int id) const
{
    for (int i = 0; i < 6; ++i)
        if (button_commands[i] == id)
            return buttons_[static_cast<std::size_t>(i)];
    return nullptr;
}

void FileEditorWindow::show_page()
{
    showing_ = true;
    const int limit = static_cast<int>(editor_line_length());
    const EDITOR_PAGE page = display_record_entries(file_editor.record_index_base);
    for (int i = 0; i < editor_page_lines; ++i) {
        const EDITOR_LINE& l = page.lines[static_cast<std::size_t>(i)];
        QLineEdit* line = record_line(i);
        // A record longer than the line's limit (an import's) is shown
        // whole, so that leaving the line does not cut it.
        line->setMaxLength(std::max(limit, static_cast<int>(l.text.size())));
        line->setText(shown(l.text));
        line->setCursorPosition(0);
        line->setEnabled(l.enabled);
        line_number(i)->setText(QString::fromStdString(l.number));
    }
    edited_line_ = -1;

    const SCROLL_STATE sc = editor_scroll_state();
    const int maximum = static_cast<int>(std::min<std::uint32_t>(
        sc.maximum - sc.page + 1, static_cast<std::uint32_t>(std::numeric_limits<int>::max())));
    const QSignalBlocker block(scroll_);
    scroll_->setRange(static_cast<int>(sc.minimum), std::max(maximum, 1));
    scroll_->setPageStep(static_cast<int>(sc.page));
    scroll_->setSingleStep(1);
    scroll_->setValue(static_cast<int>(std::min<std::uint32_t>(sc.position, INT_MAX)));

    button(cmd_editor_insert)->setEnabled(file_editor.insert_delete_enabled);
    button(cmd_editor_delete)->setEnabled(file_editor.insert_delete_enabled);
    button(cmd_editor_repeat_insert)->setEnabled(file_editor.repeat_enabled);
    button(cmd_editor_repeat_delete)->setEnabled(file_editor.repeat_enabled);
    showing_ = false;
}

void FileEditorWindow::show_names()
{
    showing_ = true;
    name_->setText(shown(record_file.sys_file_name));
    if (program_)
        program_->setText(shown(record_file.data_program_name));
    showing_ = false;
}

bool FileEditorWindow::commit_pending()
{
    if (edited_line_ < 0)
        return true;
    const int line = edited_line_;
    edited_line_ = -1;
    if (editor_commit_line(line, bytes_of(record_line(line)->text())))
        return true;
    lost_store();
    return false;
}

void FileEditorWindow::lost_store()
{
    // Out of memory: the window closes without asking, as nothing can be
    // kept in a store that failed.
    QDialog::done(QDialog::Rejected);
}

void FileEditorWindow::enter_line(int line)
{
    if (line < 0 || line >= editor_page_lines)
        return;
    if (file_editor.current_record ==
            file_editor.record_index_base + static_cast<std::uint32_t>(line) &&
        file_editor.insert_delete_enabled)
        return;
    if (edited_line_ >= 0 && edited_line_ != line && !commit_pending())
        return;
    if (editor_enter_line(line)) {
        button(cmd_editor_insert)->setEnabled(true);
        button(cmd_editor_delete)->setEnabled(true);
    }
}

void FileEditorWindow::focus_line(int line)
{
    QLineEdit* l = record_line(line);
    enter_line(line);
    if (l->isEnabled())
        l->setFocus(Qt::OtherFocusReason);
}

void FileEditorWindow::command(int id)
{
    if (!commit_pending())
        return;
    bool store_lost = false;
    const EDITOR_NAMES names{bytes_of(name_->text()), program_ ? bytes_of(program_->text()) : ""};
    switch (id) {
    case cmd_file_new:
        editor_new(&store_lost);
        show_names();
        break;
    case cmd_file_open:
        if (editor_open(&store_lost))
            show_names();
        break;
    case cmd_file_save:
        editor_save(names);
        break;
    case cmd_exit:
        reject();
        return;
    case cmd_editor_add:
        editor_add();
        break;
    case cmd_editor_insert:
        editor_insert();
        break;
    case cmd_editor_delete:
        editor_delete();
        break;
    case cmd_editor_repeat_add:
        editor_leave_lines();
        REPEATADDPROC(this);
        break;
    case cmd_editor_repeat_insert:
        editor_leave_lines();
        REPEATINSERTPROC(this);
        break;
    case cmd_editor_repeat_delete:
        editor_leave_lines();
        if (file_editor.record_entry_total > 0)
            REPEATDELETEPROC(this);
        break;
    default:
        return;
    }
    if (store_lost) {
        lost_store();
        return;
    }
    show_page();
}

void FileEditorWindow::reject()
{
    if (!commit_pending())
        return;
    const EDITOR_NAMES names{bytes_of(name_->text()), program_ ? bytes_of(program_->text()) : ""};
    if (!editor_exit(names)) {
        show_page();
        return;
    }
    QDialog::reject();
}

void FileEditorWindow::scrolled(int action)
{
    ScrollAction a = ScrollAction::thumb;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        a = ScrollAction::line_up;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        a = ScrollAction::line_down;
        break;
    case QAbstractSlider::SliderPageStepSub:
        a = ScrollAction::page_up;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        a = ScrollAction::page_down;
        break;
    case QAbstractSlider::SliderMove:
        a = ScrollAction::thumb;
        break;
    default:
        return;
    }
    if (!commit_pending())
        return;
    editor_scroll(a, scroll_->sliderPosition());
    show_page();
}

int FileEditorWindow::line_of(QObject* o) const
{
    for (int i = 0; i < editor_page_lines; ++i)
        if (lines_[static_cast<std::size_t>(i)] == o)
            return i;
    return -1;
}

bool FileEditorWindow::key_in_line(int line, int key, Qt::KeyboardModifiers modifiers)
{
    EditorKey k;
    switch (key) {
    case Qt::Key_Tab:
        k = EditorKey::tab;
        break;
    case Qt::Key_Backtab:
        k = EditorKey::shift_tab;
        break;
    case Qt::Key_Down:
        k = EditorKey::down;
        break;
    case Qt::Key_Up:
        k = EditorKey::up;
        break;
    case Qt::Key_PageDown:
        k = EditorKey::page_down;
        break;
    case Qt::Key_PageUp:
        k = EditorKey::page_up;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        k = EditorKey::enter;
        break;
    default:
        return false;
    }
    if (k == EditorKey::tab && (modifiers & Qt::ShiftModifier))
        k = EditorKey::shift_tab;
    if (!commit_pending())
        return true;
    enter_line(line);
    const KEY_OUTCOME out = editor_key(k, line);
    if (out.out_of_memory)
        return true;
    if (out.beep)
        prompts().beep();
    if (out.next_control || out.previous_control) {
        focusNextPrevChild(out.next_control);
        if (auto* l = qobject_cast<QLineEdit*>(focusWidget()); l && line_of(l) >= 0)
            l->selectAll();
        return true;
    }
    if (out.page_moved) {
        // The focused record is found again on the new page.
        editor_leave_lines();
        show_page();
    }
    if (out.focus_line >= 0)
        focus_line(out.focus_line);
    return true;
}

bool FileEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    const int line = line_of(watched);
    if (line >= 0) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key_in_line(line, key->key(), key->modifiers()))
                return true;
            break;
        }
        case QEvent::FocusIn:
            enter_line(line);
            break;
        case QEvent::FocusOut:
            commit_pending();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int FILEEDITPROC(QWidget* owner, int file_type)
{
    FileEditorWindow w(file_type, owner);
    if (!w.opened())
        return 0;
    w.adjustSize();
    center_window(&w);
    return exec_modal(w);
}

int file_generation(int file_type, QWidget* owner)
{
    return FILEEDITPROC(owner, file_type);
}

} // namespace kovra

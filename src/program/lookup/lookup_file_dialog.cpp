#include "program/lookup/lookup_file_dialog.h"

#include "common/directories.h"
#include "common/number_box.h"
#include "common/paths.h"
#include "platform/file_dialogs.h"
#include "platform/prompts.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/qt_lookup_error_group.h"
#include "program/program_model.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_lcd_preview.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kovra {

namespace {

// Number boxes take three digits: enough for every value the checks judge
// (a target of 100 must be typed to be refused).
constexpr int number_box_length = 3;

bool is_number_box(const QObject* o)
{
    return o->property("number_box").toBool();
}

// The file name is written into the definition between commas and read
// back up to the next comma or '?', and the definition is normalised as
// notation: these characters would break it.
bool fits_file_name(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 32 && u <= 126 && u != u',' && u != u'?' && u != u'/';
}

QString file_name_characters(QString s)
{
    s.removeIf([](QChar c) { return !fits_file_name(c); });
    return s;
}

std::string text_of(const QLineEdit* e)
{
    return qstring_to_stored(e->text());
}

} // namespace

LookupFileDialog::LookupFileDialog(PROGRAM_STATE& prog, QWidget* parent)
    : QDialog(parent), prog_(prog)
{
    setObjectName("lookup_file_definition");
    setWindowTitle("Lookup File Definition");
    notation_ = new NotationGroup(this, {.on_changed = [this](NotationField&) { mark_changed(); }});

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    layout->addLayout(top);

    auto check = [this](QWidget* parent, const char* text, const char* name) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(name);
        connect(c, &QCheckBox::toggled, this, [this] { mark_changed(); });
        return c;
    };
    auto number = [this](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setProperty("number_box", true);
        e->setMaxLength(number_box_length);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(6, u'0')));
        e->installEventFilter(this);
        // Pasted text keeps only its digits.
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
            QString digits = t;
            digits.removeIf([](QChar c) { return !c.isDigit() || c.unicode() > 127; });
            if (digits != t) {
                prompts().beep();
                e->setText(digits);
            }
            mark_changed();
        });
        return e;
    };

    auto* search = new QGroupBox("Search Options", this);
    auto* search_layout = new QVBoxLayout(search);
    accept_ = check(search, "Accept Mismatches", "accept_mismatches");
    partial_ = check(search, "Partial Matches", "partial_matches");
    optional_ = check(search, "Lookup File Optional", "file_optional");
    search_layout->addWidget(accept_);
    search_layout->addWidget(partial_);
    search_layout->addWidget(optional_);
    left->addWidget(search);

    auto* file = new QGroupBox("File Options", this);
    auto* file_layout = new QFormLayout(file);
    filename_button_ = new QPushButton("Lookup Filename:", file);
    filename_button_->setObjectName("lookup_filename");
    file_name_ = new QLineEdit(file);
    file_name_->setObjectName("file_name");
    // No maximum length on the box itself: it would cut a pasted name
    // without a sound. The typed characters are judged in eventFilter,
    // anything else (a paste) here.
    file_name_->setMinimumWidth(file_name_->fontMetrics().horizontalAdvance(QString(12, u'M')));
    file_name_->installEventFilter(this);
    connect(file_name_, &QLineEdit::textEdited, this,
            [this](const QString& t) { show_file_name(t); });
    file_layout->addRow(filename_button_, file_name_);
    fields_per_record_ = number(file, "fields_per_record");
    compare_field_ = number(file, "compare_field");
    display_field_ = number(file, "display_field");
    start_row_ = number(file, "start_row");
    end_row_ = number(file, "end_row");
    file_layout->addRow("Fields Per Record:", fields_per_record_);
    file_layout->addRow("Compare Field:", compare_field_);
    file_layout->addRow("Display Field:", display_field_);
    file_layout->addRow("Start Row:", start_row_);
    file_layout->addRow("End Row:", end_row_);
    left->addWidget(file);

    auto* data = new QGroupBox("Data Options", this);
    auto* data_layout = new QVBoxLayout(data);
    add_display_ = check(data, "Add Display Field to Data", "add_display_field");
    auto_advance_ = check(data, "Auto Advance", "auto_advance");
    data_layout->addWidget(add_display_);
    data_layout->addWidget(auto_advance_);
    auto* target_row = new QFormLayout;
    target_ = number(data, "target_field");
    target_row->addRow("Target Field:", target_);
    data_layout->addLayout(target_row);
    right->addWidget(data);

    auto* view = new QGroupBox("View Option", this);
    auto* view_layout = new QVBoxLayout(view);
    disable_view_ = check(view, "Disable View Lookup", "disable_view_lookup");
    view_layout->addWidget(disable_view_);
    right->addWidget(view);
    right->addStretch();

    const LookupErrorGroup error = make_lookup_error_group(this);
    error_lines_ = error.preview;
    message_ = error.message;
    NotationField* message_field =
        notation_->attach(message_, static_cast<int>(lookup_message_max_length));
    layout->addWidget(error.box);

    const auto [ok, cancel] = make_ok_cancel_buttons(this);
    add_button_row(layout, {ok, cancel});

    connect(filename_button_, &QPushButton::clicked, this, [this] { choose_file(); });
    // Any change of the name counts, also one the file chooser makes.
    connect(file_name_, &QLineEdit::textChanged, this, [this] { mark_changed(); });
    connect(message_, &QLineEdit::textChanged, this, [this] { update_error_preview(); });
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    // Opening: the definition's options and items, or the defaults.
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    st.init_lfile = true;
    st.lfile_changed = false;
    const LOOKUP_FILE_FORM f = lookup_file_form_from_definition(st.build_string);
    const LOOKUP_FILE parsed = parse_lookup_definition(st.build_string).file;
    if (lookup_kind(st.build_string) == LookupKind::file && parsed.add_display_field)
        prog_.target = lookup_number_value(parsed.target_field);
    accept_->setChecked(f.accept_mismatches);
    partial_->setChecked(f.partial_matches);
    optional_->setChecked(f.file_optional);
    // A definition typed by hand may name a longer file: shown cut, as the
    // terminal will take it.
    show_file_name(stored_to_qstring(f.file_name));
    fields_per_record_->setText(stored_to_qstring(f.fields_per_record));
    compare_field_->setText(stored_to_qstring(f.compare_field));
    display_field_->setText(stored_to_qstring(f.display_field));
    start_row_->setText(stored_to_qstring(f.start_row));
    end_row_->setText(stored_to_qstring(f.end_row));
    add_display_->setChecked(f.add_display_field);
    auto_advance_->setChecked(f.auto_advance);
    target_->setText(stored_to_qstring(f.target_field));
    disable_view_->setChecked((prog_.program_header.bit_values & PROG_DISABLE_VIEW_LOOKUP) != 0);
    {
        NotationGroup::Quiet quiet(*notation_);
        message_field->set_notation(stored_to_qstring(f.message));
    }
    update_error_preview();
    st.init_lfile = false;
    settle_default_button(this);
    adjustSize();
}

LookupFileDialog::~LookupFileDialog()
{
    // The boxes live on while Qt takes the dialog down: they must not call
    // back into this part of it.
    delete notation_;
    notation_ = nullptr;
    for (QObject* o : findChildren<QLineEdit*>())
        o->removeEventFilter(this);
    for (QObject* o : findChildren<QWidget*>())
        o->disconnect(this);
}

LOOKUP_FILE_FORM LookupFileDialog::form() const
{
    LOOKUP_FILE_FORM f;
    f.accept_mismatches = accept_->isChecked();
    f.partial_matches = partial_->isChecked();
    f.file_optional = optional_->isChecked();
    f.file_name = text_of(file_name_);
    f.fields_per_record = text_of(fields_per_record_);
    f.compare_field = text_of(compare_field_);
    f.display_field = text_of(display_field_);
    f.start_row = text_of(start_row_);
    f.end_row = text_of(end_row_);
    f.add_display_field = add_display_->isChecked();
    f.auto_advance = auto_advance_->isChecked();
    f.target_field = text_of(target_);
    f.message = text_of(message_);
    return f;
}

void LookupFileDialog::mark_changed()
{
    if (!lookup_dialogs.init_lfile)
        lookup_dialogs.lfile_changed = true;
}

void LookupFileDialog::choose_file()
{
    FileDialogRequest request;
    request.title = "Open";
    request.filters = {{"Lookup Files(*.LKK)", "*.lkk"}, {"All Files(*.*)", "*.*"}};
    request.start_dir = dialog_start_folder(directories.data_directory);
    request.file_must_exist = true;
    request.path_must_exist = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().open_file(request);
    if (!answer)
        return;
    remember_directory(directories.data_directory, answer->path);
    std::string name = bare_name(answer->path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    show_file_name(utf8_to_qstring(name)); // a path's part
}

void LookupFileDialog::show_file_name(const QString& wanted)
{
    const QString usable = file_name_characters(wanted);
    const auto most = static_cast<qsizetype>(lookup_file_name_max_length);
    if (usable == wanted && usable.size() <= most) {
        if (file_name_->text() != wanted)
            file_name_->setText(wanted);
        return;
    }
    prompts().beep();
    file_name_->setText(usable.left(most));
    // The terminal looks for the cut name: shown selected, it is the name
    // the user sees and may type over.
    if (usable.size() > most) {
        file_name_->setFocus(Qt::OtherFocusReason);
        file_name_->selectAll();
    }
}

void LookupFileDialog::update_error_preview()
{
    const ErrorDisplayLines lines =
        update_error_display(text_of(message_), lookup_file_default_message);
    error_lines_->set_line(0, lines.first);
    error_lines_->set_line(1, lines.second);
}

bool LookupFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (is_number_box(watched) || watched == file_name_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only typed characters are judged; keys that move or edit (arrows,
        // Delete, Tab, shortcuts) pass.
        if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() != 127) {
            const bool taken = is_number_box(watched)
                                   ? number_box_accepts(static_cast<char32_t>(text[0].unicode()))
                                   : fits_file_name(text[0]) &&
                                         (file_name_->hasSelectedText() ||
                                          static_cast<std::size_t>(file_name_->text().size()) <
                                              lookup_file_name_max_length);
            if (!taken) {
                prompts().beep();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LookupFileDialog::ok()
{
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    if (!st.lfile_changed && !st.new_lookup) {
        done(0);
        return;
    }
    const std::optional<std::string> text =
        confirm_lookup_file(form(), disable_view_->isChecked(), prog_);
    if (!text)
        return;
    result_ = *text;
    done(1);
}

void LookupFileDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    done(0);
}

} // namespace kovra

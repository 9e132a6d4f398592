#include "program/lookup/lookup_table_dialog.h"

#include "platform/prompts.h"
#include "program/lookup/lookup_definition.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/qt_lookup_error_group.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_lcd_preview.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kovra {

namespace {

constexpr const char* end_of_entries = "< End of Entries >";

std::string notation_of(const QLineEdit* edit)
{
    return qstring_to_stored(edit->text());
}

// An entry can hold neither a comma nor a question mark: either would
// change how the definition is read (a new entry, or the start of the
// message).
bool breaks_entry(QChar c)
{
    return c == u',' || c == u'?';
}

} // namespace

LookupTableDialog::LookupTableDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("lookup_table_definition");
    setWindowTitle("Lookup Table Definition");
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;

    notation_ =
        new NotationGroup(this, {
                                    .on_changed = [this](NotationField&) { mark_changed(); },
                                    .on_normalised =
                                        [this](NotationField& f) {
                                            const int box = box_of(f.widget());
                                            if (box >= 0)
                                                commit(box);
                                        },
                                    .on_focus_in =
                                        [this](NotationField& f) {
                                            const int box = box_of(f.widget());
                                            if (box >= 0)
                                                begin_edit(box);
                                        },
                                });

    auto* layout = new QVBoxLayout(this);

    auto* search = new QGroupBox("Search Options", this);
    auto* search_layout = new QHBoxLayout(search);
    accept_ = new QCheckBox("Accept Mismatches", search);
    accept_->setObjectName("accept_mismatches");
    partial_ = new QCheckBox("Partial Matches", search);
    partial_->setObjectName("partial_matches");
    search_layout->addWidget(accept_);
    search_layout->addWidget(partial_);
    search_layout->addStretch();
    layout->addWidget(search);

    auto* table = new QGroupBox("Table Entries", this);
    auto* table_layout = new QHBoxLayout(table);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(2);
    for (int i = 0; i < entry_boxes; ++i) {
        auto* e = new QLineEdit(table);
        e->setObjectName(QString("entry_%1").arg(i));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(30, u'M')));
        boxes->addWidget(e);
        entries_[static_cast<std::size_t>(i)] = e;
        entry_fields_[static_cast<std::size_t>(i)] =
            notation_->attach(e, static_cast<int>(lookup_definition_max_length));
        // After the notation field's own filter, so this one sees keys first.
        e->installEventFilter(this);
    }
    table_layout->addLayout(boxes);
    scroll_ = new QScrollBar(Qt::Vertical, table);
    scroll_->setObjectName("table_scroll");
    scroll_->setFocusPolicy(Qt::NoFocus);
    table_layout->addWidget(scroll_);
    auto* buttons = new QVBoxLayout;
    add_ = new QPushButton("Add", table);
    add_->setObjectName("add");
    insert_ = new QPushButton("Insert", table);
    insert_->setObjectName("insert");
    delete_ = new QPushButton("Delete", table);
    delete_->setObjectName("delete");
    for (QPushButton* b : {add_, insert_, delete_})
        buttons->addWidget(b);
    buttons->addStretch();
    table_layout->addLayout(buttons);
    layout->addWidget(table);

    const LookupErrorGroup error = make_lookup_error_group(this);
    error_lines_ = error.preview;
    message_ = error.message;
    message_field_ = notation_->attach(message_, static_cast<int>(lookup_message_max_length));
    layout->addWidget(error.box);

    const auto [ok, cancel] = make_ok_cancel_buttons(this);
    add_button_row(layout, {ok, cancel});

    connect(accept_, &QCheckBox::toggled, this, [this] { mark_changed(); });
    connect(partial_, &QCheckBox::toggled, this, [this] { mark_changed(); });
    connect(add_, &QPushButton::clicked, this, [this] { add_entry(); });
    connect(insert_, &QPushButton::clicked, this, [this] { insert_entry(); });
    connect(delete_, &QPushButton::clicked, this, [this] { delete_entry(); });
    connect(message_, &QLineEdit::textChanged, this, [this] { update_error_preview(); });
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        LookupScroll a;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            a = LookupScroll::line_up;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            a = LookupScroll::line_down;
            break;
        case QAbstractSlider::SliderPageStepSub:
            a = LookupScroll::page_up;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            a = LookupScroll::page_down;
            break;
        case QAbstractSlider::SliderMove:
            a = LookupScroll::drag;
            break;
        default:
            return;
        }
        LOOKUP_DIALOG_STATE& s = lookup_dialogs;
        const int base = scroll_lookup_table(s.lookup_index_base, s.lookup_entry_total, a,
                                             scroll_->sliderPosition());
        // The bar shows where the boxes are, not where the click would have
        // moved its thumb.
        scroll_->setSliderPosition(std::clamp(base, scroll_->minimum(), scroll_->maximum()));
        if (base != s.lookup_index_base)
            show_from(base, -1);
    });

    // Opening: the definition's options, entries and message.
    st.init_table = true;
    st.table_changed = false;
    if (lookup_kind(st.build_string) != LookupKind::table)
        st.build_string.assign(1, 'T');
    const LOOKUP_TABLE parsed = parse_lookup_definition(st.build_string).table;
    accept_->setChecked(parsed.accept_mismatches);
    partial_->setChecked(parsed.partial_matches);
    {
        NotationGroup::Quiet quiet(*notation_);
        message_field_->set_notation(stored_to_qstring(parsed.message));
    }
    st.lookup_entry_total = lookup_table_entry_count(st.build_string);
    st.lookup_index_base = 1;
    redisplay();
    update_scroll_range();
    end_edit();
    update_error_preview();
    st.init_table = false;
    settle_default_button(this);
    adjustSize();
}

LookupTableDialog::~LookupTableDialog()
{
    // The boxes live on while Qt takes the dialog down and the focus moves
    // through them: nothing of this part of the dialog may be called then.
    delete notation_;
    notation_ = nullptr;
    for (QLineEdit* e : entries_)
        e->removeEventFilter(this);
    for (QObject* o : findChildren<QWidget*>())
        o->disconnect(this);
}

int LookupTableDialog::box_of(const QObject* o) const
{
    for (int i = 0; i < entry_boxes; ++i)
        if (entries_[static_cast<std::size_t>(i)] == o)
            return i;
    return -1;
}

void LookupTableDialog::mark_changed()
{
    if (!lookup_dialogs.init_table)
        lookup_dialogs.table_changed = true;
}

void LookupTableDialog::redisplay()
{
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    const bool was_init = st.init_table;
    st.init_table = true;
    NotationGroup::Quiet quiet(*notation_);
    const std::vector<LookupEntrySpan> spans = lookup_table_entry_spans(st.build_string);
    for (int i = 0; i < entry_boxes; ++i) {
        QLineEdit* e = entries_[static_cast<std::size_t>(i)];
        NotationField* f = entry_fields_[static_cast<std::size_t>(i)];
        const int n = i + st.lookup_index_base;
        if (n >= 1 && n <= static_cast<int>(spans.size())) {
            const LookupEntrySpan& s = spans[static_cast<std::size_t>(n - 1)];
            f->set_notation(stored_to_qstring(st.build_string.substr(s.start, s.size())));
            e->setEnabled(true);
        } else {
            f->set_notation(n == static_cast<int>(spans.size()) + 1 ? QString(end_of_entries)
                                                                    : QString());
            e->setEnabled(false);
        }
    }
    st.init_table = was_init;
}

void LookupTableDialog::update_scroll_range()
{
    const LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    const QSignalBlocker block(scroll_);
    // A page of six: the thumb's last position shows the last six entries.
    if (st.lookup_entry_total >= entry_boxes)
        scroll_->setRange(1, st.lookup_entry_total - entry_boxes + 1);
    else
        scroll_->setRange(1, 1);
    scroll_->setPageStep(entry_boxes);
    scroll_->setSingleStep(1);
    scroll_->setValue(std::clamp(st.lookup_index_base, scroll_->minimum(), scroll_->maximum()));
}

void LookupTableDialog::begin_edit(int box)
{
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    const std::optional<LookupEntrySpan> span =
        find_lookup_table_entry(st.build_string, box + st.lookup_index_base);
    if (!span) {
        end_edit();
        return;
    }
    current_box_ = box;
    st.current_entry_string_ptr = span->start;
    st.end_entry_string_ptr = span->end;
    st.current_entry_size = static_cast<int>(span->size());
    const int room = static_cast<int>(lookup_definition_max_length) -
                     static_cast<int>(st.build_string.size()) + st.current_entry_size;
    entry_fields_[static_cast<std::size_t>(box)]->set_max_length(std::max(0, room));
    insert_->setEnabled(true);
    delete_->setEnabled(true);
}

void LookupTableDialog::end_edit()
{
    current_box_ = -1;
    lookup_dialogs.current_entry_size = -1;
    insert_->setEnabled(false);
    delete_->setEnabled(false);
}

void LookupTableDialog::commit(int box)
{
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    if (box != current_box_ || st.current_entry_size < 0)
        return;
    QLineEdit* e = entries_[static_cast<std::size_t>(box)];
    QString shown = e->text();
    if (std::any_of(shown.begin(), shown.end(), breaks_entry)) {
        shown.removeIf(breaks_entry);
        prompts().beep();
        NotationGroup::Quiet quiet(*notation_);
        entry_fields_[static_cast<std::size_t>(box)]->set_notation(shown);
    }
    LookupEntrySpan span{st.current_entry_string_ptr, st.end_entry_string_ptr};
    replace_lookup_table_entry(st.build_string, span, qstring_to_stored(shown));
    st.end_entry_string_ptr = span.end;
    st.current_entry_size = static_cast<int>(span.size());
}

void LookupTableDialog::commit_focused()
{
    if (current_box_ < 0)
        return;
    NotationField* f = entry_fields_[static_cast<std::size_t>(current_box_)];
    // Normalising hands the text over through on_normalised; committing
    // again is harmless and covers a quiet group.
    const int box = current_box_;
    f->normalise();
    commit(box);
}

void LookupTableDialog::show_from(int index_base, int keep_box)
{
    commit_focused();
    lookup_dialogs.lookup_index_base = std::max(1, index_base);
    redisplay();
    update_scroll_range();
    // The box that has the focus now shows another entry (or none).
    int box = keep_box;
    if (box < 0)
        box = box_of(QApplication::focusWidget());
    if (box >= 0 && entries_[static_cast<std::size_t>(box)]->isEnabled()) {
        entries_[static_cast<std::size_t>(box)]->setFocus(Qt::OtherFocusReason);
        begin_edit(box);
    } else if (box >= 0 || current_box_ >= 0) {
        end_edit();
    }
}

void LookupTableDialog::move_up(int box)
{
    if (box > 0) {
        commit_focused();
        entries_[static_cast<std::size_t>(box - 1)]->setFocus(Qt::OtherFocusReason);
        if (current_box_ != box - 1)
            begin_edit(box - 1);
        return;
    }
    if (lookup_dialogs.lookup_index_base <= 1) {
        prompts().beep();
        return;
    }
    show_from(lookup_dialogs.lookup_index_base - 1, 0);
}

void LookupTableDialog::move_down(int box, bool append_at_end)
{
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    const int n = box + st.lookup_index_base;
    if (append_at_end && n == st.lookup_entry_total) {
        commit_focused();
        if (!add_lookup_table_entry(st.build_string)) {
            prompts().beep();
            return;
        }
        st.lookup_entry_total = lookup_table_entry_count(st.build_string);
        mark_changed();
        redisplay();
        update_scroll_range();
    }
    if (n + 1 > st.lookup_entry_total) {
        prompts().beep();
        return;
    }
    if (box < entry_boxes - 1) {
        // The next box shows the entry; it may have been disabled until the
        // redisplay above.
        commit_focused();
        entries_[static_cast<std::size_t>(box + 1)]->setFocus(Qt::OtherFocusReason);
        if (current_box_ != box + 1)
            begin_edit(box + 1);
        return;
    }
    show_from(st.lookup_index_base + 1, box);
}

void LookupTableDialog::after_table_change(int focus_box)
{
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    st.lookup_entry_total = lookup_table_entry_count(st.build_string);
    redisplay();
    update_scroll_range();
    mark_changed();
    if (focus_box < 0) {
        end_edit();
        return;
    }
    // The focus stays in the entry list: left on the pressed button, it
    // would pass to the Error Message box once the button is disabled,
    // with the message selected for the next key to replace. It goes to
    // the box of the same place, or the last entry above it; with no entry
    // left, to "Add".
    int box = std::min(focus_box, entry_boxes - 1);
    while (box >= 0 && !entries_[static_cast<std::size_t>(box)]->isEnabled())
        --box;
    if (box < 0) {
        add_->setFocus(Qt::OtherFocusReason);
        end_edit();
        return;
    }
    entries_[static_cast<std::size_t>(box)]->setFocus(Qt::OtherFocusReason);
    end_edit();
    begin_edit(box);
}

void LookupTableDialog::add_entry()
{
    commit_focused();
    if (add_lookup_table_entry(lookup_dialogs.build_string))
        after_table_change();
}

void LookupTableDialog::insert_entry()
{
    commit_focused();
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    if (st.current_entry_size < 0)
        return;
    if (insert_lookup_table_entry(st.build_string,
                                  {st.current_entry_string_ptr, st.end_entry_string_ptr}))
        after_table_change(current_box_);
}

void LookupTableDialog::delete_entry()
{
    commit_focused();
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    if (st.current_entry_size < 0)
        return;
    if (delete_lookup_table_entry(st.build_string,
                                  {st.current_entry_string_ptr, st.end_entry_string_ptr}))
        after_table_change(current_box_);
}

void LookupTableDialog::update_error_preview()
{
    const ErrorDisplayLines lines =
        update_error_display(notation_of(message_), lookup_table_default_message);
    error_lines_->set_line(0, lines.first);
    error_lines_->set_line(1, lines.second);
}

bool LookupTableDialog::eventFilter(QObject* watched, QEvent* event)
{
    const int box = box_of(watched);
    if (box < 0 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
        move_up(box);
        return true;
    case Qt::Key_Down:
        move_down(box, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        move_down(box, true);
        return true;
    default:
        break;
    }
    const QString text = key->text();
    if (!text.isEmpty() && std::any_of(text.begin(), text.end(), breaks_entry)) {
        prompts().beep();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LookupTableDialog::ok()
{
    commit_focused();
    LOOKUP_DIALOG_STATE& st = lookup_dialogs;
    if (!st.table_changed && !st.new_lookup) {
        done(0);
        return;
    }
    const std::optional<std::string> text = confirm_lookup_table(
        st.build_string, accept_->isChecked(), partial_->isChecked(), notation_of(message_));
    if (!text)
        return;
    result_ = *text;
    done(1);
}

void LookupTableDialog::closeEvent(QCloseEvent* event)
{
    // The close box ends the dialog with no change, as Cancel does.
    event->accept();
    done(0);
}

} // namespace kovra

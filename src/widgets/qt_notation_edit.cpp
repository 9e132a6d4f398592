#include "widgets/qt_notation_edit.h"

#include "common/notation.h"
#include "widgets/qt_notation_box.h"
#include "widgets/qt_text.h"
#include "widgets/special_char_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace kovra {

namespace {

struct MenuEntry {
    const char* text;
    int command;
};

// The menu in its order; a null text is a separator.
constexpr MenuEntry menu_entries[] = {
    {"&Undo", cmd_edit_undo},
    {nullptr, 0},
    {"Cu&t", cmd_edit_cut},
    {"&Copy", cmd_edit_copy},
    {"&Paste", cmd_edit_paste},
    {"&Delete", cmd_edit_delete},
    {nullptr, 0},
    {"&Special ASCII", cmd_edit_special_ascii},
    {"Select &All", cmd_edit_select_all},
};

} // namespace

// ---------------------------------------------------------------------------

NotationField::NotationField(NotationGroup* group, std::unique_ptr<Adapter> adapter, int max_length)
    : QObject(group), group_(group), adapter_(std::move(adapter)), max_length_(max_length)
{
    adapter_->set_limit(max_length_);
    adapter_->widget()->installEventFilter(this);
    if (adapter_->menu_target() != adapter_->widget())
        adapter_->menu_target()->installEventFilter(this);
    adapter_->on_text_changed([this] { text_changed(); });
}

NotationField::~NotationField()
{
    if (group_)
        group_->forget(this);
}

QWidget* NotationField::widget() const
{
    return adapter_->widget();
}

void NotationField::set_max_length(int n)
{
    max_length_ = n;
    adapter_->set_limit(n);
}

QString NotationField::notation() const
{
    return adapter_->text();
}

void NotationField::set_notation(const QString& text)
{
    adapter_->set_text(text);
}

std::string NotationField::stored() const
{
    return translate_string_to_hex(qstring_to_stored(notation()));
}

void NotationField::set_stored(const std::string& bytes)
{
    set_notation(stored_to_qstring(translate_hex_to_string(bytes)));
}

void NotationField::normalise()
{
    if (!group_ || group_->is_quiet() || !widget())
        return;
    const QString shown = notation();
    const QString normal = stored_to_qstring(normalise_notation(qstring_to_stored(shown)));
    if (normal != shown)
        set_notation(normal);
    group_->normalised(*this);
}

bool NotationField::can_undo() const
{
    return adapter_->can_undo();
}

bool NotationField::selection_not_at_start() const
{
    return !(selection_start() == 0 && selection_end() == 0);
}

bool NotationField::clipboard_has_text()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool NotationField::is_empty() const
{
    return notation().isEmpty();
}

int NotationField::selection_start() const
{
    return adapter_->selection_start();
}

int NotationField::selection_end() const
{
    return adapter_->selection_end();
}

void NotationField::insert_at_caret(const QString& text)
{
    adapter_->insert(text);
}

QMenu* NotationField::make_context_menu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName("notation_context_menu");
    for (const MenuEntry& e : menu_entries) {
        if (!e.text) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(utf8_to_qstring(e.text));
        a->setData(e.command);
        bool enabled = true;
        switch (e.command) {
        case cmd_edit_undo:
            enabled = can_undo();
            break;
        case cmd_edit_cut:
        case cmd_edit_copy:
        case cmd_edit_delete:
            enabled = selection_not_at_start();
            break;
        case cmd_edit_paste:
            enabled = clipboard_has_text();
            break;
        case cmd_edit_select_all:
            enabled = !is_empty();
            break;
        default:
            break;
        }
        a->setEnabled(enabled);
    }
    return menu;
}

void NotationField::open_context_menu(const QPoint& global_pos)
{
    if (!group_ || !widget())
        return;
    widget()->setFocus(Qt::MouseFocusReason);
    group_->last_focused_ = this;
    QPointer<NotationField> self(this);
    QMenu* menu = make_context_menu(widget());
    QAction* chosen = menu->exec(global_pos);
    const int command = chosen ? chosen->data().toInt() : 0;
    delete menu;
    // The command runs once the menu is gone, as the window's own command.
    if (self && command && group_)
        group_->command(command, *this);
}

void NotationField::text_changed()
{
    if (group_)
        group_->changed(*this);
}

bool NotationField::eventFilter(QObject* watched, QEvent* event)
{
    if (!group_)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu:
        if (watched == adapter_->menu_target()) {
            open_context_menu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == widget())
            return adapter_->filter_key(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn:
        // Coming back from our own menu is no new focus.
        if (watched == widget() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            group_->last_focused_ = this;
            group_->focused(*this);
        }
        break;
    case QEvent::FocusOut:
        // A popup (our menu) takes the focus only for a moment: the field
        // keeps its text and selection for the command that follows.
        if (watched == widget() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            normalise();
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------

NotationGroup::NotationGroup(QWidget* owner, NotationCallbacks callbacks)
    : QObject(owner), owner_(owner), callbacks_(std::move(callbacks)),
      special_char_runner_(SPECIALCHARPROC)
{
}

NotationGroup::~NotationGroup()
{
    // The fields go first, while the list they remove themselves from exists.
    std::vector<NotationField*> fields;
    fields.swap(fields_);
    for (NotationField* f : fields) {
        f->group_ = nullptr;
        delete f;
    }
}

NotationField* NotationGroup::add(std::unique_ptr<NotationField::Adapter> adapter, int max_length)
{
    auto* f = new NotationField(this, std::move(adapter), max_length);
    fields_.push_back(f);
    return f;
}

NotationField* NotationGroup::attach(QLineEdit* edit, int max_length, NotationOptions options)
{
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    return add(make_line_adapter(edit, options.upper_case), max_length);
}

NotationField* NotationGroup::attach(QTextEdit* edit, int max_length)
{
    return add(make_text_adapter(edit), max_length);
}

NotationField* NotationGroup::attach(QPlainTextEdit* edit, int max_length)
{
    return add(make_text_adapter(edit), max_length);
}

void NotationGroup::forget(NotationField* f)
{
    fields_.erase(std::remove(fields_.begin(), fields_.end(), f), fields_.end());
}

NotationField* NotationGroup::field(const QWidget* widget) const
{
    for (NotationField* f : fields_)
        if (widget && f->widget() == widget)
            return f;
    return nullptr;
}

NotationField* NotationGroup::focused_field() const
{
    for (NotationField* f : fields_)
        if (f->widget() && f->widget()->hasFocus())
            return f;
    return last_focused_.data();
}

bool NotationGroup::command(int id)
{
    NotationField* f = focused_field();
    return f ? command(id, *f) : false;
}

bool NotationGroup::command(int id, NotationField& target)
{
    NotationField::Adapter& a = *target.adapter_;
    QPointer<NotationField> guard(&target);
    bool counts = true;
    switch (id) {
    case cmd_edit_undo: {
        Quiet q(*this);
        a.undo();
        break;
    }
    case cmd_edit_cut: {
        Quiet q(*this);
        a.cut();
        break;
    }
    case cmd_edit_copy:
        a.copy();
        counts = false;
        break;
    case cmd_edit_paste: {
        Quiet q(*this);
        a.paste();
        break;
    }
    case cmd_edit_delete: {
        Quiet q(*this);
        a.delete_selection();
        break;
    }
    case cmd_edit_select_all:
        a.select_all();
        counts = false;
        break;
    case cmd_edit_special_ascii: {
        // The dialog takes the focus from the field and gives it back; none
        // of that, nor the paste, is the user editing the field.
        Quiet q(*this);
        const int result = special_char_runner_ ? special_char_runner_(owner_.data()) : 0;
        if (result != 1 || !guard)
            return true;
        const QString composed = QGuiApplication::clipboard()->text();
        if (!composed.isEmpty())
            a.insert(composed);
        break;
    }
    default:
        return false;
    }
    if (counts && guard)
        changed(target);
    return true;
}

void NotationGroup::changed(NotationField& f)
{
    if (!is_quiet() && callbacks_.on_changed)
        callbacks_.on_changed(f);
}

void NotationGroup::normalised(NotationField& f)
{
    if (!is_quiet() && callbacks_.on_normalised)
        callbacks_.on_normalised(f);
}

void NotationGroup::focused(NotationField& f)
{
    if (!is_quiet() && callbacks_.on_focus_in)
        callbacks_.on_focus_in(f);
}

} // namespace kovra

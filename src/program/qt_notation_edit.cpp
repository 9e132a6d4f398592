#include "program/qt_notation_edit.h"

#include "program/notation.h"
#include "program/special_char_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>
#include <type_traits>

namespace kovra {

std::string field_text_to_bytes(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out += u <= 0xFF ? static_cast<char>(u) : '?';
    }
    return out;
}

QString bytes_to_field_text(const std::string& bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes)
        out += QChar(static_cast<char16_t>(static_cast<unsigned char>(b)));
    return out;
}

// What the field needs from its text box, the same for single-line and
// multi-line boxes.
class NotationField::Adapter {
public:
    virtual ~Adapter() = default;
    // The box that takes the focus, and the one that receives context-menu
    // requests (the viewport of a multi-line box).
    virtual QWidget* widget() const = 0;
    virtual QWidget* menu_target() const = 0;
    virtual QString text() const = 0;
    // Text set by the program: shown whole, not limited, not upper-cased.
    virtual void set_text(const QString& text) = 0;
    virtual void set_limit(int limit) = 0;
    virtual bool can_undo() const = 0;
    virtual int selection_start() const = 0;
    virtual int selection_end() const = 0;
    virtual void undo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void delete_selection() = 0;
    virtual void select_all() = 0;
    virtual void insert(const QString& text) = 0;
    virtual void on_text_changed(std::function<void()> f) = 0;
    // A key going to the box; true swallows it.
    virtual bool filter_key(QKeyEvent*) { return false; }
};

namespace {

// Typed and pasted characters in upper case, as far as the upper-case letter
// is still one character of a byte.
class UpperCaseValidator : public QValidator {
public:
    UpperCaseValidator(QObject* parent, const bool* bypass) : QValidator(parent), bypass_(bypass) {}
    State validate(QString& input, int&) const override
    {
        if (*bypass_)
            return Acceptable;
        for (QChar& c : input) {
            const QChar up = c.toUpper();
            if (up.unicode() <= 0xFF)
                c = up;
        }
        return Acceptable;
    }

private:
    const bool* bypass_;
};

class LineAdapter : public NotationField::Adapter {
public:
    LineAdapter(QLineEdit* edit, bool upper_case) : edit_(edit)
    {
        if (upper_case) {
            validator_ = new UpperCaseValidator(edit, &programmatic_);
            edit->setValidator(validator_);
        }
    }
    ~LineAdapter() override
    {
        // The validator reads our flag: it goes with us.
        delete validator_.data();
    }
    QWidget* widget() const override { return edit_; }
    QWidget* menu_target() const override { return edit_; }
    QString text() const override { return edit_ ? edit_->text() : QString(); }
    void set_text(const QString& text) override
    {
        if (!edit_)
            return;
        programmatic_ = true;
        // The box's own limit would cut a longer text that the program
        // shows (a stored text can be three times as long in notation);
        // the user still cannot make it longer than it is.
        const int cap = std::max(limit_, static_cast<int>(text.size()));
        if (edit_->maxLength() < cap)
            edit_->setMaxLength(cap);
        edit_->setText(text);
        if (edit_->maxLength() != cap)
            edit_->setMaxLength(cap);
        programmatic_ = false;
    }
    void set_limit(int limit) override
    {
        limit_ = limit;
        if (!edit_)
            return;
        const int cap = std::max(limit_, static_cast<int>(edit_->text().size()));
        if (edit_->maxLength() != cap) {
            programmatic_ = true;
            edit_->setMaxLength(cap);
            programmatic_ = false;
        }
    }
    bool can_undo() const override { return edit_ && edit_->isUndoAvailable(); }
    int selection_start() const override
    {
        if (!edit_)
            return 0;
        return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    }
    int selection_end() const override
    {
        if (!edit_)
            return 0;
        return edit_->hasSelectedText() ? edit_->selectionEnd() : edit_->cursorPosition();
    }
    void undo() override
    {
        if (edit_)
            edit_->undo();
    }
    void cut() override
    {
        if (edit_)
            edit_->cut();
    }
    void copy() override
    {
        if (edit_)
            edit_->copy();
    }
    void paste() override
    {
        if (edit_)
            edit_->paste();
    }
    void delete_selection() override
    {
        // Only the selection: QLineEdit::del() would take the character
        // after the caret when nothing is selected.
        if (edit_ && edit_->hasSelectedText())
            edit_->del();
    }
    void select_all() override
    {
        if (edit_)
            edit_->selectAll();
    }
    void insert(const QString& text) override
    {
        if (edit_)
            edit_->insert(text);
    }
    void on_text_changed(std::function<void()> f) override
    {
        QObject::connect(edit_, &QLineEdit::textChanged, &context_, [this, f] {
            if (!programmatic_)
                f();
        });
    }

private:
    QPointer<QLineEdit> edit_;
    QPointer<UpperCaseValidator> validator_;
    // Connections end with the adapter even when the box lives on.
    QObject context_;
    int limit_ = 32767;
    bool programmatic_ = false;
};

// QTextEdit and QPlainTextEdit have the same editing calls but no common
// base that offers them. Neither has a length limit of its own: the adapter
// keeps typing and pasting within it before the text changes, so every edit
// stays one undo step.
template <class Edit> class TextAdapter : public NotationField::Adapter {
public:
    explicit TextAdapter(Edit* edit) : edit_(edit)
    {
        if constexpr (std::is_same_v<Edit, QTextEdit>)
            edit->setAcceptRichText(false);
        // Dropped text would pass the limit; the menu and the keyboard are
        // the ways in.
        edit->setAcceptDrops(false);
    }
    QWidget* widget() const override { return edit_; }
    QWidget* menu_target() const override { return edit_ ? edit_->viewport() : nullptr; }
    QString text() const override { return edit_ ? edit_->toPlainText() : QString(); }
    void set_text(const QString& text) override
    {
        if (!edit_)
            return;
        programmatic_ = true;
        cap_ = std::max(limit_, static_cast<int>(text.size()));
        edit_->setPlainText(text);
        programmatic_ = false;
    }
    void set_limit(int limit) override
    {
        limit_ = limit;
        cap_ = std::max(limit_, static_cast<int>(text().size()));
    }
    bool can_undo() const override { return edit_ && edit_->document()->isUndoAvailable(); }
    int selection_start() const override
    {
        return edit_ ? edit_->textCursor().selectionStart() : 0;
    }
    int selection_end() const override { return edit_ ? edit_->textCursor().selectionEnd() : 0; }
    void undo() override
    {
        if (edit_)
            edit_->undo();
    }
    void cut() override
    {
        if (edit_)
            edit_->cut();
    }
    void copy() override
    {
        if (edit_)
            edit_->copy();
    }
    void paste() override { insert(QGuiApplication::clipboard()->text()); }
    void delete_selection() override
    {
        if (!edit_)
            return;
        QTextCursor c = edit_->textCursor();
        c.removeSelectedText();
        edit_->setTextCursor(c);
    }
    void select_all() override
    {
        if (edit_)
            edit_->selectAll();
    }
    void insert(const QString& text) override
    {
        if (!edit_)
            return;
        const QString fitting = text.left(std::max(0, room()));
        if (!fitting.isEmpty() || edit_->textCursor().hasSelection())
            edit_->insertPlainText(fitting);
    }
    bool filter_key(QKeyEvent* e) override
    {
        if (!edit_ || edit_->isReadOnly())
            return false;
        if (e->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        const int key = e->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
            return false;
        const QString typed = e->text();
        const bool grows =
            !typed.isEmpty() && (typed.front() >= QChar(' ') || key == Qt::Key_Return ||
                                 key == Qt::Key_Enter || key == Qt::Key_Tab);
        // Refused outright, as a single-line box refuses typing at its limit.
        return grows && room() < static_cast<int>(typed.size());
    }
    void on_text_changed(std::function<void()> f) override
    {
        QObject::connect(edit_, &Edit::textChanged, &context_, [this, f] {
            if (!programmatic_)
                f();
        });
    }

private:
    // Characters the user may still add, counting the selection as freed.
    int room() const
    {
        const QTextCursor c = edit_->textCursor();
        const int length = static_cast<int>(edit_->toPlainText().size());
        return cap_ - (length - (c.selectionEnd() - c.selectionStart()));
    }

    QPointer<Edit> edit_;
    QObject context_;
    int limit_ = 32767;
    int cap_ = 32767;
    bool programmatic_ = false;
};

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
    return translate_string_to_hex(field_text_to_bytes(notation()));
}

void NotationField::set_stored(const std::string& bytes)
{
    set_notation(bytes_to_field_text(translate_hex_to_string(bytes)));
}

void NotationField::normalise()
{
    if (!group_ || group_->is_quiet() || !widget())
        return;
    const QString shown = notation();
    const QString normal = bytes_to_field_text(normalise_notation(field_text_to_bytes(shown)));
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
        QAction* a = menu->addAction(QString::fromLatin1(e.text));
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
    return add(std::make_unique<LineAdapter>(edit, options.upper_case), max_length);
}

NotationField* NotationGroup::attach(QTextEdit* edit, int max_length)
{
    return add(std::make_unique<TextAdapter<QTextEdit>>(edit), max_length);
}

NotationField* NotationGroup::attach(QPlainTextEdit* edit, int max_length)
{
    return add(std::make_unique<TextAdapter<QPlainTextEdit>>(edit), max_length);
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

#include "widgets/qt_notation_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include <algorithm>
#include <type_traits>

namespace kovra {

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

// What the line and text adapters share: the box, the calls its class has
// under the same names, and the flag that keeps the program's own changes of
// the text from counting as the user's.
template <class Edit> class EditAdapter : public NotationField::Adapter {
public:
    explicit EditAdapter(Edit* edit) : edit_(edit) {}
    QWidget* widget() const override { return edit_; }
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
    void select_all() override
    {
        if (edit_)
            edit_->selectAll();
    }
    void on_text_changed(std::function<void()> f) override
    {
        QObject::connect(edit_, &Edit::textChanged, &context_, [this, f] {
            if (!programmatic_)
                f();
        });
    }

protected:
    QPointer<Edit> edit_;
    // Connections end with the adapter even when the box lives on.
    QObject context_;
    int limit_ = 32767;
    bool programmatic_ = false;
};

class LineAdapter : public EditAdapter<QLineEdit> {
public:
    LineAdapter(QLineEdit* edit, bool upper_case) : EditAdapter(edit)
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
    void insert(const QString& text) override
    {
        if (edit_)
            edit_->insert(text);
    }

private:
    QPointer<UpperCaseValidator> validator_;
};

// QTextEdit and QPlainTextEdit have the same editing calls but no common
// base that offers them. Neither has a length limit of its own: the adapter
// keeps typing and pasting within it before the text changes, so every edit
// stays one undo step.
template <class Edit> class TextAdapter : public EditAdapter<Edit> {
    using EditAdapter<Edit>::edit_;
    using EditAdapter<Edit>::limit_;
    using EditAdapter<Edit>::programmatic_;

public:
    explicit TextAdapter(Edit* edit) : EditAdapter<Edit>(edit)
    {
        if constexpr (std::is_same_v<Edit, QTextEdit>)
            edit->setAcceptRichText(false);
        // Dropped text would pass the limit; the menu and the keyboard are
        // the ways in.
        edit->setAcceptDrops(false);
    }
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
    void paste() override { insert(QGuiApplication::clipboard()->text()); }
    void delete_selection() override
    {
        if (!edit_)
            return;
        QTextCursor c = edit_->textCursor();
        c.removeSelectedText();
        edit_->setTextCursor(c);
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

private:
    // Characters the user may still add, counting the selection as freed.
    int room() const
    {
        const QTextCursor c = edit_->textCursor();
        const int length = static_cast<int>(edit_->toPlainText().size());
        return cap_ - (length - (c.selectionEnd() - c.selectionStart()));
    }

    int cap_ = 32767;
};

} // namespace

std::unique_ptr<NotationField::Adapter> make_line_adapter(QLineEdit* edit, bool upper_case)
{
    return std::make_unique<LineAdapter>(edit, upper_case);
}

std::unique_ptr<NotationField::Adapter> make_text_adapter(QTextEdit* edit)
{
    return std::make_unique<TextAdapter<QTextEdit>>(edit);
}

std::unique_ptr<NotationField::Adapter> make_text_adapter(QPlainTextEdit* edit)
{
    return std::make_unique<TextAdapter<QPlainTextEdit>>(edit);
}

} // namespace kovra

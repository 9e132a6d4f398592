#pragma once
// The text boxes a notation field can sit on, behind one interface: a
// single-line QLineEdit, and the multi-line QTextEdit and QPlainTextEdit.

#include "widgets/qt_notation_edit.h"

#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;

namespace kovra {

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

std::unique_ptr<NotationField::Adapter> make_line_adapter(QLineEdit* edit, bool upper_case);
std::unique_ptr<NotationField::Adapter> make_text_adapter(QTextEdit* edit);
std::unique_ptr<NotationField::Adapter> make_text_adapter(QPlainTextEdit* edit);

} // namespace kovra

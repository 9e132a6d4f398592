#pragma once
// PROGEDITPROC and its kin (POSTPREEDITPROC, TRANSMITEDITPROC, the field
// editor's text boxes): notation entry fields, the piece a window attaches
// to each of its text boxes that show texts in the slash-hex notation
// (prompts, prefixes, start and end texts, lookup definitions, setup texts).
//
// Usage, in a window's constructor:
//
//     notation_ = new NotationGroup(this, {
//         .on_changed = [this](NotationField&) { file_changed = true; },
//         .on_normalised = [this](NotationField& f) { store_text(f); },
//     });
//     sof_ = notation_->attach(sof_edit, 250);
//
// and when the window fills its boxes itself:
//
//     NotationGroup::Quiet quiet(*notation_);
//     sof_->set_stored(program_sof_text);   // bytes in, notation shown
//     ...
//     std::string bytes = sof_->stored();  // notation shown, bytes out
//
// The group gives every field the right-click menu ("&Undo", "Cu&t",
// "&Copy", "&Paste", "&Delete", "&Special ASCII", "Select &All") with its
// enabling rules, applies the menu's commands (157..163) to the field,
// opens the "Special ASCII Characters" dialog and pastes what it composed at
// the caret, and normalises a field's text when the field loses the focus
// (text -> bytes -> notation; the field shows the result).
//
// Notifications to the owner:
// - on_changed: the owner's data is to be marked changed. Called for typing
//   and for the menu commands Undo, Cut, Paste, Delete and a confirmed
//   Special ASCII paste (once per command); never for Copy, Select All, the
//   normalisation, set_stored/set_notation, or anything done under Quiet.
// - on_normalised: the field lost the focus and now shows its normalised
//   text (that change is not counted). The programming window stores the
//   text into the program here.
// - on_focus_in: the field got the focus (for help panels).
// None is called while the Special ASCII dialog is open, during its paste,
// or while a Quiet scope is alive.
//
// Characters of a field are stored bytes (widgets/qt_text.h): U+0000..U+00FF
// are the byte of that value; anything beyond becomes '?'. The maximum length counts characters
// of the notation as shown and limits what the user types and pastes; a text
// set by the program is shown whole even when it is longer.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace kovra {

// Commands of the context menu, as the owning window receives them.
enum NotationCommand : int {
    cmd_edit_undo = 157,
    cmd_edit_cut = 158,
    cmd_edit_copy = 159,
    cmd_edit_paste = 160,
    cmd_edit_delete = 161,
    cmd_edit_select_all = 162,
    cmd_edit_special_ascii = 163,
};

class NotationField;
class NotationGroup;

struct NotationCallbacks {
    std::function<void(NotationField&)> on_changed = {};
    std::function<void(NotationField&)> on_normalised = {};
    std::function<void(NotationField&)> on_focus_in = {};
};

struct NotationOptions {
    // Typed and pasted characters are turned to upper case (texts set by the
    // program are shown as they are). Line edits only.
    bool upper_case = false;
};

// One text box with the notation behaviour. Created by NotationGroup::attach
// and owned by the group.
class NotationField : public QObject {
    Q_OBJECT
public:
    ~NotationField() override;

    // The text box (nullptr once it has been destroyed).
    QWidget* widget() const;
    NotationGroup& group() const { return *group_; }

    int max_length() const { return max_length_; }
    void set_max_length(int n);

    // The text as shown, in notation.
    QString notation() const;
    // Shows text as it is (no normalisation); not counted as a change.
    void set_notation(const QString& text);
    // The shown notation converted to stored form (key code 0 as byte 255).
    std::string stored() const;
    // Shows stored bytes in notation; not counted as a change.
    void set_stored(const std::string& bytes);

    // What leaving the field does: shows the text converted to stored form
    // and back, not counted, then tells on_normalised. Does nothing while the
    // group is quiet.
    void normalise();

    // Builds the context menu for the field's present state (the enabling
    // rules); its actions run the commands on this field. The caller owns it.
    QMenu* make_context_menu(QWidget* parent = nullptr);

    // Enabling rules of the menu, for the field's present state.
    bool can_undo() const;
    bool selection_not_at_start() const; // Cut, Copy, Delete
    static bool clipboard_has_text();    // Paste
    bool is_empty() const;               // Select All is enabled when false

    // Selection (or caret) as start and end positions.
    int selection_start() const;
    int selection_end() const;
    // Inserts text at the caret, replacing the selection, within the length
    // limit. Not counted as a change by itself.
    void insert_at_caret(const QString& text);

    class Adapter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class NotationGroup;
    NotationField(NotationGroup* group, std::unique_ptr<Adapter> adapter, int max_length);
    void open_context_menu(const QPoint& global_pos);
    void text_changed();

    NotationGroup* group_;
    std::unique_ptr<Adapter> adapter_;
    int max_length_;
};

// The fields of one window and the window's side of their menu commands.
class NotationGroup : public QObject {
    Q_OBJECT
public:
    // owner: the window the fields belong to; parent of the group and of the
    // Special ASCII Characters dialog.
    explicit NotationGroup(QWidget* owner, NotationCallbacks callbacks = {});
    ~NotationGroup() override;

    NotationField* attach(QLineEdit* edit, int max_length, NotationOptions options = {});
    NotationField* attach(QTextEdit* edit, int max_length);
    NotationField* attach(QPlainTextEdit* edit, int max_length);

    // The field of this text box, or nullptr.
    NotationField* field(const QWidget* widget) const;
    // The field that has the keyboard focus; failing that the one that had
    // it last (or from which the menu was opened); nullptr when none.
    NotationField* focused_field() const;
    const std::vector<NotationField*>& fields() const { return fields_; }

    // Runs a menu command on the focused field (or on target). Returns false
    // when id is not one of 157..163 or there is no field.
    bool command(int id);
    bool command(int id, NotationField& target);

    // While alive, the group sends no notification and does not normalise:
    // for a window that fills its own boxes.
    class Quiet {
    public:
        explicit Quiet(NotationGroup& g) : g_(g) { ++g_.quiet_; }
        ~Quiet() { --g_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        NotationGroup& g_;
    };
    bool is_quiet() const { return quiet_ > 0; }

    // How command 163 runs the dialog; SPECIALCHARPROC by default. Returns 1
    // when the composed text was put on the clipboard.
    void set_special_char_runner(std::function<int(QWidget*)> runner)
    {
        special_char_runner_ = std::move(runner);
    }

private:
    friend class NotationField;
    NotationField* add(std::unique_ptr<NotationField::Adapter> adapter, int max_length);
    void forget(NotationField* f);
    void changed(NotationField& f);
    void normalised(NotationField& f);
    void focused(NotationField& f);

    QPointer<QWidget> owner_;
    NotationCallbacks callbacks_;
    std::vector<NotationField*> fields_;
    QPointer<NotationField> last_focused_;
    std::function<int(QWidget*)> special_char_runner_;
    int quiet_ = 0;
};

} // namespace kovra

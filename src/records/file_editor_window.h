#pragma once
// FILEEDITPROC: the "Lookup File Editor" and the "Data File Editor", where
// the user builds one lookup or data file as a numbered list of records on
// a page of 13 lines. Every decision is the editor core's (file_editor.h,
// file_editor_repeat.h, file_editor_files.h); the window shows its answers.

#include <QDialog>

#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QToolBar;

namespace kovra {

class FileEditorWindow : public QDialog {
    Q_OBJECT
public:
    // file_type 1: the lookup file editor; 0: the data file editor.
    explicit FileEditorWindow(int file_type, QWidget* parent = nullptr);
    ~FileEditorWindow() override;

    // False when the store could not be made (the window is not to run).
    bool opened() const { return opened_; }

    // Runs a command of the menu, the toolbar or a button, by number.
    void command(int id);

    // Gives record line line (0 to 12) the focus, as a click would.
    void enter_line(int line);

    QLineEdit* record_line(int line) const { return lines_[static_cast<std::size_t>(line)]; }
    QLabel* line_number(int line) const { return numbers_[static_cast<std::size_t>(line)]; }
    QLineEdit* name_box() const { return name_; }
    QLineEdit* program_box() const { return program_; } // null in the lookup editor
    QScrollBar* scroll_bar() const { return scroll_; }
    QPushButton* button(int id) const;
    QMenuBar* menu() const { return menu_; }
    QToolBar* toolbar() const { return toolbar_; }

    // Shows the page from the editor's first shown record, the scroll bar
    // and the buttons' states.
    void show_page();
    // Shows the names the editor holds in the name boxes.
    void show_names();

public slots:
    // Exit and the close box: closes only when the editor lets it.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void build_lines(QGridLayout* grid);
    // Commits the line the user edited; false when the window had to close.
    bool commit_pending();
    bool key_in_line(int line, int key, Qt::KeyboardModifiers modifiers);
    void scrolled(int action);
    void focus_line(int line);
    void lost_store();
    int line_of(QObject* o) const;

    int file_type_;
    bool opened_ = false;
    bool showing_ = false; // the window fills its own controls
    int edited_line_ = -1; // the line whose text the user changed
    QMenuBar* menu_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* program_ = nullptr;
    std::array<QLabel*, 13> numbers_{};
    std::array<QLineEdit*, 13> lines_{};
    QScrollBar* scroll_ = nullptr;
    std::array<QPushButton*, 6> buttons_{};
};

// Runs the editor of file_type modally over owner until Exit.
int FILEEDITPROC(QWidget* owner, int file_type);
// Commands 102 (file_type 1) and 103 (file_type 0) of the main window.
int file_generation(int file_type, QWidget* owner);

// The commands of the editor's own buttons.
constexpr int cmd_editor_add = 301;
constexpr int cmd_editor_insert = 302;
constexpr int cmd_editor_delete = 303;
constexpr int cmd_editor_repeat_add = 304;
constexpr int cmd_editor_repeat_insert = 305;
constexpr int cmd_editor_repeat_delete = 306;

} // namespace kovra

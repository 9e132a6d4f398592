#pragma once
// PROGRAMMINGPROC: the programming window, a modal window over the main
// window in which the user edits the whole program: the field list, the
// start and end texts with their delays, the program switches, and the
// program files. The commands act through programming_commands.h and
// field_list_edit.h; the window shows the model after each of them.

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolBar;

namespace kovra {

class DocumentFlow;
class FieldListBox;
class NotationField;
class NotationGroup;
struct ProgramBoxes;

class ProgrammingWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgrammingWindow(QWidget* parent = nullptr);
    ~ProgrammingWindow() override;

    // The commands as the menu, the toolbar and the buttons run them.
    void command(int id);
    void edit_field();
    void insert_field_command();
    void delete_field_command();
    // Shows the program in memory: title, texts, delays, switches and list,
    // as after an Open.
    void show_program();

    QMenuBar* menu_bar() const { return menu_; }
    QToolBar* toolbar() const { return toolbar_; }
    QLineEdit* sof_text() const { return sof_; }
    QLineEdit* eof_text() const { return eof_; }
    QLineEdit* sof_delay() const { return sof_delay_; }
    QLineEdit* eof_delay() const { return eof_delay_; }
    QCheckBox* received_only() const { return received_; }
    QCheckBox* allow_append() const { return append_; }
    QCheckBox* auto_alpha() const { return alpha_; }
    QPushButton* global_data_button() const { return global_; }
    FieldListBox* field_list() const { return list_; }
    QPushButton* edit_button() const { return edit_; }
    QPushButton* insert_button() const { return insert_; }
    QPushButton* delete_button() const { return delete_; }

    void reject() override; // Exit by the close box or Escape

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_list(bool reset);
    void set_edit_delete();
    ProgramBoxes boxes() const;
    // Reads a program (the file dialog when startup_file is empty) and
    // shows what the model then holds.
    void load_program(const std::string& startup_file);
    bool save_program();
    void exit_window();

    QMenuBar* menu_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLineEdit* sof_ = nullptr;
    QLineEdit* eof_ = nullptr;
    QLineEdit* sof_delay_ = nullptr;
    QLineEdit* eof_delay_ = nullptr;
    QCheckBox* received_ = nullptr;
    QCheckBox* append_ = nullptr;
    QCheckBox* alpha_ = nullptr;
    QPushButton* global_ = nullptr;
    FieldListBox* list_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    NotationGroup* notation_ = nullptr;
    NotationField* sof_field_ = nullptr;
    NotationField* eof_field_ = nullptr;
    std::unique_ptr<DocumentFlow> flow_;
    std::string title_;
    // The window fills its own boxes: their notifications are ignored.
    bool loading_file = false;
};

// Opens the window modally over parent and runs it until Exit. The program
// stays in memory afterwards.
int PROGRAMMINGPROC(QWidget* parent);

} // namespace kovra

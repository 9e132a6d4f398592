#pragma once
// LIBRARYPROC: the librarian window, where the user lists the program,
// lookup and setup files of a library and writes them as one library file,
// or reopens a library to change its list. Every command is one of the
// librarian's commands (librarian_commands.h); the window only shows the
// list and the buttons' states afterwards.

#include <QDialog>

class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QToolBar;

namespace kovra {

class LibrarianWindow : public QDialog {
    Q_OBJECT
public:
    explicit LibrarianWindow(QWidget* parent = nullptr);

    // Runs a command of the menu, the toolbar or a button, by number.
    void command(int id);

    QListWidget* list() const { return list_; }
    QLabel* library_name() const { return name_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* insert_button() const { return insert_; }
    QPushButton* delete_button() const { return delete_; }
    QMenuBar* menu() const { return menu_; }
    QToolBar* toolbar() const { return toolbar_; }

    // Shows the list, the library name and the buttons' states.
    void show_list();

public slots:
    // Exit and the close box: the window closes only when the librarian
    // lets it (unsaved changes are asked about first).
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QMenuBar* menu_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* name_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool showing_ = false; // the window fills its own list
};

// Opens the librarian modally over parent and runs it until Exit.
int LIBRARYPROC(QWidget* parent);

// The commands of the librarian's own buttons.
constexpr int cmd_library_add = 201;
constexpr int cmd_library_insert = 202;
constexpr int cmd_library_delete = 203;

} // namespace kovra

#include "library/librarian_window.h"

#include "common/commands.h"
#include "library/librarian_commands.h"
#include "library/library_list.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_document_bars.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovra {

namespace {

// File names in the list are bytes as the file system and the library hold
// them; they are shown as UTF-8 where they are, else byte for byte.
QString shown_name(const std::string& bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

} // namespace

LibrarianWindow::LibrarianWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("LIBRARYPROC");
    setWindowTitle("Librarian");
    build();
    librarian_opened();
    show_list();
    settle_default_button(this);
}

void LibrarianWindow::build()
{
    auto* root = new QVBoxLayout(this);

    const DocumentBars bars = add_document_bars(this, root, [this](int id) { command(id); });
    menu_ = bars.menu;
    toolbar_ = bars.toolbar;

    root->addWidget(new QLabel("Library Filename", this));
    name_ = new QLabel(this);
    name_->setObjectName("library_name");
    name_->setFrameShape(QFrame::StyledPanel);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    name_->setMinimumWidth(360);
    root->addWidget(name_);

    root->addWidget(new QLabel("File List", this));
    list_ = new QListWidget(this);
    list_->setObjectName("file_list");
    list_->setMinimumHeight(220);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0)
            return;
        librarian_select(row);
        show_list();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (librarian_double_click(list_->row(item)))
            show_list();
    });
    root->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    auto make = [&](const char* text, const char* name, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Enter in the list is no button press.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id] { command(id); });
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch();
    add_ = make("Add", "add", cmd_library_add);
    insert_ = make("Insert", "insert", cmd_library_insert);
    delete_ = make("Delete", "delete", cmd_library_delete);
    buttons->addStretch();
    root->addLayout(buttons);
}

void LibrarianWindow::show_list()
{
    showing_ = true;
    const std::vector<std::string> lines = library_list_lines();
    list_->clear();
    for (const std::string& line : lines)
        list_->addItem(shown_name(line));
    list_->setCurrentRow(library.library_list_selection);
    name_->setText(shown_name(library.library_name));
    const LIBRARIAN_BUTTONS b = librarian_buttons();
    insert_->setEnabled(b.insert_enabled);
    delete_->setEnabled(b.delete_enabled);
    set_document_command_enabled({menu_, toolbar_}, cmd_file_save, b.save_enabled);
    showing_ = false;
}

void LibrarianWindow::command(int id)
{
    switch (id) {
    case cmd_file_new:
        librarian_new();
        break;
    case cmd_file_open:
        librarian_open();
        break;
    case cmd_file_save:
        librarian_save();
        break;
    case cmd_exit:
        reject();
        return;
    case cmd_library_add:
        librarian_add();
        break;
    case cmd_library_insert:
        librarian_insert();
        break;
    case cmd_library_delete:
        librarian_delete();
        break;
    default:
        return;
    }
    show_list();
}

void LibrarianWindow::reject()
{
    if (!librarian_exit()) {
        show_list();
        return;
    }
    QDialog::reject();
}

bool LibrarianWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
            if (key == Qt::Key_Insert ? librarian_insert_key() : librarian_delete_key())
                show_list();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int LIBRARYPROC(QWidget* parent)
{
    LibrarianWindow w(parent);
    w.adjustSize();
    center_window(&w);
    return exec_modal(w);
}

} // namespace kovra

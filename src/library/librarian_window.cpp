#include "library/librarian_window.h"

#include "common/commands.h"
#include "library/librarian_commands.h"
#include "library/library_list.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_toolbar_images.h"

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

    menu_ = new QMenuBar(this);
    QMenu* file = menu_->addMenu("&File");
    auto add_command = [this](QMenu* m, const char* text, int id) {
        QAction* a = m->addAction(text);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { command(id); });
        return a;
    };
    add_command(file, "New", cmd_file_new)->setShortcut(QKeySequence::New);
    add_command(file, "Open", cmd_file_open)->setShortcut(QKeySequence::Open);
    add_command(file, "Save", cmd_file_save)->setShortcut(QKeySequence::Save);
    file->addSeparator();
    add_command(file, "Exit", cmd_exit);
    root->setMenuBar(menu_);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("document_toolbar");
    toolbar_->setIconSize(QSize(21, 18));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton& b : document_toolbar_buttons()) {
        QAction* a = toolbar_->addAction(QIcon(document_toolbar_image(b.image)), QString());
        const int id = b.command;
        a->setData(id);
        a->setToolTip(QString::fromStdString(toolbar_tooltip(id)));
        connect(a, &QAction::triggered, this, [this, id] { command(id); });
    }
    root->addWidget(toolbar_);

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
    for (QAction* a : menu_->actions().front()->menu()->actions())
        if (a->data().toInt() == cmd_file_save)
            a->setEnabled(b.save_enabled);
    for (QAction* a : toolbar_->actions())
        if (a->data().toInt() == cmd_file_save)
            a->setEnabled(b.save_enabled);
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
    return w.exec();
}

} // namespace kovra

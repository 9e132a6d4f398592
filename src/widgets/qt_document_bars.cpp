#include "widgets/qt_document_bars.h"

#include "common/commands.h"
#include "widgets/qt_text.h"
#include "widgets/qt_toolbar_images.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace kovra {

DocumentBars add_document_bars(QWidget* window, QBoxLayout* root,
                               const std::function<void(int command)>& command)
{
    DocumentBars bars;
    bars.menu = new QMenuBar(window);
    QMenu* file = bars.menu->addMenu("&File");
    auto add_command = [&](const char* text, int id, const QKeySequence& key = QKeySequence()) {
        QAction* a = file->addAction(text);
        a->setData(id);
        a->setShortcut(key);
        // The menu bar of a dialog is no main window's: the keys work
        // wherever the focus is in this window.
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
        QObject::connect(a, &QAction::triggered, window, [command, id] { command(id); });
    };
    add_command("New", cmd_file_new, QKeySequence(Qt::CTRL | Qt::Key_N));
    add_command("Open", cmd_file_open, QKeySequence(Qt::CTRL | Qt::Key_O));
    add_command("Save", cmd_file_save, QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    add_command("Exit", cmd_exit);
    root->setMenuBar(bars.menu);

    bars.toolbar = new QToolBar(window);
    bars.toolbar->setObjectName("document_toolbar");
    bars.toolbar->setIconSize(QSize(21, 18));
    bars.toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton& b : document_toolbar_buttons()) {
        QAction* a = bars.toolbar->addAction(QIcon(document_toolbar_image(b.image)), QString());
        const int id = b.command;
        a->setData(id);
        a->setToolTip(utf8_to_qstring(toolbar_tooltip(id)));
        QObject::connect(a, &QAction::triggered, window, [command, id] { command(id); });
    }
    root->addWidget(bars.toolbar);
    return bars;
}

void set_document_command_enabled(const DocumentBars& bars, int command, bool enabled)
{
    for (QAction* a : bars.menu->actions().front()->menu()->actions())
        if (a->data().toInt() == command)
            a->setEnabled(enabled);
    for (QAction* a : bars.toolbar->actions())
        if (a->data().toInt() == command)
            a->setEnabled(enabled);
}

} // namespace kovra

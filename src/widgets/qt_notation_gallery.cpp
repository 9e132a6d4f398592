#include "widgets/qt_notation_gallery.h"

#include "widgets/qt_gallery.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/special_char_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace kovra {

namespace {

// Selects the list entry of a code.
void select_code(SpecialCharDialog& d, const QString& code)
{
    for (int i = 0; i < d.list()->count(); ++i)
        if (d.list()->item(i)->text().startsWith(code + '\t'))
            d.list()->setCurrentRow(i);
}

} // namespace

void notation_gallery(GalleryContext& ctx, QWidget& main)
{
    {
        SpecialCharDialog d(&main);
        ctx.save(&d);
    }
    {
        SpecialCharDialog d(&main);
        select_code(d, "/0D");
        d.add_selected();
        select_code(d, "/0A");
        d.add_selected();
        select_code(d, "/A1");
        d.add_selected();
        ctx.save(&d, d.windowTitle() + " - composed");
    }
    {
        // The menu as it opens on a field with part of its text selected and
        // text on the clipboard, drawn under the field it belongs to.
        QWidget host(&main, Qt::Window);
        host.setWindowTitle("Notation field - context menu");
        auto* layout = new QVBoxLayout(&host);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("SOF Text:", &host));
        auto* edit = new QLineEdit(&host);
        edit->setMinimumWidth(260);
        row->addWidget(edit);
        layout->addLayout(row);
        NotationGroup group(&host);
        NotationField* field = group.attach(edit, 250);
        field->set_notation("Order/0D/0A");
        edit->setSelection(5, 6);
        QClipboard* clip = QApplication::clipboard();
        const QString kept = clip->text();
        clip->setText("/1B");
        QMenu* menu = field->make_context_menu(&host);
        clip->setText(kept);
        menu->setWindowFlags(Qt::Widget);
        auto* menu_row = new QHBoxLayout;
        menu_row->addSpacing(80);
        menu_row->addWidget(menu);
        menu_row->addStretch();
        layout->addLayout(menu_row);
        host.adjustSize();
        ctx.save(&host);
    }
}

} // namespace kovra

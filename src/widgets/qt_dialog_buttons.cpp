#include "widgets/qt_dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace kovra {

QPushButton* make_ok_button(QWidget* parent)
{
    auto* ok = new QPushButton("OK", parent);
    ok->setObjectName("ok");
    ok->setDefault(true);
    return ok;
}

OkCancelButtons make_ok_cancel_buttons(QWidget* parent)
{
    OkCancelButtons b;
    b.ok = make_ok_button(parent);
    b.cancel = new QPushButton("Cancel", parent);
    b.cancel->setObjectName("cancel");
    return b;
}

void settle_default_button(QDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // A button of a dialog inside this one follows that dialog's rule.
        if (b->window() != dialog)
            continue;
        if (!b->isDefault())
            b->setAutoDefault(false);
    }
}

void add_button_row(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons,
                    ButtonRowAlign align)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    if (align == ButtonRowAlign::centre)
        row->addStretch();
    layout->addLayout(row);
}

} // namespace kovra

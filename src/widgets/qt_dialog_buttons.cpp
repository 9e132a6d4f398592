#include "widgets/qt_dialog_buttons.h"

#include <QBoxLayout>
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

OkCancelButtons make_ok_cancel_buttons(QWidget* parent, CancelAutoDefault cancel)
{
    OkCancelButtons b;
    b.ok = make_ok_button(parent);
    b.cancel = new QPushButton("Cancel", parent);
    b.cancel->setObjectName("cancel");
    if (cancel == CancelAutoDefault::off)
        b.cancel->setAutoDefault(false);
    return b;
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

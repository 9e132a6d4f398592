#include "program/lookup/lookup_choice_dialog.h"

#include "widgets/qt_dialog_buttons.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovra {

LookupChoiceDialog::LookupChoiceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("lookup_choice");
    setWindowTitle("Lookup Choice");
    auto* layout = new QVBoxLayout(this);
    file_ = new QRadioButton("Lookup File Definition", this);
    file_->setObjectName("choice_file");
    table_ = new QRadioButton("Lookup Table Definition", this);
    table_->setObjectName("choice_table");
    file_->setChecked(true);
    layout->addWidget(file_);
    layout->addWidget(table_);
    const auto [ok, cancel] = make_ok_cancel_buttons(this);
    add_button_row(layout, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    settle_default_button(this);
    adjustSize();
}

bool LookupChoiceDialog::file_chosen() const
{
    return file_->isChecked();
}

} // namespace kovra

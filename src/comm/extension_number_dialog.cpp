#include "comm/extension_number_dialog.h"

#include "comm/transfer_naming.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_number_edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

ExtensionStartDialog::ExtensionStartDialog(std::uint16_t shown, QWidget* parent)
    : QDialog(parent), number_(shown)
{
    setObjectName("EXTENSIONPROC");
    setWindowTitle("Extension Starting Number");
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Select Auto Receive Starting Number:", this));
    field_ = new QLineEdit(this);
    field_->setObjectName("starting_number");
    field_->setReadOnly(true);
    field_->setMaximumWidth(50);
    arrows_ = new SpinArrows("starting_number", this);
    row->addWidget(field_);
    row->setSpacing(2);
    row->addWidget(arrows_);
    root->addLayout(row);
    ok_ = make_ok_button(this);
    add_button_row(root, {ok_});
    connect(arrows_, &SpinArrows::stepped, this, &ExtensionStartDialog::step);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    field_->setText(QString::number(number_));
    settle_default_button(this);
}

void ExtensionStartDialog::step(bool up)
{
    if (!spin_extension_number(number_, up))
        prompts().beep();
    field_->setText(QString::number(number_));
}

std::uint16_t EXTENSIONPROC(QWidget* parent, std::uint16_t shown)
{
    ExtensionStartDialog d(shown, parent ? parent : prompt_owner());
    d.adjustSize();
    center_window(&d);
    exec_modal(d);
    // The close box accepts the number shown, as OK does.
    return d.number();
}

} // namespace kovra

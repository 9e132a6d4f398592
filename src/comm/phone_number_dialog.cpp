#include "comm/phone_number_dialog.h"

#include "comm/comm_setup.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

PhoneNumberDialog::PhoneNumberDialog(const std::string& shown, QWidget* parent) : QDialog(parent)
{
    setObjectName("PHONENUMPROC");
    setWindowTitle("Phone Number");
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel("Phone Number", this));
    number_ = new QLineEdit(QString::fromStdString(shown), this);
    number_->setObjectName("phone_number");
    number_->setMinimumWidth(220);
    root->addWidget(number_);
    const OkCancelButtons b = make_ok_cancel_buttons(this);
    ok_ = b.ok;
    cancel_ = b.cancel;
    add_button_row(root, {ok_, cancel_});
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    settle_default_button(this);
}

int PHONENUMPROC(QWidget* parent, std::string& buffer)
{
    PhoneNumberDialog d(buffer, parent ? parent : prompt_owner());
    d.adjustSize();
    center_window(&d);
    if (exec_modal(d) != QDialog::Accepted)
        return 0;
    buffer = phone_number_kept(d.number_field()->text().toStdString());
    return 1;
}

} // namespace kovra

#include "monitor/monitor_setting_dialog.h"

#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovra {

MonitorSettingDialog::MonitorSettingDialog(const std::string& procedure, const std::string& title,
                                           const std::vector<std::string>& choices, int checked,
                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(utf8_to_qstring(procedure));
    setWindowTitle(utf8_to_qstring(title));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* column = new QVBoxLayout(box);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(utf8_to_qstring(choices[i]), box);
        b->setObjectName(QString("choice%1").arg(i));
        group_->addButton(b, static_cast<int>(i));
        column->addWidget(b);
    }
    if (QAbstractButton* b = group_->button(checked))
        b->setChecked(true);
    layout->addWidget(box);
    const OkCancelButtons buttons = make_ok_cancel_buttons(this);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    add_button_row(layout, {ok_, cancel_});
    settle_default_button(this);
    setMinimumWidth(200);
    adjustSize();
}

int MonitorSettingDialog::checked_choice() const
{
    return group_->checkedId();
}

QRadioButton* MonitorSettingDialog::choice_button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int run_monitor_setting_dialog(const std::string& procedure, const std::string& title,
                               const std::vector<std::string>& choices, int checked,
                               QWidget* parent)
{
    MonitorSettingDialog d(procedure, title, choices, checked, parent);
    center_window(&d);
    if (d.exec() != QDialog::Accepted)
        return -1;
    return d.checked_choice();
}

} // namespace kovra

#include "monitor/monitor_setting_dialog.h"

#include "platform/port_paths.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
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
    note_label_ = new QLabel(this);
    note_label_->setObjectName("choice_note");
    note_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_label_->hide();
    layout->addWidget(note_label_);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            show_note();
    });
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

void MonitorSettingDialog::set_choice_note(std::function<std::string(int)> note, const QString& tip)
{
    note_ = std::move(note);
    note_label_->setToolTip(tip);
    note_label_->setVisible(static_cast<bool>(note_));
    show_note();
    adjustSize();
}

void MonitorSettingDialog::show_note()
{
    if (note_)
        note_label_->setText(utf8_to_qstring(note_(group_->checkedId())));
}

QRadioButton* MonitorSettingDialog::choice_button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int run_monitor_setting_dialog(const std::string& procedure, const std::string& title,
                               const std::vector<std::string>& choices, int checked,
                               QWidget* parent, std::function<std::string(int)> note)
{
    MonitorSettingDialog d(procedure, title, choices, checked, parent);
    if (note)
        d.set_choice_note(std::move(note),
                          "The device this port stands for; [PORTS] in RURORO.INI can change it.");
    center_window(&d);
    if (exec_modal(d) != QDialog::Accepted)
        return -1;
    return d.checked_choice();
}

std::string port_choice_note(int choice)
{
    if (choice < 0)
        return "";
    if (choice == 0)
        return "PC keys only";
    const std::string path = com_port_device_path(static_cast<std::uint32_t>(choice));
    return path.empty() ? "(no device)" : path;
}

} // namespace kovra

#include "records/save_choice_dialog.h"

#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovra {

SaveChoiceDialog::SaveChoiceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("SAVECHOICEPROC");
    setWindowTitle("Save Lookup File Choice");
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    system_ = new QRadioButton("Lookup System File", group);
    system_->setObjectName("system_file");
    ascii_ = new QRadioButton("Lookup Ascii File", group);
    ascii_->setObjectName("ascii_file");
    system_->setChecked(true);
    inner->addWidget(system_);
    inner->addWidget(ascii_);
    root->addWidget(group);
    const OkCancelButtons b = make_ok_cancel_buttons(this);
    connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    add_button_row(root, {b.ok, b.cancel});
    settle_default_button(this);
}

LookupSaveForm SaveChoiceDialog::chosen() const
{
    return ascii_->isChecked() ? LookupSaveForm::ascii_file : LookupSaveForm::system_file;
}

LookupSaveForm choose_lookup_save_form_dialog()
{
    SaveChoiceDialog d(prompt_owner());
    d.adjustSize();
    center_window(&d);
    // The file is read under the wait cursor; the question is not.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = exec_modal(d);
    QApplication::restoreOverrideCursor();
    if (answer != QDialog::Accepted)
        return LookupSaveForm::cancelled;
    return d.chosen();
}

} // namespace kovra

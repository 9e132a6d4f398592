#include "program/global_data_dialog.h"

#include "common/number_box.h"
#include "platform/qt_prompts.h"
#include "program/global_data_check.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_number_edit.h"
#include "widgets/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovra {

namespace {

QLineEdit* number_box(QWidget* parent, const char* name, int digits, unsigned value)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    INTPROC(e, digits);
    e->setText(QString::number(value));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance('0') * (digits + 2) + 8);
    return e;
}

unsigned value_of(const QLineEdit* e)
{
    return number_box_value(qstring_to_utf8(e->text()));
}

} // namespace

GlobalDataDialog::GlobalDataDialog(QWidget* parent)
    : QDialog(parent), copy_(program.data_options), changed_at_opening_(program.file_changed)
{
    setObjectName("GLOBALDATAPROC");
    setWindowTitle("Global Data Options");
    const GLOBAL_DATA_OPTIONS& o = program.data_options;
    auto* layout = new QVBoxLayout(this);

    auto* autoinc = new QGroupBox("Autoincrement Option", this);
    auto* af = new QFormLayout(autoinc);
    compare_ = number_box(autoinc, "field_compare", 3, o.field_compare);
    increment_ = number_box(autoinc, "field_to_inc", 3, o.field_to_inc);
    amount_ = number_box(autoinc, "amount_to_inc", 4, o.amount_to_inc);
    warning_ = new QCheckBox("Show duplicate warning message", autoinc);
    warning_->setObjectName("dup_warning");
    warning_->setChecked(o.dup_warning);
    af->addRow("Field to compare:", compare_);
    af->addRow("Field to increment:", increment_);
    af->addRow("Amount to increment:", amount_);
    af->addRow(warning_);
    layout->addWidget(autoinc);

    auto* calc = new QGroupBox("Multiple Field Calculation", this);
    auto* cl = new QHBoxLayout(calc);
    auto* cf = new QFormLayout;
    one_ = number_box(calc, "mult_field_1", 3, o.mult_field_1);
    two_ = number_box(calc, "mult_field_2", 3, o.mult_field_2);
    result_ = number_box(calc, "mult_field_result", 3, o.mult_field_result);
    cf->addRow("Field One:", one_);
    cf->addRow("Field Two:", two_);
    cf->addRow("Field for Result:", result_);
    cl->addLayout(cf);
    auto* action = new QGroupBox("Action", calc);
    auto* al = new QVBoxLayout(action);
    group_ = new QButtonGroup(this);
    const char* labels[] = {"Add Field One to Field Two", "Subtract Field Two from Field One",
                            "Multiply Field One Times Field Two", "Divide Field One by Field Two"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(labels[i], action);
        r->setObjectName(QString("operator_%1").arg(i + 1));
        r->setChecked(o.mult_field_operator == static_cast<unsigned>(i + 1));
        group_->addButton(r, i + 1);
        al->addWidget(r);
        operators_[static_cast<std::size_t>(i)] = r;
    }
    cl->addWidget(action);
    layout->addWidget(calc);

    const OkCancelButtons buttons = make_ok_cancel_buttons(this);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    add_button_row(layout, {ok_, cancel_});
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Filling the boxes counts as a change already; every later
    // notification does too.
    program.file_changed = true;
    for (QLineEdit* e : {compare_, increment_, amount_, one_, two_, result_})
        connect(e, &QLineEdit::textChanged, this, [] { program.file_changed = true; });
    connect(warning_, &QCheckBox::clicked, this, [] { program.file_changed = true; });
    connect(group_, &QButtonGroup::idClicked, this, [] { program.file_changed = true; });
    settle_default_button(this);
    adjustSize();
}

void GlobalDataDialog::accept()
{
    GLOBAL_DATA_OPTIONS& o = program.data_options;
    o.field_compare = value_of(compare_);
    o.field_to_inc = value_of(increment_);
    o.amount_to_inc = value_of(amount_);
    o.dup_warning = warning_->isChecked();
    o.mult_field_1 = value_of(one_);
    o.mult_field_2 = value_of(two_);
    o.mult_field_result = value_of(result_);
    if (group_->checkedId() > 0)
        o.mult_field_operator = static_cast<unsigned>(group_->checkedId());
    // Only warnings: the values stay as entered and the save refuses an
    // incomplete option.
    warn_incomplete_global_data_options(o);
    QDialog::accept();
}

void GlobalDataDialog::reject()
{
    program.data_options = copy_;
    program.file_changed = changed_at_opening_;
    QDialog::reject();
}

int GLOBALDATAPROC(QWidget* parent)
{
    GlobalDataDialog d(parent);
    center_window(&d);
    return exec_modal(d);
}

} // namespace kovra

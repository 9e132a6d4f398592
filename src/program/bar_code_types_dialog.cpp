#include "program/bar_code_types_dialog.h"

#include "platform/qt_prompts.h"
#include "program/bar_code_types.h"
#include "program/program_model.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

BarCodeTypesDialog::BarCodeTypesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("BARTYPESPROC");
    setWindowTitle("Bar Code Types");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const std::uint16_t bits = program.current_barcode_bit_values;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        auto* b = new QCheckBox(bar_code_types[i].label, this);
        b->setObjectName(QString("bc_%1").arg(i));
        b->setChecked(bits & bar_code_types[i].mask);
        // "All" on a row of its own, the single types in two columns below.
        if (i == 0)
            grid->addWidget(b, 0, 0, 1, 2);
        else
            grid->addWidget(b, 1 + static_cast<int>((i - 1) % 6), static_cast<int>((i - 1) / 6));
        connect(b, &QCheckBox::clicked, this, [this, i] {
            changed_ = true;
            if (i == 0)
                follow_all();
        });
        boxes_[i] = b;
    }
    layout->addLayout(grid);
    exit_ = new QPushButton("Exit", this);
    exit_->setObjectName("exit");
    exit_->setDefault(true);
    connect(exit_, &QPushButton::clicked, this, [this] { finish(); });
    add_button_row(layout, {exit_});
    follow_all();
    settle_default_button(this);
    adjustSize();
}

void BarCodeTypesDialog::follow_all()
{
    // While "All" is checked the single types are greyed; they keep their
    // marks, which the terminal reads beside "All".
    const bool all = boxes_[0]->isChecked();
    for (std::size_t i = 1; i < boxes_.size(); ++i)
        boxes_[i]->setEnabled(!all);
}

void BarCodeTypesDialog::finish()
{
    if (finished_)
        return;
    finished_ = true;
    std::array<bool, 12> checked{};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        checked[i] = boxes_[i]->isChecked();
    program.current_barcode_bit_values =
        bar_code_bits_from_boxes(program.current_barcode_bit_values, checked);
    done(changed_ ? 1 : 0);
}

int BARTYPESPROC(QWidget* parent)
{
    BarCodeTypesDialog d(parent);
    center_window(&d);
    return exec_modal(d);
}

} // namespace kovra

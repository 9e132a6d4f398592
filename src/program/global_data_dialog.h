#pragma once
// GLOBALDATAPROC: the "Global Data Options" dialog, which edits the
// program's auto-increment and calculation options.

#include "program/program_model.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kovra {

class GlobalDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit GlobalDataDialog(QWidget* parent = nullptr);

    QLineEdit* compare_box() const { return compare_; }
    QLineEdit* increment_box() const { return increment_; }
    QLineEdit* amount_box() const { return amount_; }
    QCheckBox* warning_box() const { return warning_; }
    QLineEdit* field_one_box() const { return one_; }
    QLineEdit* field_two_box() const { return two_; }
    QLineEdit* result_box() const { return result_; }
    // Operators 1 to 4 at indices 0 to 3.
    QRadioButton* operator_button(int i) const { return operators_[static_cast<std::size_t>(i)]; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

    void accept() override;
    void reject() override;

private:
    GLOBAL_DATA_OPTIONS copy_;
    bool changed_at_opening_;
    QLineEdit* compare_;
    QLineEdit* increment_;
    QLineEdit* amount_;
    QCheckBox* warning_;
    QLineEdit* one_;
    QLineEdit* two_;
    QLineEdit* result_;
    std::array<QRadioButton*, 4> operators_{};
    QButtonGroup* group_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Runs the dialog modally, centred. 1 after OK, 0 after Cancel.
int GLOBALDATAPROC(QWidget* parent);

} // namespace kovra

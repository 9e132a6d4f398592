#pragma once
// BARTYPESPROC: the "Bar Code Types" dialog, which edits the allowed
// bar-code types of the field being defined (program.current_barcode_bit_values).

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace kovra {

class BarCodeTypesDialog : public QDialog {
    Q_OBJECT
public:
    explicit BarCodeTypesDialog(QWidget* parent = nullptr);

    // "All" first, then the eleven single types (object names "bc_0"...).
    QCheckBox* box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    QPushButton* exit_button() const { return exit_; }
    bool changed() const { return changed_; }

    // The close box and Escape end the dialog as Exit does.
    void reject() override { finish(); }

private:
    void finish();
    void follow_all();

    std::array<QCheckBox*, 12> boxes_{};
    QPushButton* exit_;
    bool changed_ = false;
    bool finished_ = false;
};

// Runs the dialog modally, centred: 1 when a box was clicked, else 0. The
// types reach program.current_barcode_bit_values on Exit and the close box.
int BARTYPESPROC(QWidget* parent);

} // namespace kovra

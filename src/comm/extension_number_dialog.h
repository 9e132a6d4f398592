#pragma once
// EXTENSIONPROC: the "Extension Starting Number" dialog, where the user picks
// the first number of the numbered extensions of an auto receive.

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace kovra {

class SpinArrows;

class ExtensionStartDialog : public QDialog {
    Q_OBJECT
public:
    ExtensionStartDialog(std::uint16_t shown, QWidget* parent = nullptr);

    std::uint16_t number() const { return number_; }
    QLineEdit* number_field() const { return field_; }
    SpinArrows* arrows() const { return arrows_; }
    QPushButton* ok_button() const { return ok_; }

private:
    void step(bool up);

    std::uint16_t number_;
    QLineEdit* field_ = nullptr;
    SpinArrows* arrows_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows the dialog modally with the number shown; OK and the close box both
// give the number shown when the dialog closed.
std::uint16_t EXTENSIONPROC(QWidget* parent, std::uint16_t shown);

} // namespace kovra

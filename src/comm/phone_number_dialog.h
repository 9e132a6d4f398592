#pragma once
// PHONENUMPROC: the "Phone Number" dialog that asks the number to dial,
// offering the one typed last.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace kovra {

class PhoneNumberDialog : public QDialog {
    Q_OBJECT
public:
    PhoneNumberDialog(const std::string& shown, QWidget* parent = nullptr);

    QLineEdit* number_field() const { return number_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    QLineEdit* number_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Shows the dialog modally with buffer's number. OK keeps at most 29
// characters of the field in buffer and gives 1; Cancel and the close box
// leave buffer alone and give 0.
int PHONENUMPROC(QWidget* parent, std::string& buffer);

} // namespace kovra

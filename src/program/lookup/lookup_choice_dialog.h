#pragma once
// The "Lookup Choice" dialog: whether the field gets a lookup file or a
// lookup table. get_lookup_str (qt_lookup_definition.h) runs it and goes on
// to the chosen dialog.

#include <QDialog>

class QRadioButton;

namespace kovra {

class LookupChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupChoiceDialog(QWidget* parent = nullptr);
    // "Lookup File Definition" is selected (it is at the start).
    bool file_chosen() const;

private:
    QRadioButton* file_ = nullptr;
    QRadioButton* table_ = nullptr;
};

} // namespace kovra

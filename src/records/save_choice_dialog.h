#pragma once
// The "Save Lookup File Choice" dialog: the form a lookup file is saved in,
// the lookup system file or the Kovra ASCII form. It answers the core's
// choose_lookup_save_form hook in the desktop program.

#include "records/record_file_state.h"

#include <QDialog>

class QRadioButton;

namespace kovra {

class SaveChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveChoiceDialog(QWidget* parent = nullptr);
    QRadioButton* system_file() const { return system_; }
    QRadioButton* ascii_file() const { return ascii_; }
    LookupSaveForm chosen() const;

private:
    QRadioButton* system_ = nullptr;
    QRadioButton* ascii_ = nullptr;
};

// Runs the dialog over the active window; cancelled when closed or Cancel.
LookupSaveForm choose_lookup_save_form_dialog();

} // namespace kovra

#pragma once
// The "Lookup File Definition" dialog: search options, the lookup file and
// how its records are searched and shown, whether the display field is
// added to the data, the program's "Disable View Lookup" switch, and the
// error message with its preview. It opens on lookup_dialogs.build_string
// and the program lookup_dialogs.prg_header points at. Run it through
// get_lookup_file_string (qt_lookup_definition.h); tests and the gallery may
// build it directly.

#include "program/lookup/lookup_definition.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kovra {

class LcdLines;
class NotationGroup;
struct PROGRAM_STATE;

class LookupFileDialog : public QDialog {
    Q_OBJECT
public:
    LookupFileDialog(PROGRAM_STATE& prog, QWidget* parent = nullptr);
    ~LookupFileDialog() override;

    // The confirmed definition (normalised); valid after result 1.
    const std::string& definition() const { return result_; }
    // The boxes as they stand.
    LOOKUP_FILE_FORM form() const;
    LcdLines* error_lines() const { return error_lines_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void choose_file();
    // Puts a name into the box as far as a lookup file name can hold it;
    // a cut beeps, and a name cut to its length is shown selected.
    void show_file_name(const QString& wanted);
    void mark_changed();
    void update_error_preview();
    void ok();

    PROGRAM_STATE& prog_;
    NotationGroup* notation_ = nullptr;
    QCheckBox* accept_ = nullptr;
    QCheckBox* partial_ = nullptr;
    QCheckBox* optional_ = nullptr;
    QPushButton* filename_button_ = nullptr;
    QLineEdit* file_name_ = nullptr;
    QLineEdit* fields_per_record_ = nullptr;
    QLineEdit* compare_field_ = nullptr;
    QLineEdit* display_field_ = nullptr;
    QLineEdit* start_row_ = nullptr;
    QLineEdit* end_row_ = nullptr;
    QCheckBox* add_display_ = nullptr;
    QCheckBox* auto_advance_ = nullptr;
    QLineEdit* target_ = nullptr;
    QCheckBox* disable_view_ = nullptr;
    LcdLines* error_lines_ = nullptr;
    QLineEdit* message_ = nullptr;
    std::string result_;
};

} // namespace kovra

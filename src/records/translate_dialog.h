#pragma once
// EXTRACTDBASEPROC: the "Translate Database File" dialog of a dBase or text
// import, where the user picks the fields to import and the cleaning
// switches. It is the importers' choice (TranslateChoice) in the desktop
// program.

#include "records/record_import.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace kovra {

class TranslateDialog : public QDialog {
    Q_OBJECT
public:
    TranslateDialog(std::vector<FIELD_DESCRIPTOR>& fd_table, IMPORT_SWITCHES& switches,
                    QWidget* parent = nullptr);

    QListWidget* field_list() const { return list_; }
    QCheckBox* strip_leading() const { return lead_; }
    QCheckBox* strip_trailing() const { return trail_; }
    QCheckBox* strip_zeroes() const { return zeroes_; }
    QCheckBox* truncate() const { return trunc_; }
    QPushButton* translate_button() const { return translate_; }

    // Toggles the field on line (as a double click, Enter or Space does).
    void toggle(int line);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<FIELD_DESCRIPTOR>& fd_table_;
    IMPORT_SWITCHES& switches_;
    QListWidget* list_ = nullptr;
    QCheckBox* lead_ = nullptr;
    QCheckBox* trail_ = nullptr;
    QCheckBox* zeroes_ = nullptr;
    QCheckBox* trunc_ = nullptr;
    QPushButton* translate_ = nullptr;
};

// Shows the dialog over the active window: true with the chosen fields
// marked in fd_table and the switches set, false when cancelled.
bool EXTRACTDBASEPROC(std::vector<FIELD_DESCRIPTOR>& fd_table, IMPORT_SWITCHES& switches);

} // namespace kovra

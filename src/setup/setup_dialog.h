#pragma once
// The twenty setup dialogs. One class builds any of them from its entry in
// setup_dialog_table.h; the procedures below (CODE39PROC, TRANSMITPROC, ...)
// each run one modally over the setup in memory and return 1 after OK, 0
// after Cancel or the close box.

#include "setup/setup_dialog_values.h"

#include <QDialog>

#include <vector>

class QLineEdit;

namespace kovra {

class NotationField;
class NotationGroup;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and shows the values of the setup in memory.
    SetupDialog(const SetupDialogSpec& desc, QWidget* parent = nullptr);

    const SetupDialogSpec& desc() const { return spec_; }
    // The widget of a control: QCheckBox, QComboBox, NumberField, QLineEdit,
    // or the box holding a radio group's buttons.
    QWidget* control_widget(std::size_t index) const { return widgets_.at(index); }

    // What the controls show now.
    std::vector<ControlValue> values() const;
    // Shows values without counting them as the user's changes.
    void show_values(const std::vector<ControlValue>& values);

    // OK: stores what the controls show into the setup and closes with 1.
    void confirm();

    NotationGroup* notation_group() const { return notation_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Centred when it opens, once its layout has its final size.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* build_control(std::size_t index, QWidget* parent);
    void check_clicked(std::size_t index, bool checked);

    const SetupDialogSpec& spec_;
    std::vector<QWidget*> widgets_;
    std::vector<NotationField*> notation_fields_; // per control, or nullptr
    NotationGroup* notation_;
    bool centred_ = false;
};

// The dialog a main-window command opens (111, 112, 114, 115, 119..134),
// built but not shown; nullptr for any other number.
SetupDialog* make_setup_dialog(int command, QWidget* parent);
// Runs it modally; it centres itself on the screen as it opens.
int run_setup_dialog(int command, QWidget* parent);

int NONPORTPROC(QWidget* parent);
int KEYBOARDWEDGEPROC(QWidget* parent);
int CODE39PROC(QWidget* parent);
int UPCPROC(QWidget* parent);
int EANPROC(QWidget* parent);
int SUPPROC(QWidget* parent);
int I2OF5PROC(QWidget* parent);
int CODABARPROC(QWidget* parent);
int CODE128PROC(QWidget* parent);
int CODE93PROC(QWidget* parent);
int MSIPLESSEYPROC(QWidget* parent);
int CODE11PROC(QWidget* parent);
int TERMCHARPROC(QWidget* parent);
int PRE_POST_AMBLEPROC(QWidget* parent);
int BAREDITPROC(QWidget* parent);
int BARBEEPPROC(QWidget* parent);
int LASERCCDPROC(QWidget* parent);
int BAROTHERPROC(QWidget* parent);
int TRANSMITPROC(QWidget* parent);
int OTHERPROC(QWidget* parent);

// The right-click menu of the preamble and postamble fields and of the
// start and end text fields (undo, cut, copy, paste, delete, Special ASCII,
// select all), attached to a field of a setup dialog.
NotationField* POSTPREEDITPROC(NotationGroup& group, QLineEdit* edit, int max_length);
NotationField* TRANSMITEDITPROC(NotationGroup& group, QLineEdit* edit, int max_length);

} // namespace kovra

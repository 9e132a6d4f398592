#pragma once
// The monitor's nine settings dialogs (PORTPROC, BAUDRATEPROC, DATABITSPROC,
// STOPBITSPROC, PARITYPROC, XONPROC, FUNCPROC, SPECIALPROC, TRANSCRPROC):
// each a column of radio buttons with "OK" and "Cancel". The dialog opens
// centred with the current choice checked; OK answers the checked choice,
// Cancel and the frame's close box answer -1.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kovra {

class MonitorSettingDialog : public QDialog {
    Q_OBJECT
public:
    // checked: the choice to check at first, -1 for none.
    MonitorSettingDialog(const std::string& procedure, const std::string& title,
                         const std::vector<std::string>& choices, int checked,
                         QWidget* parent = nullptr);

    // The checked choice, -1 when none is.
    int checked_choice() const;
    QRadioButton* choice_button(int index) const;
    // A line under the choices that describes the checked one (the device
    // a port stands for), renewed as the choice changes.
    void set_choice_note(std::function<std::string(int choice)> note, const QString& tip);
    QLabel* choice_note() const { return note_label_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    void show_note();

    QButtonGroup* group_ = nullptr;
    QLabel* note_label_ = nullptr;
    std::function<std::string(int)> note_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Runs the dialog modally over parent: the choice taken with OK, or -1.
// note, when given, describes the checked choice under the choices.
int run_monitor_setting_dialog(const std::string& procedure, const std::string& title,
                               const std::vector<std::string>& choices, int checked,
                               QWidget* parent, std::function<std::string(int choice)> note = {});

// The note of the Com Port dialog: the device the port stands for.
std::string port_choice_note(int choice);

} // namespace kovra

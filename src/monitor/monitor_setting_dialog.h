#pragma once
// The monitor's nine settings dialogs (PORTPROC, BAUDRATEPROC, DATABITSPROC,
// STOPBITSPROC, PARITYPROC, XONPROC, FUNCPROC, SPECIALPROC, TRANSCRPROC):
// each a column of radio buttons with "OK" and "Cancel". The dialog opens
// centred with the current choice checked; OK answers the checked choice,
// Cancel and the frame's close box answer -1.

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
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
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    QButtonGroup* group_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Runs the dialog modally over parent: the choice taken with OK, or -1.
int run_monitor_setting_dialog(const std::string& procedure, const std::string& title,
                               const std::vector<std::string>& choices, int checked,
                               QWidget* parent);

} // namespace kovra

#pragma once
// UPGRADEPROC: the flash upgrade window, the send/receive window's layout
// in its send-with-XMODEM form with the upgrade's own handling. While it is
// open the upgrade's line settings are in force (38400 8N1, XMODEM, no flow
// control, direct cable) and "&Setup" is greyed; the user's settings come
// back on every way it closes. It warns before anything else, takes only a
// file whose CRC holds, and sends it with the 1024-byte sender.

#include "comm/flash_upgrade.h"
#include "comm/send_receive_window.h"
#include "widgets/window_module.h"

namespace kovra {

inline const std::string flash_warning_text =
    "WARNING: The Kovra Portable will lose all program and data files.\n"
    "Options will be reset to factory defaults. Continue?";
inline const std::string flash_warning_caption = "Upgrade Flash";

class FlashUpgradeWindow : public SendReceiveWindow {
    Q_OBJECT
public:
    // Puts the upgrade's settings in force and lays the window out; start()
    // then asks the warning question.
    explicit FlashUpgradeWindow(QWidget* parent = nullptr);

    // Asks the warning question once the window is up: No closes it, Yes
    // opens the file choice at once.
    void start();
    // The warning question and what its answer does, at once.
    void warn();

    // "Browse...": only a file that passes the check can be sent; a refused
    // one leaves the file of an earlier choice in place.
    void browse() override;
    // Shows a file as an accepted choice: its fields, "File OK", the
    // action button enabled (the gallery's picture of a choice).
    void show_accepted(const ChosenFile& file);

    // Every way the window closes gives the user's settings back.
    void done(int result) override;

protected:
    int run_transfer() override;

private:
    FlashLineSettings forced_;
};

// Opens the window modally over parent and runs it until it closes; the
// user's line settings are back in force when it returns. The result is
// always 1.
int UPGRADEPROC(QWidget* parent);

// The main window's "Upgrade Flash" command and the window's gallery
// pictures.
WindowModule flash_window_module();

} // namespace kovra

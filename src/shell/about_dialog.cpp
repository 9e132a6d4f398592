#include "shell/about_dialog.h"

#include "common/version.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QDialog>
#include <QString>

namespace kovra {

QDialog* make_about_dialog(QWidget* parent)
{
    return make_framed_text_dialog(parent, "KOVRAABOUTPROC", "About Kovra Programmer",
                                   "Kovra Programmer(32-bit)\n"
                                   "Version " KOVRA_VERSION " for Linux\n\n"
                                   "Programs, lookup and data files, setups and libraries\n"
                                   "for the Kovra hand-held terminal.");
}

int KOVRAABOUTPROC(QWidget* parent)
{
    QDialog* d = make_about_dialog(parent);
    center_window(d);
    exec_modal(*d);
    delete d;
    // OK and the frame's close box end the box the same way.
    return 1;
}

} // namespace kovra

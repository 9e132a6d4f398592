#include "monitor/monitor_about_dialog.h"

#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QDialog>
#include <QString>

namespace kovra {

QDialog* make_monitor_about_dialog(QWidget* parent)
{
    return make_framed_text_dialog(parent, "MONABOUTPROC", "About Monitor",
                                   "MONITOR(32-bit) is a Tech Support Utility.\n"
                                   "MONITOR is primarily used to test data\n"
                                   "that is transmitted from the Kovra Portable.");
}

void MONABOUTPROC(QWidget* parent)
{
    QDialog* d = make_monitor_about_dialog(parent);
    center_window(d);
    exec_modal(*d);
    delete d;
}

} // namespace kovra

#pragma once
// MONABOUTPROC: the "About Monitor" box, three lines on what the monitor is
// for and "OK".

class QDialog;
class QWidget;

namespace kovra {

QDialog* make_monitor_about_dialog(QWidget* parent);
// Shows the box modally, centred; OK and the frame's close box end it.
void MONABOUTPROC(QWidget* parent);

} // namespace kovra

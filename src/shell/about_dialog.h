#pragma once

class QDialog;
class QWidget;

namespace kovra {

// KOVRAABOUTPROC: the modal "About Kovra Programmer" box. Returns 1; closing
// it from its frame acts as OK.
int KOVRAABOUTPROC(QWidget* parent);

// Builds the box without showing it (for the gallery and tests).
QDialog* make_about_dialog(QWidget* parent);

} // namespace kovra

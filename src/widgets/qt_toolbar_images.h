#pragma once

#include <QPixmap>

namespace kovra {

// The pictures of the main window's ten buttons (29 by 30) and of the
// document windows' four buttons (21 by 18), drawn rather than shipped.
QPixmap main_toolbar_image(int image);
QPixmap document_toolbar_image(int image);

} // namespace kovra

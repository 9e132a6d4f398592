#include "widgets/qt_gallery.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace kovra {
namespace {

// A picture of a window narrower than its title (a menu) shows the whole
// title above it.
TEST(Gallery, PictureIsWideEnoughForTheWholeTitle)
{
    QWidget narrow;
    narrow.resize(60, 40);
    const QString title = "Kovra Programmer V1.17 (Default) - menu Help";
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QImage image = render_with_title(&narrow, title);
    EXPECT_GT(image.width(), QFontMetrics(bold).horizontalAdvance(title));
    EXPECT_EQ(image.height(), 40 + 24);

    // A window wider than its title keeps its own width.
    QWidget wide;
    wide.resize(900, 40);
    EXPECT_EQ(render_with_title(&wide, "About").width(), 900);
}

} // namespace
} // namespace kovra

// The font of the texts that line up cell by cell: chosen by measuring the
// advances, since a monospaced font may not say that it is one.

#include "program/qt_field_list.h"
#include "widgets/qt_fixed_font.h"
#include "widgets/qt_lcd_preview.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace kovra {
namespace {

std::string family_of(const QFont& f)
{
    return QFontInfo(f).family().toStdString();
}

TEST(CellFont, ThePreviewAndTheFieldListUseOneFontWhoseCellsLineUp)
{
    const QFont chosen = cell_font();
    ASSERT_TRUE(cells_line_up(chosen)) << family_of(chosen);

    LcdLines lines(2, false);
    const QLabel* label = lines.findChild<QLabel*>("lcd_line_0");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QFontInfo(label->font()).family(), QFontInfo(chosen).family());
    // A whole line of empty cells is as wide as 20 narrow letters.
    const QFontMetrics m(label->font());
    EXPECT_EQ(m.horizontalAdvance(QString(20, QChar(lcd_empty_glyph))),
              m.horizontalAdvance(QString(20, QChar(u'i'))));

    FieldListBox list;
    EXPECT_EQ(QFontInfo(list.font()).family(), QFontInfo(chosen).family());
    EXPECT_TRUE(cells_line_up(list.font())) << family_of(list.font());
}

TEST(CellFont, AProportionalFontDoesNotPass)
{
    QFont sans(QStringLiteral("sans-serif"));
    sans.setStyleHint(QFont::SansSerif);
    const QFontMetrics m(sans);
    if (m.horizontalAdvance(QStringLiteral("i")) == m.horizontalAdvance(QStringLiteral("W")))
        GTEST_SKIP() << "this system's sans-serif font is itself monospaced: " << family_of(sans);
    EXPECT_FALSE(cells_line_up(sans)) << family_of(sans);
}

} // namespace
} // namespace kovra

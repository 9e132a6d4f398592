#include "widgets/qt_dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kovra {
namespace {

// The row the helper added last to the layout, read item by item: "|" for a
// stretch, else the button's object name.
QString row_shape(QVBoxLayout* layout)
{
    auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
    if (!row)
        return "no row";
    QStringList parts;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        parts << (item->spacerItem() ? QString("|") : item->widget()->objectName());
    }
    return parts.join(' ');
}

TEST(DialogButtons, OkAndCancelKeepTheirNamesTextsAndDefaults)
{
    QDialog d;
    const OkCancelButtons b = make_ok_cancel_buttons(&d);
    EXPECT_EQ(b.ok->objectName(), "ok");
    EXPECT_EQ(b.ok->text(), "OK");
    EXPECT_TRUE(b.ok->isDefault());
    EXPECT_EQ(b.cancel->objectName(), "cancel");
    EXPECT_EQ(b.cancel->text(), "Cancel");
    EXPECT_FALSE(b.cancel->isDefault());
    // Left alone, a button in a dialog may take the default while focused.
    EXPECT_TRUE(b.cancel->autoDefault());

    const OkCancelButtons off = make_ok_cancel_buttons(&d, CancelAutoDefault::off);
    EXPECT_FALSE(off.cancel->autoDefault());
    EXPECT_TRUE(off.ok->isDefault());
    EXPECT_EQ(off.ok->parent(), &d);
    EXPECT_EQ(off.cancel->parent(), &d);
}

TEST(DialogButtons, RowIsCentredOrPushedRightInTheGivenOrder)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    const OkCancelButtons b = make_ok_cancel_buttons(&d);
    add_button_row(layout, {b.ok, b.cancel});
    EXPECT_EQ(row_shape(layout), "| ok cancel |");
    add_button_row(layout, {b.cancel, b.ok}, ButtonRowAlign::right);
    EXPECT_EQ(row_shape(layout), "| cancel ok");
    add_button_row(layout, {make_ok_button(&d)});
    EXPECT_EQ(row_shape(layout), "| ok |");
}

} // namespace
} // namespace kovra

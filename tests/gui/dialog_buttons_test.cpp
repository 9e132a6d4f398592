#include "program/bar_code_types_dialog.h"
#include "program/field_definition_dialog.h"
#include "program/global_data_dialog.h"
#include "program/lookup/lookup_choice_dialog.h"
#include "program/lookup/lookup_file_dialog.h"
#include "program/lookup/lookup_table_dialog.h"
#include "program/program_model.h"
#include "program/programming_window.h"
#include "setup/setup_dialog.h"
#include "setup/setup_dialog_table.h"
#include "shell/about_dialog.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/special_char_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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
    EXPECT_EQ(b.ok->parent(), &d);
    EXPECT_EQ(b.cancel->parent(), &d);
}

// The buttons that Enter could press in d, by text: the default and every
// button Qt would make the default while it has the focus.
QStringList enter_candidates(QDialog* d)
{
    QStringList texts;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->window() == d && (b->isDefault() || b->autoDefault()))
            texts << b->text();
    return texts;
}

TEST(DialogButtons, OnlyTheNamedDefaultAnswersEnter)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    const OkCancelButtons b = make_ok_cancel_buttons(&d);
    auto* other = new QPushButton("Other", &d);
    add_button_row(layout, {other, b.ok, b.cancel});
    // A dialog opened inside keeps its own rule.
    QDialog inner(&d);
    auto* inner_button = new QPushButton("Inner", &inner);
    settle_default_button(&d);
    EXPECT_EQ(enter_candidates(&d), QStringList{"OK"});
    EXPECT_TRUE(inner_button->autoDefault());

    QDialog none;
    auto* first = new QPushButton("First", &none);
    new QPushButton("Second", &none);
    settle_default_button(&none);
    EXPECT_TRUE(enter_candidates(&none).isEmpty());
    // Shown, Qt would have made the first auto-default button the default.
    none.show();
    EXPECT_FALSE(first->isDefault());
}

TEST(DialogButtons, EveryDialogHasOnlyItsNamedDefault)
{
    init_programming();
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        QStringList enter;
    };
    const std::vector<Case> cases = {
        {"about", [] { return make_about_dialog(nullptr); }, {"OK"}},
        {"bar code types", [] { return new BarCodeTypesDialog; }, {"Exit"}},
        {"field definition", [] { return new FieldDefinitionDialog; }, {}},
        {"global data", [] { return new GlobalDataDialog; }, {"OK"}},
        {"lookup choice", [] { return new LookupChoiceDialog; }, {"OK"}},
        {"lookup file", [&] { return new LookupFileDialog(program); }, {"OK"}},
        {"lookup table", [] { return new LookupTableDialog; }, {"OK"}},
        {"programming", [] { return new ProgrammingWindow; }, {}},
        {"special characters", [] { return new SpecialCharDialog; }, {"Done"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> d(c.make());
        EXPECT_EQ(enter_candidates(d.get()), c.enter) << c.name;
    }
    for (const SetupDialogSpec& desc : setup_dialogs()) {
        SetupDialog d(desc);
        EXPECT_EQ(enter_candidates(&d), QStringList{"OK"}) << desc.title;
    }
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

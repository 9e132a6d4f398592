#include "gui_test_helpers.h"
#include "support/scripted_prompts.h"
#include "widgets/special_char_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace kovra {
namespace {

// Runs body on the Special ASCII Characters dialog once it is up.
void when_dialog_up(std::function<void(SpecialCharDialog*)> body)
{
    test::when_modal_is<SpecialCharDialog>(std::move(body));
}

int row_of(const SpecialCharDialog& d, const QString& code)
{
    for (int i = 0; i < d.list()->count(); ++i)
        if (d.list()->item(i)->text().startsWith(code + '\t'))
            return i;
    return -1;
}

void select_code(SpecialCharDialog& d, const QString& code)
{
    const int row = row_of(d, code);
    ASSERT_GE(row, 0) << code.toStdString();
    d.list()->setCurrentRow(row);
}

TEST(SpecialCharDialog, OpensEmptyWithTheTableAndItsHeadings)
{
    SpecialCharDialog d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Special ASCII Characters");
    EXPECT_EQ(d.composition()->text().toStdString(), "");
    EXPECT_EQ(d.composition()->maxLength(), 250);
    ASSERT_EQ(d.list()->count(), 80);
    EXPECT_TRUE(d.list()->selectedItems().isEmpty());

    EXPECT_EQ(d.list()->item(0)->text().toStdString(), "/00\tNUL\tNUL");
    EXPECT_EQ(d.list()->item(13)->text().toStdString(), "/0D\tCR\tCarriage Return");
    EXPECT_EQ(d.list()->item(31)->text().toStdString(), "/1F\tUS\tAlt Off");
    EXPECT_EQ(d.list()->item(32)->text().toStdString(), "/8C\tKovra Non-Ascii\tAlt On");
    EXPECT_EQ(d.list()->item(row_of(d, "/A1"))->text().toStdString(),
              "/A1\tKovra Non-Ascii\tSends Header Input #1");
    EXPECT_EQ(d.list()->item(79)->text().toStdString(),
              "/FC\tKovra Non-Ascii\tImmediate Transmit (Suffix Only)");

    QStringList headings;
    for (int i = 0; i < 3; ++i) {
        auto* l = d.findChild<QLabel*>(QString("heading_%1").arg(i));
        ASSERT_NE(l, nullptr);
        headings << l->text();
    }
    EXPECT_EQ(headings.join("|").toStdString(), "Hex Code|ASCII|Output/Action");
    EXPECT_EQ(d.add_button()->text().toStdString(), "Add");
    EXPECT_EQ(d.done_button()->text().toStdString(), "Done");
    EXPECT_EQ(d.cancel_button()->text().toStdString(), "Cancel");
}

TEST(SpecialCharDialog, TabStopsFollowTheDialogUnitsOfTheFont)
{
    SpecialCharDialog d;
    const std::vector<int>& stops = d.tab_stops();
    ASSERT_EQ(stops.size(), 3u);
    // The stops keep the proportions 2 : 44 : 124 and leave room for the
    // widest text of the first two columns.
    EXPECT_LT(stops[0], stops[1]);
    EXPECT_LT(stops[1], stops[2]);
    const QFontMetrics fm = d.list()->fontMetrics();
    EXPECT_GT(stops[1], fm.horizontalAdvance("/FC"));
    EXPECT_GT(stops[2] - stops[1], fm.horizontalAdvance("Kovra Non-Ascii"));
    // Headings of the second and third columns stand at the same distance
    // from each other as the columns they name.
    auto* ascii = d.findChild<QLabel*>("heading_1");
    auto* output = d.findChild<QLabel*>("heading_2");
    ASSERT_TRUE(ascii && output);
    EXPECT_EQ(output->x() - ascii->x(), stops[2] - stops[1]);
    // No line needs a horizontal scroll bar.
    EXPECT_GE(d.list()->minimumWidth(), d.list()->sizeHintForColumn(0));
}

TEST(SpecialCharDialog, AddThreeTimesWithCarriageReturnSelectedComposesIt)
{
    SpecialCharDialog d;
    d.show();
    select_code(d, "/0D");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(d.add_button(), Qt::LeftButton);
    EXPECT_EQ(d.composition()->text().toStdString(), "/0D/0D/0D");
    EXPECT_TRUE(d.isVisible());
}

TEST(SpecialCharDialog, AddWithNothingSelectedAppendsNothing)
{
    SpecialCharDialog d;
    d.show();
    d.composition()->setText("ab");
    QTest::mouseClick(d.add_button(), Qt::LeftButton);
    EXPECT_EQ(d.composition()->text().toStdString(), "ab");
    // A current row without a selection is no choice either.
    select_code(d, "/1B");
    d.list()->clearSelection();
    QTest::mouseClick(d.add_button(), Qt::LeftButton);
    EXPECT_EQ(d.composition()->text().toStdString(), "ab");
}

TEST(SpecialCharDialog, AddAppendsAtTheEndWhereverTheCaretIs)
{
    SpecialCharDialog d;
    d.show();
    d.composition()->setText("abcd");
    d.composition()->setSelection(1, 2);
    select_code(d, "/F1");
    d.add_selected();
    EXPECT_EQ(d.composition()->text().toStdString(), "abcd/F1");
}

TEST(SpecialCharDialog, EnterAndSpaceInTheListAppendAndAreSwallowed)
{
    const struct {
        Qt::Key key;
        const char* name;
    } keys[] = {{Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Space, "Space"}};
    for (const auto& k : keys) {
        SpecialCharDialog d;
        d.show();
        select_code(d, "/1B");
        QTest::keyClick(d.list(), k.key);
        QTest::keyClick(d.list(), k.key);
        EXPECT_EQ(d.composition()->text().toStdString(), "/1B/1B") << k.name;
        // The key neither pressed the default button nor moved the choice.
        EXPECT_TRUE(d.isVisible()) << k.name;
        EXPECT_EQ(d.result(), 0) << k.name;
        EXPECT_EQ(d.list()->currentRow(), row_of(d, "/1B")) << k.name;
        ASSERT_EQ(d.list()->selectedItems().size(), 1) << k.name;
    }
}

TEST(SpecialCharDialog, OtherKeysInTheListStillMoveTheChoice)
{
    SpecialCharDialog d;
    d.show();
    select_code(d, "/1B");
    QTest::keyClick(d.list(), Qt::Key_Down);
    QTest::keyClick(d.list(), Qt::Key_Space);
    EXPECT_EQ(d.composition()->text().toStdString(), "/1C");
}

TEST(SpecialCharDialog, DoubleClickOnAnEntryAppendsIt)
{
    SpecialCharDialog d;
    d.show();
    QApplication::processEvents();
    const int row = row_of(d, "/A0");
    d.list()->scrollToItem(d.list()->item(row));
    const QPoint at = d.list()->visualItemRect(d.list()->item(row)).center();
    // The view takes a double click as the second press of a pair.
    QTest::mousePress(d.list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(d.list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(d.composition()->text().toStdString(), "/A0");
}

TEST(SpecialCharDialog, AddRefusesACodeThatWouldNotFitWhole)
{
    test::ScriptedPrompts prompts;
    SpecialCharDialog d;
    select_code(d, "/0D");
    d.composition()->setText(QString(247, 'x'));
    d.add_selected();
    EXPECT_EQ(d.composition()->text().size(), 250);
    EXPECT_TRUE(d.composition()->text().endsWith("x/0D"));
    EXPECT_EQ(prompts.beeps(), 0);

    d.composition()->setText(QString(248, 'x'));
    d.add_selected();
    EXPECT_EQ(d.composition()->text().toStdString(), std::string(248, 'x'));
    EXPECT_EQ(prompts.beeps(), 1);
}

TEST(SpecialCharDialog, DoneCopiesTheCompositionAndReturnsOne)
{
    QApplication::clipboard()->setText("before");
    int result = -1;
    when_dialog_up([](SpecialCharDialog* d) {
        select_code(*d, "/0D");
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(d->add_button(), Qt::LeftButton);
        QTest::mouseClick(d->done_button(), Qt::LeftButton);
    });
    result = SPECIALCHARPROC(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "/0D/0D/0D");
}

TEST(SpecialCharDialog, DoneWithAnEmptyLinePutsAnEmptyTextOnTheClipboard)
{
    QApplication::clipboard()->setText("stale");
    when_dialog_up(
        [](SpecialCharDialog* d) { QTest::mouseClick(d->done_button(), Qt::LeftButton); });
    EXPECT_EQ(SPECIALCHARPROC(nullptr), 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "");
}

TEST(SpecialCharDialog, TypedTextIsPartOfTheComposition)
{
    QApplication::clipboard()->setText("before");
    when_dialog_up([](SpecialCharDialog* d) {
        QTest::keyClicks(d->composition(), "AB");
        select_code(*d, "/09");
        d->add_selected();
        QTest::mouseClick(d->done_button(), Qt::LeftButton);
    });
    EXPECT_EQ(SPECIALCHARPROC(nullptr), 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "AB/09");
}

TEST(SpecialCharDialog, CancelCloseAndEscapeReturnZeroAndLeaveTheClipboard)
{
    const struct {
        const char* name;
        std::function<void(SpecialCharDialog*)> leave;
    } ways[] = {
        {"Cancel",
         [](SpecialCharDialog* d) { QTest::mouseClick(d->cancel_button(), Qt::LeftButton); }},
        {"close box", [](SpecialCharDialog* d) { d->close(); }},
        {"Escape", [](SpecialCharDialog* d) { QTest::keyClick(d->composition(), Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        QApplication::clipboard()->setText("kept");
        auto leave = way.leave;
        when_dialog_up([leave](SpecialCharDialog* d) {
            select_code(*d, "/0D");
            d->add_selected();
            leave(d);
        });
        EXPECT_EQ(SPECIALCHARPROC(nullptr), 0) << way.name;
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept") << way.name;
    }
}

TEST(SpecialCharDialog, EnterInTheCompositionLineIsDone)
{
    QApplication::clipboard()->setText("before");
    when_dialog_up([](SpecialCharDialog* d) {
        QTest::keyClicks(d->composition(), "/1B");
        QTest::keyClick(d->composition(), Qt::Key_Return);
    });
    EXPECT_EQ(SPECIALCHARPROC(nullptr), 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "/1B");
}

} // namespace
} // namespace kovra

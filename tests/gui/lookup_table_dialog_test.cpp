// The Lookup Table Definition dialog driven as the user drives it: what it
// shows on opening, typing into entries, Add, Insert, Delete, the keys and
// the scroll bar of the entry boxes, the error message preview, OK and
// Cancel.

#include "gui_test_helpers.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/lookup_table_dialog.h"
#include "program/lookup/qt_lookup_definition.h"
#include "support/scripted_prompts.h"
#include "widgets/qt_lcd_preview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace kovra {
namespace {

using test::child;
using test::focus_widget;

class TableDialog : public ::testing::Test {
protected:
    test::ScriptedPrompts prompts;
    std::unique_ptr<LookupTableDialog> d;

    void TearDown() override
    {
        d.reset();
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
    }

    void open(const std::string& definition, bool new_lookup = false)
    {
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = definition;
        lookup_dialogs.new_lookup = new_lookup;
        d = std::make_unique<LookupTableDialog>();
        d->show();
        d->activateWindow();
        QApplication::processEvents();
    }

    QLineEdit* box(int i) const { return d->entry_box(i); }
    QPushButton* button(const char* name) const { return child<QPushButton>(d.get(), name); }
    QCheckBox* check(const char* name) const { return child<QCheckBox>(d.get(), name); }

    std::string shown(int i) const { return box(i)->text().toStdString(); }

    // Replaces an entry's text as typed, then leaves the box.
    void type_into(int i, const QString& text)
    {
        focus_widget(box(i));
        box(i)->selectAll();
        QTest::keyClick(box(i), Qt::Key_Backspace);
        QTest::keyClicks(box(i), text);
    }

    void leave() { focus_widget(d->message_box()); }

    // OK; the result code and the definition it confirmed.
    int ok()
    {
        QTest::mouseClick(button("ok"), Qt::LeftButton);
        QApplication::processEvents();
        return d->isVisible() ? -1 : d->result();
    }
};

TEST_F(TableDialog, OpeningShowsOptionsEntriesAndMessage)
{
    open("TP,A,B,C,?Msg");
    EXPECT_EQ(d->windowTitle().toStdString(), "Lookup Table Definition");
    EXPECT_FALSE(check("accept_mismatches")->isChecked());
    EXPECT_TRUE(check("partial_matches")->isChecked());
    EXPECT_EQ(shown(0), "A");
    EXPECT_EQ(shown(1), "B");
    EXPECT_EQ(shown(2), "C");
    EXPECT_EQ(shown(3), "< End of Entries >");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(box(i)->isEnabled()) << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_FALSE(box(i)->isEnabled()) << i;
    EXPECT_EQ(shown(4), "");
    EXPECT_EQ(d->message_box()->text().toStdString(), "Msg");
    EXPECT_FALSE(button("insert")->isEnabled());
    EXPECT_FALSE(button("delete")->isEnabled());
    EXPECT_EQ(d->scroll_bar()->minimum(), 1);
    EXPECT_EQ(d->scroll_bar()->maximum(), 1);

    // Entering an entry box enables Insert and Delete.
    focus_widget(box(1));
    EXPECT_TRUE(button("insert")->isEnabled());
    EXPECT_TRUE(button("delete")->isEnabled());
}

TEST_F(TableDialog, TextThatIsNoTableOpensEmpty)
{
    open("F,PARTS,1,1,1,1,1");
    EXPECT_EQ(lookup_dialogs.build_string, "T");
    EXPECT_EQ(shown(0), "< End of Entries >");
    EXPECT_FALSE(box(0)->isEnabled());
    EXPECT_EQ(d->message_box()->text().toStdString(), "");
}

TEST_F(TableDialog, OkWithoutChangesChangesNothingUnlessReachedThroughTheChoice)
{
    open("");
    EXPECT_EQ(ok(), 0);

    open("", true);
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T");
}

TEST_F(TableDialog, AddThenTypeTheEntry)
{
    open("T");
    QTest::mouseClick(button("add"), Qt::LeftButton);
    EXPECT_EQ(lookup_dialogs.build_string, "T,,");
    EXPECT_TRUE(box(0)->isEnabled());
    EXPECT_EQ(shown(1), "< End of Entries >");
    EXPECT_FALSE(button("insert")->isEnabled());
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,,");

    open("T,,");
    type_into(0, "X");
    leave();
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,X,");
}

// A click on a button gives it the focus; offscreen that is done by hand.
void press(QPushButton* b)
{
    b->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST_F(TableDialog, DeleteTheEntryBeingEditedKeepsTheFocusInTheEntryList)
{
    open("T,A,B,C,?Msg");
    focus_widget(box(1));
    press(button("delete"));
    EXPECT_EQ(shown(1), "C");
    // The entry that took the deleted one's place is the one edited now.
    EXPECT_EQ(d->focusWidget(), box(1));
    EXPECT_TRUE(button("delete")->isEnabled());
    EXPECT_FALSE(d->message_box()->hasSelectedText());

    // The last entry deleted: the one above it.
    press(button("delete"));
    EXPECT_EQ(shown(0), "A");
    EXPECT_EQ(shown(1), "< End of Entries >");
    EXPECT_EQ(d->focusWidget(), box(0));
    EXPECT_FALSE(d->message_box()->hasSelectedText());
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,A,?Msg");

    // No entry left: the focus goes to Add.
    open("T,A,?Msg");
    focus_widget(box(0));
    press(button("delete"));
    EXPECT_EQ(shown(0), "< End of Entries >");
    EXPECT_EQ(d->focusWidget(), button("add"));
    EXPECT_FALSE(button("delete")->isEnabled());
    EXPECT_FALSE(d->message_box()->hasSelectedText());
    EXPECT_EQ(d->message_box()->text().toStdString(), "Msg");
}

TEST_F(TableDialog, InsertBeforeTheEntryBeingEdited)
{
    open("T,A,B");
    focus_widget(box(1));
    press(button("insert"));
    EXPECT_EQ(shown(0), "A");
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(shown(2), "B");
    // The new entry is ready to be typed into.
    EXPECT_EQ(d->focusWidget(), box(1));
    type_into(1, "N");
    leave();
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,A,N,B");
}

TEST_F(TableDialog, ClearingTheMessageAndShorteningAnEntry)
{
    open("TA,X,?Old");
    focus_widget(d->message_box());
    d->message_box()->selectAll();
    QTest::keyClick(d->message_box(), Qt::Key_Backspace);
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "TA,X");

    open("T,RED,GREEN");
    focus_widget(box(0));
    box(0)->end(false);
    QTest::keyClick(box(0), Qt::Key_Backspace);
    leave();
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,RE,GREEN");
}

TEST_F(TableDialog, OptionsAreWrittenAndEntriesNormalised)
{
    open("T,a");
    check("accept_mismatches")->click();
    type_into(0, "/41/0d");
    leave();
    EXPECT_EQ(shown(0), "A/0D") << "the box shows the normalised notation";
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "TA,A/0D");
}

TEST_F(TableDialog, CommaAndQuestionMarkCannotBeTypedIntoAnEntry)
{
    open("T,a");
    focus_widget(box(0));
    box(0)->end(false);
    QTest::keyClicks(box(0), "b,c?d");
    EXPECT_EQ(shown(0), "abcd");
    EXPECT_EQ(prompts.beeps(), 2);
    // Written as notation they would become the characters: they go too.
    type_into(0, "x/2Cy/3F");
    leave();
    EXPECT_EQ(shown(0), "xy");
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,xy");
}

TEST_F(TableDialog, EntryBoxIsLimitedToWhatTheDefinitionHasRoomFor)
{
    open("T," + std::string(240, 'x') + ",ab");
    focus_widget(box(1));
    // 250 - 245 + 2: seven characters.
    EXPECT_EQ(box(1)->maxLength(), 7);
    box(1)->end(false);
    QTest::keyClicks(box(1), "cdefghijk");
    EXPECT_EQ(shown(1), "abcdefg");
}

TEST_F(TableDialog, CancelAndTheCloseBoxEndWithoutChange)
{
    open("T,A");
    QTest::mouseClick(button("add"), Qt::LeftButton);
    QTest::mouseClick(button("cancel"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), 0);

    open("T,A", true);
    d->close();
    EXPECT_EQ(d->result(), 0);
}

class TableKeys : public TableDialog {
protected:
    void SetUp() override { open("T,1,2,3,4,5,6,7,8"); }
};

TEST_F(TableKeys, DownAndUpMoveAndScroll)
{
    focus_widget(box(4));
    QTest::keyClick(box(4), Qt::Key_Down);
    QApplication::processEvents();
    // In the sixth box Down scrolls one entry.
    focus_widget(box(5));
    QTest::keyClick(box(5), Qt::Key_Down);
    EXPECT_EQ(lookup_dialogs.lookup_index_base, 2);
    EXPECT_EQ(shown(0), "2");
    EXPECT_EQ(shown(5), "7");
    QTest::keyClick(box(5), Qt::Key_Down);
    EXPECT_EQ(shown(5), "8");
    EXPECT_EQ(prompts.beeps(), 0);
    QTest::keyClick(box(5), Qt::Key_Down);
    EXPECT_EQ(prompts.beeps(), 1) << "no entry below the last";
    EXPECT_EQ(lookup_dialogs.lookup_index_base, 3);

    // Up in the first box scrolls back, and beeps at entry 1.
    focus_widget(box(0));
    QTest::keyClick(box(0), Qt::Key_Up);
    QTest::keyClick(box(0), Qt::Key_Up);
    EXPECT_EQ(lookup_dialogs.lookup_index_base, 1);
    EXPECT_EQ(shown(0), "1");
    QTest::keyClick(box(0), Qt::Key_Up);
    EXPECT_EQ(prompts.beeps(), 2);
}

TEST_F(TableKeys, TextTypedBeforeScrollingIsKept)
{
    focus_widget(box(5));
    box(5)->end(false);
    QTest::keyClicks(box(5), "x");
    QTest::keyClick(box(5), Qt::Key_Down);
    EXPECT_EQ(shown(4), "6x");
    EXPECT_EQ(shown(5), "7");
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "T,1,2,3,4,5,6x,7,8");
}

TEST_F(TableKeys, EnterOnTheLastEntryAppendsOneAndMovesIntoIt)
{
    // Scroll so that the last entry (8) is in the sixth box.
    d->scroll_bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    d->scroll_bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(shown(5), "8");
    focus_widget(box(5));
    QTest::keyClick(box(5), Qt::Key_Return);
    EXPECT_EQ(lookup_dialogs.lookup_entry_total, 9);
    EXPECT_EQ(shown(4), "8");
    EXPECT_EQ(shown(5), "");
    EXPECT_TRUE(d->isVisible()) << "Enter in an entry box does not press OK";
    QTest::keyClicks(box(5), "9");
    leave();
    EXPECT_EQ(ok(), 1);
    // As with "T,," and X: the comma that held the empty entry stays.
    EXPECT_EQ(d->definition(), "T,1,2,3,4,5,6,7,8,9,");
}

TEST_F(TableKeys, ScrollBarMovesTheBoxes)
{
    QScrollBar* bar = d->scroll_bar();
    EXPECT_EQ(bar->maximum(), 3) << "a page of six over eight entries";
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(shown(0), "2");
    EXPECT_EQ(bar->value(), 2);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(shown(0), "1");
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // 1 + 6 passes nothing: entries 7 and 8, then the end marker.
    EXPECT_EQ(shown(0), "7");
    EXPECT_EQ(bar->value(), 3) << "the thumb stays at its end";
    EXPECT_EQ(shown(1), "8");
    EXPECT_EQ(shown(2), "< End of Entries >");
    EXPECT_FALSE(box(2)->isEnabled());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(shown(0), "6");
    // Dragging shows from the dragged position.
    bar->setSliderPosition(2);
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(shown(0), "2");
}

TEST_F(TableDialog, ErrorPreviewFollowsTheMessageBox)
{
    open("T,a");
    const QString e = QString(QChar(lcd_empty_glyph));
    EXPECT_EQ(d->error_lines()->line_text(0), "Input Not Found In  ");
    EXPECT_EQ(d->error_lines()->line_text(1), "Lookup Table" + e.repeated(8));
    focus_widget(d->message_box());
    QTest::keyClicks(d->message_box(), "No such size");
    EXPECT_EQ(d->error_lines()->line_text(0), "No such size" + e.repeated(8));
    EXPECT_EQ(d->error_lines()->line_text(1), e.repeated(20));
    EXPECT_EQ(d->message_box()->maxLength(), 40);
}

TEST_F(TableDialog, GetLookupTableStringWritesBackOnlyAConfirmedChange)
{
    std::string def = "T,A";
    test::when_modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Lookup Table Definition");
        if (auto* ok = w->findChild<QPushButton*>("ok"))
            QTest::mouseClick(ok, Qt::LeftButton);
        test::close_modals();
    });
    EXPECT_FALSE(get_lookup_table_string(def, nullptr));
    EXPECT_EQ(def, "T,A");

    test::when_modal([](QWidget* w) {
        if (auto* a = w->findChild<QCheckBox*>("partial_matches"))
            a->click();
        if (auto* ok = w->findChild<QPushButton*>("ok"))
            QTest::mouseClick(ok, Qt::LeftButton);
        test::close_modals();
    });
    EXPECT_TRUE(get_lookup_table_string(def, nullptr));
    EXPECT_EQ(def, "TP,A");
}

} // namespace
} // namespace kovra

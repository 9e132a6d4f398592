#include "gui_test_helpers.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/special_char_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kovra {
namespace {

using test::close_modals;
using test::send_focus;
using test::when_up;

void when_dialog_up(std::function<void(SpecialCharDialog*)> body)
{
    test::when_modal_is<SpecialCharDialog>(std::move(body));
}

// What the dialog does for the user: picks the code count times and ends
// with Done.
void compose(SpecialCharDialog* d, const QString& code, int count)
{
    for (int i = 0; i < d->list()->count(); ++i)
        if (d->list()->item(i)->text().startsWith(code + '\t'))
            d->list()->setCurrentRow(i);
    for (int i = 0; i < count; ++i)
        QTest::mouseClick(d->add_button(), Qt::LeftButton);
    QTest::mouseClick(d->done_button(), Qt::LeftButton);
}

// A window with two notation fields that counts what its group tells it.
class NotationFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::clipboard()->clear();
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        first = new QLineEdit(host.get());
        second = new QLineEdit(host.get());
        layout->addWidget(first);
        layout->addWidget(second);
        group =
            new NotationGroup(host.get(), {
                                              .on_changed =
                                                  [this](NotationField& f) {
                                                      ++changed;
                                                      last_changed = &f;
                                                  },
                                              .on_normalised =
                                                  [this](NotationField& f) {
                                                      ++normalised;
                                                      stored_on_leaving = f.stored();
                                                  },
                                              .on_focus_in = [this](NotationField&) { ++focused; },
                                          });
        a = group->attach(first, 250);
        b = group->attach(second, 80);
        host->show();
    }
    void TearDown() override { close_modals(); }

    std::unique_ptr<QWidget> host;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    NotationGroup* group = nullptr;
    NotationField* a = nullptr;
    NotationField* b = nullptr;
    int changed = 0;
    int normalised = 0;
    int focused = 0;
    NotationField* last_changed = nullptr;
    std::string stored_on_leaving;
};

QStringList menu_layout(QMenu* m)
{
    QStringList out;
    for (QAction* act : m->actions())
        out << (act->isSeparator() ? QString("-") : act->text() + "=" + act->data().toString());
    return out;
}

QString enabled_items(QMenu* m)
{
    QStringList on;
    for (QAction* act : m->actions())
        if (!act->isSeparator() && act->isEnabled())
            on << QString(act->text()).remove('&');
    return on.join(",");
}

TEST_F(NotationFieldTest, MenuHasTheItemsInOrderWithTheirCommands)
{
    std::unique_ptr<QMenu> m(a->make_context_menu());
    EXPECT_EQ(menu_layout(m.get()).join("|").toStdString(),
              "&Undo=157|-|Cu&t=158|&Copy=159|&Paste=160|&Delete=161|-|&Special ASCII=163|"
              "Select &All=162");
}

TEST_F(NotationFieldTest, MenuEnablingFollowsTheFieldAndTheClipboard)
{
    const struct {
        const char* name;
        const char* text;   // set by the program
        const char* typed;  // typed after it (makes undo available)
        int sel_start;      // -1: leave the caret where it is
        int sel_length;     // 0: caret only
        const char* clip;   // nullptr: no text on the clipboard
        const char* expect; // enabled items
    } cases[] = {
        {"empty field", "", "", -1, 0, nullptr, "Special ASCII"},
        {"empty field, text on clipboard", "", "", -1, 0, "x", "Paste,Special ASCII"},
        {"caret at 0", "abc", "", 0, 0, nullptr, "Special ASCII,Select All"},
        {"caret inside", "abc", "", 2, 0, nullptr, "Cut,Copy,Delete,Special ASCII,Select All"},
        {"selection from 0", "abc", "", 0, 2, nullptr, "Cut,Copy,Delete,Special ASCII,Select All"},
        {"typed text", "", "ab", -1, 0, nullptr, "Undo,Cut,Copy,Delete,Special ASCII,Select All"},
        {"everything", "abc", "d", 1, 2, "/0D",
         "Undo,Cut,Copy,Paste,Delete,Special ASCII,Select All"},
    };
    for (const auto& c : cases) {
        a->set_notation(c.text);
        if (*c.typed)
            QTest::keyClicks(first, c.typed);
        if (c.sel_start >= 0) {
            if (c.sel_length > 0)
                first->setSelection(c.sel_start, c.sel_length);
            else
                first->setCursorPosition(c.sel_start);
        }
        if (c.clip)
            QApplication::clipboard()->setText(c.clip);
        else
            QApplication::clipboard()->clear();
        std::unique_ptr<QMenu> m(a->make_context_menu());
        EXPECT_EQ(enabled_items(m.get()).toStdString(), c.expect) << c.name;
    }
}

TEST_F(NotationFieldTest, PasteIsOffWhenTheClipboardHoldsNoText)
{
    auto* data = new QMimeData;
    data->setData("image/png", QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(NotationField::clipboard_has_text());
    QApplication::clipboard()->setText("t");
    EXPECT_TRUE(NotationField::clipboard_has_text());
}

TEST_F(NotationFieldTest, TypingCountsAndFillingDoesNot)
{
    a->set_stored("A\r");
    EXPECT_EQ(first->text().toStdString(), "A/0D");
    {
        NotationGroup::Quiet quiet(*group);
        first->setText("filled directly");
    }
    EXPECT_EQ(changed, 0);
    first->setCursorPosition(first->text().size());
    QTest::keyClicks(first, "xy");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(last_changed, a);
}

TEST_F(NotationFieldTest, LeavingTheFieldNormalisesWithoutCountingAChange)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"/0d/0A", "/0D/0A"},  {"/41BC", "ABC"},
        {"x/G1y", "xy"},       {"x/1", "x"},
        {"ab//cd", "ab//cd"},  {"/00", "/00"},
        {"/ff", "/00"},        {"caf\xc3\xa9", "caf/E9"},
        {"\xe2\x82\xac", "?"}, {"tab\there", "tab/09here"},
    };
    for (const auto& c : cases) {
        a->set_notation("");
        changed = normalised = 0;
        first->insert(QString::fromUtf8(c.typed));
        EXPECT_GE(changed, 1) << c.typed;
        changed = 0;
        send_focus(first, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(first->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(changed, 0) << c.typed;
        EXPECT_EQ(normalised, 1) << c.typed;
        EXPECT_EQ(stored_on_leaving, a->stored()) << c.typed;
    }
}

TEST_F(NotationFieldTest, StoredFormRoundTripsThroughTheField)
{
    const std::string bytes = std::string("A/\r\xff") + "\xe9z";
    a->set_stored(bytes);
    EXPECT_EQ(first->text().toStdString(), "A///0D/00/E9z");
    EXPECT_EQ(a->stored(), bytes);
    EXPECT_EQ(changed, 0);
}

TEST_F(NotationFieldTest, OurOwnMenuTakingTheFocusDoesNotNormalise)
{
    a->set_notation("/41bc");
    first->setSelection(0, 3);
    send_focus(first, QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_EQ(first->text().toStdString(), "/41bc");
    EXPECT_EQ(first->selectedText().toStdString(), "/41");
    EXPECT_EQ(normalised, 0);
    send_focus(first, QEvent::FocusIn, Qt::PopupFocusReason);
    EXPECT_EQ(focused, 0);
    send_focus(first, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(focused, 1);
}

TEST_F(NotationFieldTest, QuietScopeStopsNormalisationAndNotifications)
{
    a->set_notation("/41");
    {
        NotationGroup::Quiet quiet(*group);
        send_focus(first, QEvent::FocusOut, Qt::TabFocusReason);
        send_focus(first, QEvent::FocusIn, Qt::OtherFocusReason);
        QTest::keyClicks(first, "z");
    }
    EXPECT_EQ(first->text().toStdString(), "/41z");
    EXPECT_EQ(changed + normalised + focused, 0);
}

TEST_F(NotationFieldTest, CommandsActOnTheFieldAndMarkChangedAsTheyShould)
{
    const struct {
        int command;
        const char* clip_before;
        const char* expect_text;
        const char* expect_clip;
        const char* expect_selected;
        int expect_changed;
    } cases[] = {
        {cmd_edit_cut, "", "a/0D", "bc", "", 1},
        {cmd_edit_copy, "", "abc/0D", "bc", "bc", 0},
        {cmd_edit_paste, "/1B", "a/1B/0D", "/1B", "", 1},
        {cmd_edit_delete, "keep", "a/0D", "keep", "", 1},
        {cmd_edit_select_all, "", "abc/0D", "", "abc/0D", 0},
    };
    for (const auto& c : cases) {
        a->set_notation("abc/0D");
        first->setSelection(1, 2);
        QApplication::clipboard()->setText(c.clip_before);
        changed = 0;
        ASSERT_TRUE(group->command(c.command, *a)) << c.command;
        EXPECT_EQ(first->text().toStdString(), c.expect_text) << c.command;
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.expect_clip) << c.command;
        EXPECT_EQ(first->selectedText().toStdString(), c.expect_selected) << c.command;
        EXPECT_EQ(changed, c.expect_changed) << c.command;
    }
}

TEST_F(NotationFieldTest, UndoRevertsTheLastEditAndCounts)
{
    a->set_notation("ab");
    first->setCursorPosition(2);
    QTest::keyClicks(first, "c");
    changed = 0;
    ASSERT_TRUE(a->can_undo());
    group->command(cmd_edit_undo, *a);
    EXPECT_EQ(first->text().toStdString(), "ab");
    EXPECT_EQ(changed, 1);
}

TEST_F(NotationFieldTest, DeleteWithoutASelectionKeepsTheText)
{
    // The caret after "a" enables Delete; it must not take the "b".
    a->set_notation("ab");
    first->setCursorPosition(1);
    group->command(cmd_edit_delete, *a);
    EXPECT_EQ(first->text().toStdString(), "ab");
}

TEST_F(NotationFieldTest, CommandsWithoutATargetGoToTheFieldLastFocused)
{
    EXPECT_FALSE(group->command(cmd_edit_select_all)); // no field has been used yet
    b->set_notation("xyz");
    send_focus(second, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(group->focused_field(), b);
    EXPECT_TRUE(group->command(cmd_edit_select_all));
    EXPECT_EQ(second->selectedText().toStdString(), "xyz");
    EXPECT_FALSE(group->command(156));
    EXPECT_FALSE(group->command(164));
}

TEST_F(NotationFieldTest, SpecialAsciiPastesTheCompositionAtTheCaret)
{
    a->set_notation("abcd");
    first->setCursorPosition(2);
    QApplication::clipboard()->setText("old");
    int changed_while_open = -1, normalised_while_open = -1;
    when_dialog_up([&](SpecialCharDialog* d) {
        // The dialog has taken the focus; the owner hears nothing of it.
        send_focus(first, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        changed_while_open = changed;
        normalised_while_open = normalised;
        compose(d, "/0D", 3);
    });
    group->command(cmd_edit_special_ascii, *a);
    EXPECT_EQ(changed_while_open, 0);
    EXPECT_EQ(normalised_while_open, 0);
    EXPECT_EQ(first->text().toStdString(), "ab/0D/0D/0Dcd");
    EXPECT_EQ(first->cursorPosition(), 11);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "/0D/0D/0D");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(last_changed, a);
    EXPECT_EQ(normalised, 0);
}

TEST_F(NotationFieldTest, SpecialAsciiReplacesTheSelection)
{
    a->set_notation("abcd");
    first->setSelection(1, 2);
    when_dialog_up([](SpecialCharDialog* d) { compose(d, "/A1", 1); });
    group->command(cmd_edit_special_ascii, *a);
    EXPECT_EQ(first->text().toStdString(), "a/A1d");
}

TEST_F(NotationFieldTest, SpecialAsciiCancelledChangesNothing)
{
    a->set_notation("abcd");
    first->setSelection(1, 2);
    QApplication::clipboard()->setText("kept");
    when_dialog_up([](SpecialCharDialog* d) {
        for (int i = 0; i < 2; ++i)
            d->add_selected();
        QTest::mouseClick(d->cancel_button(), Qt::LeftButton);
    });
    group->command(cmd_edit_special_ascii, *a);
    EXPECT_EQ(first->text().toStdString(), "abcd");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");
    EXPECT_EQ(changed, 0);
}

TEST_F(NotationFieldTest, SpecialAsciiDoneWithNothingComposedKeepsTheSelection)
{
    a->set_notation("abcd");
    first->setSelection(1, 2);
    when_dialog_up(
        [](SpecialCharDialog* d) { QTest::mouseClick(d->done_button(), Qt::LeftButton); });
    group->command(cmd_edit_special_ascii, *a);
    EXPECT_EQ(first->text().toStdString(), "abcd");
    EXPECT_EQ(changed, 1);
}

TEST_F(NotationFieldTest, SpecialAsciiPasteKeepsTheLengthLimit)
{
    b->set_notation(QString(77, 'x'));
    second->setCursorPosition(77);
    group->set_special_char_runner([](QWidget*) {
        QApplication::clipboard()->setText("/0D/0A");
        return 1;
    });
    group->command(cmd_edit_special_ascii, *b);
    EXPECT_EQ(second->text().size(), 80);
}

TEST_F(NotationFieldTest, RightClickGivesFocusAndOpensTheMenuAtThePointer)
{
    a->set_notation("abc");
    first->setSelection(0, 3);
    QStringList items;
    when_up([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
            [&](QWidget* w) {
                auto* m = static_cast<QMenu*>(w);
                items = QStringList();
                for (QAction* act : m->actions())
                    if (!act->isSeparator())
                        items << act->text();
                for (QAction* act : m->actions())
                    if (act->data().toInt() == cmd_edit_cut)
                        m->setActiveAction(act);
                QTest::keyClick(m, Qt::Key_Return);
            });
    const QPoint at = first->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, first->mapToGlobal(at));
    QApplication::sendEvent(first, &e);
    EXPECT_EQ(items.join("|").toStdString(),
              "&Undo|Cu&t|&Copy|&Paste|&Delete|&Special ASCII|Select &All");
    EXPECT_EQ(first->text().toStdString(), "");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "abc");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(group->focused_field(), a);
}

TEST_F(NotationFieldTest, TypingAndPastingStopAtTheLimit)
{
    b->set_notation(QString(78, 'x'));
    second->setCursorPosition(78);
    QTest::keyClicks(second, "abc");
    EXPECT_EQ(second->text().toStdString(), std::string(78, 'x') + "ab");
    second->setCursorPosition(0);
    QApplication::clipboard()->setText("12345");
    group->command(cmd_edit_paste, *b);
    EXPECT_EQ(second->text().size(), 80);
}

TEST_F(NotationFieldTest, ATextSetByTheProgramIsShownWholeEvenBeyondTheLimit)
{
    // 40 control codes are 120 characters of notation in an 80-character box.
    const std::string bytes(40, '\x01');
    b->set_stored(bytes);
    EXPECT_EQ(second->text().size(), 120);
    EXPECT_EQ(b->stored(), bytes);
    // The user cannot make it longer than it is.
    second->setCursorPosition(120);
    QTest::keyClicks(second, "z");
    EXPECT_EQ(second->text().size(), 120);
    // Normalising on leaving keeps it whole too.
    send_focus(second, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(b->stored(), bytes);
    // A short text brings the limit back.
    b->set_notation("");
    QTest::keyClicks(second, QString(85, 'q'));
    EXPECT_EQ(second->text().size(), 80);
}

TEST(NotationFieldOptions, UpperCaseTurnsTypedTextButNotTextSetByTheProgram)
{
    QWidget host;
    auto* edit = new QLineEdit(&host);
    NotationGroup group(&host);
    NotationField* f = group.attach(edit, 80, {.upper_case = true});
    QTest::keyClicks(edit, "ab/0d");
    QKeyEvent e_acute(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(edit, &e_acute);
    EXPECT_EQ(edit->text(), QString::fromLatin1("AB/0D\xc9"));
    f->set_notation("lower");
    EXPECT_EQ(edit->text().toStdString(), "lower");
}

TEST(NotationFieldLifetime, BoxAndGroupMayGoInEitherOrder)
{
    {
        QWidget host;
        auto* edit = new QLineEdit(&host);
        int changed = 0;
        NotationGroup group(&host, {.on_changed = [&](NotationField&) { ++changed; }});
        NotationField* f = group.attach(edit, 10);
        delete edit;
        EXPECT_EQ(f->widget(), nullptr);
        EXPECT_EQ(f->notation().toStdString(), "");
        f->set_stored("x");
        f->normalise();
        EXPECT_EQ(group.focused_field(), nullptr);
        EXPECT_EQ(changed, 0);
    }
    {
        QWidget host;
        auto* edit = new QLineEdit(&host);
        int changed = 0;
        auto* group = new NotationGroup(&host, {.on_changed = [&](NotationField&) { ++changed; }});
        group->attach(edit, 10, {.upper_case = true});
        delete group;
        QTest::keyClicks(edit, "ab");
        EXPECT_EQ(edit->text().toStdString(), "ab");
        EXPECT_EQ(changed, 0);
    }
}

TEST(NotationFieldMultiLine, PlainTextBoxGetsTheSameBehaviour)
{
    QWidget host;
    auto* edit = new QPlainTextEdit(&host);
    int changed = 0, normalised = 0;
    NotationGroup group(&host, {.on_changed = [&](NotationField&) { ++changed; },
                                .on_normalised = [&](NotationField&) { ++normalised; }});
    NotationField* f = group.attach(edit, 6);
    host.show();

    f->set_stored("\r");
    EXPECT_EQ(edit->toPlainText().toStdString(), "/0D");
    EXPECT_EQ(changed, 0);

    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "/41bc");
    EXPECT_EQ(edit->toPlainText().toStdString(), "/0D/41");
    EXPECT_GE(changed, 1);

    send_focus(edit, QEvent::FocusOut);
    EXPECT_EQ(edit->toPlainText().toStdString(), "/0DA");
    EXPECT_EQ(normalised, 1);

    // The cut-back of an over-long paste is part of the paste's undo step.
    QTextCursor c = edit->textCursor();
    c.setPosition(0);
    edit->setTextCursor(c);
    QApplication::clipboard()->setText("123456");
    changed = 0;
    group.command(cmd_edit_paste, *f);
    EXPECT_EQ(edit->toPlainText().toStdString(), "12/0DA");
    EXPECT_EQ(changed, 1);
    group.command(cmd_edit_undo, *f);
    EXPECT_EQ(edit->toPlainText().toStdString(), "/0DA");

    edit->selectAll();
    std::unique_ptr<QMenu> m(f->make_context_menu());
    EXPECT_EQ(enabled_items(m.get()).toStdString(),
              "Cut,Copy,Paste,Delete,Special ASCII,Select All");
}

} // namespace
} // namespace kovra

// The file editor's page, scroll bar, keys, buttons and repeat operations,
// driven through the core functions the window calls.

#include "records/file_editor.h"
#include "records/file_editor_repeat.h"
#include "records/record_file_state.h"
#include "records/record_store.h"
#include "records/records_test_support.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra {
namespace {

using test::store_texts;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_hooks_ = file_editor_hooks;
        file_editor_hooks = FILE_EDITOR_HOOKS{};
        ASSERT_TRUE(file_editor_opened(lookup_file_type));
    }
    void TearDown() override
    {
        file_editor_closed();
        file_editor_hooks = saved_hooks_;
        reset_record_store_state();
    }
    // A list as after opening a file of these records.
    void load(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            ASSERT_TRUE(add_record_entry(t));
        file_editor.record_entry_total = record_entry_count();
        file_editor.data_exists = true;
        file_editor.repeat_enabled = true;
    }
    void load_numbered(std::uint32_t n)
    {
        for (std::uint32_t i = 1; i <= n; ++i)
            ASSERT_TRUE(add_record_entry("r" + std::to_string(i)));
        file_editor.record_entry_total = record_entry_count();
    }
    std::vector<std::string> numbers(const EDITOR_PAGE& page) const
    {
        std::vector<std::string> out;
        for (const EDITOR_LINE& l : page.lines)
            out.push_back(l.number);
        return out;
    }

    test::ScriptedPrompts prompts_;

private:
    FILE_EDITOR_HOOKS saved_hooks_;
};

TEST_F(EditorTest, OpensEmptyWithTheEndLineAloneAndAFlatScrollBar)
{
    EXPECT_EQ(file_editor.file_type, lookup_file_type);
    EXPECT_EQ(file_editor.record_entry_total, 0u);
    EXPECT_EQ(file_editor.record_index_base, 1u);
    EXPECT_FALSE(file_editor.file_changed_flag);
    EXPECT_FALSE(file_editor.data_exists);
    EXPECT_FALSE(file_editor.insert_delete_enabled);
    EXPECT_FALSE(file_editor.repeat_enabled);
    EXPECT_EQ(editor_line_length(), 80u);
    const EDITOR_PAGE page = display_record_entries(1);
    EXPECT_EQ(page.lines[0].text, "< End of Entries >");
    EXPECT_TRUE(page.lines[0].is_end);
    EXPECT_FALSE(page.lines[0].enabled);
    EXPECT_EQ(page.lines[0].number, "");
    for (std::size_t i = 1; i < page.lines.size(); ++i) {
        EXPECT_EQ(page.lines[i].text, "");
        EXPECT_FALSE(page.lines[i].enabled);
    }
    const SCROLL_STATE sc = editor_scroll_state();
    EXPECT_EQ(sc.minimum, 1u);
    EXPECT_EQ(sc.maximum, 1u);
    EXPECT_EQ(sc.page, 1u);
}

TEST_F(EditorTest, DataEditorLinesHold250)
{
    file_editor_closed();
    ASSERT_TRUE(file_editor_opened(data_file_type));
    EXPECT_EQ(editor_line_length(), 250u);
}

TEST_F(EditorTest, AddThreeTimesShowsThreeEmptyLinesThenTheEnd)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor_add());
    EXPECT_EQ(file_editor.record_entry_total, 3u);
    EXPECT_TRUE(file_editor.file_changed_flag);
    EXPECT_TRUE(file_editor.data_exists);
    EXPECT_TRUE(file_editor.repeat_enabled);
    const EDITOR_PAGE page = display_record_entries(1);
    EXPECT_EQ(numbers(page),
              (std::vector<std::string>{"1", "2", "3", "", "", "", "", "", "", "", "", "", ""}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page.lines[i].text, "");
        EXPECT_TRUE(page.lines[i].enabled);
    }
    EXPECT_EQ(page.lines[3].text, "< End of Entries >");
    EXPECT_FALSE(page.lines[3].enabled);
    EXPECT_FALSE(page.lines[4].enabled);
}

TEST_F(EditorTest, ScrollRangeFollowsTheCount)
{
    struct Case {
        std::uint32_t total, maximum, page;
    };
    for (const Case c : {Case{0, 1, 1}, Case{12, 1, 1}, Case{13, 13, 13}, Case{30, 30, 13}}) {
        file_editor.record_entry_total = c.total;
        const SCROLL_STATE sc = editor_scroll_state();
        EXPECT_EQ(sc.maximum, c.maximum) << c.total;
        EXPECT_EQ(sc.page, c.page) << c.total;
    }
}

TEST_F(EditorTest, PageDownOnThe13thLineOf30Records)
{
    load_numbered(30);
    display_record_entries(1);
    KEY_OUTCOME k = editor_key(EditorKey::page_down, 12);
    EXPECT_TRUE(k.page_moved);
    EXPECT_EQ(k.focus_line, 12);
    EXPECT_EQ(file_editor.record_index_base, 14u);
    k = editor_key(EditorKey::page_down, 12);
    EXPECT_EQ(file_editor.record_index_base, 18u);
    const EDITOR_PAGE page = display_record_entries(file_editor.record_index_base);
    EXPECT_EQ(page.lines[12].number, "30");
    EXPECT_EQ(page.lines[12].text, "r30");
    k = editor_key(EditorKey::page_down, 12);
    EXPECT_TRUE(k.beep);
    EXPECT_FALSE(k.page_moved);
    EXPECT_EQ(file_editor.record_index_base, 18u);
}

TEST_F(EditorTest, PageDownFromAnotherLineGoesToTheLastLineWithARecord)
{
    load_numbered(30);
    display_record_entries(1);
    KEY_OUTCOME k = editor_key(EditorKey::page_down, 4);
    EXPECT_EQ(k.focus_line, 12);
    EXPECT_FALSE(k.page_moved);
    // A page of five records: the fifth line is the last that can focus.
    file_editor.record_index_base = 26;
    k = editor_key(EditorKey::page_down, 1);
    EXPECT_EQ(k.focus_line, 4);
    EXPECT_FALSE(k.beep);
}

TEST_F(EditorTest, PageUpOnTheFirstLine)
{
    load_numbered(30);
    struct Case {
        std::uint32_t base;
        std::uint32_t after;
        bool beep;
    };
    for (const Case c : {Case{18, 5, false}, Case{14, 1, false}, Case{13, 1, false},
                         Case{2, 1, false}, Case{1, 1, true}}) {
        file_editor.record_index_base = c.base;
        const KEY_OUTCOME k = editor_key(EditorKey::page_up, 0);
        EXPECT_EQ(file_editor.record_index_base, c.after) << c.base;
        EXPECT_EQ(k.beep, c.beep) << c.base;
        EXPECT_EQ(k.page_moved, !c.beep) << c.base;
    }
    file_editor.record_index_base = 18;
    const KEY_OUTCOME k = editor_key(EditorKey::page_up, 7);
    EXPECT_EQ(k.focus_line, 0);
    EXPECT_FALSE(k.page_moved);
    EXPECT_EQ(file_editor.record_index_base, 18u);
}

TEST_F(EditorTest, DownAndUpAtThePageEdges)
{
    load_numbered(20);
    display_record_entries(1);
    KEY_OUTCOME k = editor_key(EditorKey::down, 3);
    EXPECT_EQ(k.focus_line, 4);
    EXPECT_FALSE(k.page_moved);
    k = editor_key(EditorKey::down, 12);
    EXPECT_TRUE(k.page_moved);
    EXPECT_EQ(k.focus_line, 12);
    EXPECT_EQ(file_editor.record_index_base, 2u);
    // The last record: nothing below.
    file_editor.record_index_base = 8;
    k = editor_key(EditorKey::down, 12);
    EXPECT_TRUE(k.beep);
    EXPECT_EQ(file_editor.record_index_base, 8u);
    k = editor_key(EditorKey::up, 0);
    EXPECT_TRUE(k.page_moved);
    EXPECT_EQ(file_editor.record_index_base, 7u);
    EXPECT_EQ(k.focus_line, 0);
    k = editor_key(EditorKey::up, 5);
    EXPECT_EQ(k.focus_line, 4);
    file_editor.record_index_base = 1;
    k = editor_key(EditorKey::up, 0);
    EXPECT_TRUE(k.beep);
    EXPECT_FALSE(k.page_moved);
}

TEST_F(EditorTest, TabAndShiftTabGoToTheNeighbouringControls)
{
    load_numbered(3);
    EXPECT_TRUE(editor_key(EditorKey::tab, 1).next_control);
    EXPECT_TRUE(editor_key(EditorKey::shift_tab, 1).previous_control);
}

TEST_F(EditorTest, EnterOnTheLastRecordOfAFullPageAddsAndMovesThePage)
{
    load_numbered(13);
    file_editor.file_changed_flag = false;
    display_record_entries(1);
    const KEY_OUTCOME k = editor_key(EditorKey::enter, 12);
    EXPECT_TRUE(k.page_moved);
    EXPECT_EQ(k.focus_line, 12);
    EXPECT_EQ(file_editor.record_entry_total, 14u);
    EXPECT_EQ(file_editor.record_index_base, 2u);
    EXPECT_TRUE(file_editor.file_changed_flag);
    const EDITOR_PAGE page = display_record_entries(file_editor.record_index_base);
    EXPECT_EQ(page.lines[12].number, "14");
    EXPECT_EQ(page.lines[12].text, "");
    EXPECT_TRUE(page.lines[12].enabled);
}

TEST_F(EditorTest, EnterOnTheLastRecordOfAShortPageFocusesTheNewLine)
{
    load_numbered(3);
    KEY_OUTCOME k = editor_key(EditorKey::enter, 2);
    EXPECT_EQ(k.focus_line, 3);
    EXPECT_EQ(file_editor.record_index_base, 1u);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"r1", "r2", "r3", ""}));
    // Not on the last record: like Down, nothing added.
    k = editor_key(EditorKey::enter, 0);
    EXPECT_EQ(k.focus_line, 1);
    EXPECT_EQ(file_editor.record_entry_total, 4u);
}

TEST_F(EditorTest, ScrollBarActions)
{
    load_numbered(30);
    struct Case {
        ScrollAction action;
        long position;
        std::uint32_t from, to;
    };
    const Case cases[] = {
        {ScrollAction::line_up, 0, 1, 1},     {ScrollAction::line_up, 0, 9, 8},
        {ScrollAction::line_down, 0, 1, 2},   {ScrollAction::line_down, 0, 18, 19},
        {ScrollAction::line_down, 0, 19, 19}, {ScrollAction::page_up, 0, 20, 7},
        {ScrollAction::page_up, 0, 13, 1},    {ScrollAction::page_down, 0, 1, 14},
        {ScrollAction::page_down, 0, 14, 27}, {ScrollAction::page_down, 0, 20, 18},
        {ScrollAction::thumb, 0, 9, 1},       {ScrollAction::thumb, 17, 1, 17},
    };
    for (const Case& c : cases) {
        file_editor.record_index_base = c.from;
        EXPECT_EQ(editor_scroll(c.action, c.position), c.to)
            << static_cast<int>(c.action) << " from " << c.from;
    }
    // Page down only with more than 13 records.
    reset_record_store_state();
    ASSERT_NE(initialize_memory(), nullptr);
    load_numbered(13);
    file_editor.record_index_base = 1;
    EXPECT_EQ(editor_scroll(ScrollAction::page_down), 1u);
}

TEST_F(EditorTest, ThePageAtRecordAMillion)
{
    for (std::uint32_t i = 1; i <= 1000000; ++i)
        ASSERT_TRUE(add_record_entry(std::to_string(i)));
    file_editor.record_entry_total = record_entry_count();
    const EDITOR_PAGE page = display_record_entries(999990);
    EXPECT_EQ(page.lines[0].number, "999990");
    EXPECT_EQ(page.lines[0].text, "999990");
    EXPECT_EQ(page.lines[10].number, "1000000");
    EXPECT_EQ(page.lines[10].text, "1000000");
    EXPECT_TRUE(page.lines[11].is_end);
    EXPECT_FALSE(page.lines[12].enabled);
}

TEST_F(EditorTest, EnteringALineMakesItsRecordCurrentAndCommitReplacesIt)
{
    load({"a", "b", "c"});
    file_editor.file_changed_flag = false;
    display_record_entries(1);
    EXPECT_FALSE(editor_enter_line(3)); // the end line
    EXPECT_FALSE(file_editor.insert_delete_enabled);
    ASSERT_TRUE(editor_enter_line(1));
    EXPECT_EQ(file_editor.current_record, 2u);
    EXPECT_TRUE(file_editor.insert_delete_enabled);
    EXPECT_EQ(record_text(file_editor.current_str_ptr), "b");
    // The same text leaves the file unchanged.
    EXPECT_TRUE(editor_commit_line(1, "b"));
    EXPECT_FALSE(file_editor.file_changed_flag);
    EXPECT_TRUE(editor_commit_line(1, "bravo"));
    EXPECT_TRUE(file_editor.file_changed_flag);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "bravo", "c"}));
    // A committed text keeps at most 250 characters.
    EXPECT_TRUE(editor_commit_line(0, std::string(300, 'x')));
    EXPECT_EQ(store_texts().at(0), std::string(250, 'x'));
}

TEST_F(EditorTest, ChangesMadeWhileTheEditorFillsTheLinesDoNotCount)
{
    file_editor.initdialog_flag = true;
    editor_user_changed();
    EXPECT_FALSE(file_editor.file_changed_flag);
    file_editor.initdialog_flag = false;
    editor_user_changed();
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(EditorTest, InsertGoesBeforeTheFocusedRecordAndDeleteRemovesIt)
{
    load({"a", "b", "c"});
    EXPECT_FALSE(editor_insert()); // no line has the focus
    ASSERT_TRUE(editor_enter_line(1));
    ASSERT_TRUE(editor_insert());
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(file_editor.record_entry_total, 4u);
    // The buttons take the focus from the lines.
    EXPECT_FALSE(file_editor.insert_delete_enabled);
    EXPECT_FALSE(editor_delete());
    ASSERT_TRUE(editor_enter_line(3));
    ASSERT_TRUE(editor_delete());
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(file_editor.repeat_enabled);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(editor_enter_line(0));
        ASSERT_TRUE(editor_delete());
    }
    EXPECT_EQ(file_editor.record_entry_total, 0u);
    EXPECT_FALSE(file_editor.repeat_enabled);
}

TEST_F(EditorTest, DeletingTheOnlyRecordOnTheLastPageShowsTheLastRecord)
{
    load_numbered(14);
    display_record_entries(14);
    ASSERT_TRUE(editor_enter_line(0));
    ASSERT_TRUE(editor_delete());
    EXPECT_EQ(file_editor.record_index_base, 13u);
}

TEST_F(EditorTest, AddWithoutMemoryLeavesTheListAndSaysSo)
{
    // No chunk may be added: the one chunk fills up, then adding fails.
    record_store.allocations_left = 0;
    while (add_record_entry(""))
        ;
    const std::uint32_t full = record_entry_count();
    ASSERT_GT(full, 30000u);
    file_editor.record_entry_total = full;
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(editor_add());
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "System out of memory!");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Memory Allocation");
    EXPECT_EQ(file_editor.record_entry_total, full);
    EXPECT_EQ(record_entry_count(), full);
    // Insert likewise.
    ASSERT_TRUE(editor_enter_line(0));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(editor_insert());
    EXPECT_EQ(record_entry_count(), full);
    EXPECT_TRUE(test::store_is_sound());
}

// ------------------------------------------------------------ repeats

TEST_F(EditorTest, IntervalTexts)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {1, "every"},       {2, "every 2nd"},   {3, "every 3rd"},   {4, "every 4th"},
        {11, "every 11th"}, {21, "every 21th"}, {22, "every 22th"}, {23, "every 23th"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(repeat_interval_text(n), text) << n;
}

TEST_F(EditorTest, SpinArrowsWrap)
{
    struct Case {
        std::uint32_t value;
        bool up;
        std::uint32_t maximum, after;
    };
    for (const Case c :
         {Case{1, true, 65535, 2}, Case{65535, true, 65535, 1}, Case{1, false, 65535, 65535},
          Case{7, false, 65535, 6}, Case{0, true, 5, 1}, Case{0, false, 5, 5}, Case{9, false, 5, 5},
          Case{5, true, 5, 1}}) {
        EXPECT_EQ(repeat_spin_step(c.value, c.up, c.maximum), c.after)
            << c.value << (c.up ? " up" : " down");
    }
}

TEST_F(EditorTest, RepAddAppendsTheDataCountTimesUnderItsProgressWindow)
{
    load({"a"});
    file_editor.file_changed_flag = false;
    EXPECT_EQ(repeat_add("3", "q"), RepeatResult::done);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "q", "q", "q"}));
    EXPECT_EQ(file_editor.record_entry_total, 4u);
    EXPECT_TRUE(file_editor.file_changed_flag);
    ASSERT_FALSE(prompts_.progress().empty());
    EXPECT_EQ(prompts_.progress().front().caption, "Repeat Add Progress");
    EXPECT_EQ(prompts_.progress().front().label, "Progress");
    EXPECT_EQ(prompts_.progress().front().value, 3);
    EXPECT_FALSE(prompts_.progress_is_open());
    EXPECT_EQ(repeat_add("0", "q"), RepeatResult::done);
    EXPECT_EQ(file_editor.record_entry_total, 4u);
}

TEST_F(EditorTest, RepAddOf65536IsRefused)
{
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(repeat_add("65536", "q"), RepeatResult::refused);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Add 65536 fields greater than 65535.");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Repeating Add");
    EXPECT_EQ(record_entry_count(), 0u);
    EXPECT_FALSE(file_editor.data_exists);
}

TEST_F(EditorTest, RepAddOutOfMemoryPartWayKeepsWhatWasAddedAndCountsIt)
{
    record_store.allocations_left = 2; // one more chunk: its descriptor and block
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(repeat_add("60000", "abc"), RepeatResult::done);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "System out of memory!");
    const std::uint32_t added = record_entry_count();
    EXPECT_GT(added, 0u);
    EXPECT_LT(added, 60000u);
    EXPECT_EQ(file_editor.record_entry_total, added);
    EXPECT_EQ(store_texts().size(), added);
    EXPECT_TRUE(test::store_is_sound());
    EXPECT_FALSE(prompts_.progress_is_open());
}

TEST_F(EditorTest, RepInsertEvery2ndFromLine1)
{
    load({"a", "b", "c", "d", "e"});
    EXPECT_EQ(repeat_insert(1, "1", "x"), RepeatResult::done);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"x", "a", "b", "x", "c", "d", "x", "e"}));
    EXPECT_EQ(file_editor.record_entry_total, 8u);
    ASSERT_FALSE(prompts_.progress().empty());
    EXPECT_EQ(prompts_.progress().front().caption, "Repeat Insert Progress");
}

TEST_F(EditorTest, RepInsertEveryFromALaterLine)
{
    load({"a", "b", "c"});
    EXPECT_EQ(repeat_insert(0, "2", "x"), RepeatResult::done);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "x", "b", "x", "c"}));
}

TEST_F(EditorTest, RepInsertAndDeleteRefuseALineOutOfRange)
{
    load({"a", "b", "c", "d", "e"});
    for (const char* line : {"0", "6", ""}) {
        prompts_.answer(Answer::Ok);
        EXPECT_EQ(repeat_insert(0, line, "x"), RepeatResult::refused) << line;
        prompts_.answer(Answer::Ok);
        EXPECT_EQ(repeat_delete(0, line), RepeatResult::refused) << line;
    }
    ASSERT_EQ(prompts_.boxes().size(), 6u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Starting with line# 0 out of range.");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Repeating Delete");
    EXPECT_EQ(prompts_.boxes()[2].text, "Starting with line# 6 out of range.");
    EXPECT_EQ(store_texts().size(), 5u);
}

TEST_F(EditorTest, RepDeleteEvery3rdFromLine2)
{
    load({"a", "b", "c", "d", "e", "f", "g"});
    file_editor.record_index_base = 3;
    EXPECT_EQ(repeat_delete(2, "2"), RepeatResult::done);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "c", "d", "f", "g"}));
    EXPECT_EQ(file_editor.record_entry_total, 5u);
    EXPECT_EQ(file_editor.record_index_base, 1u);
    ASSERT_FALSE(prompts_.progress().empty());
    EXPECT_EQ(prompts_.progress().front().caption, "Repeat Delete Progress");
}

TEST_F(EditorTest, RepDeleteEvery3rdTakesAnEighthRecordToo)
{
    load({"a", "b", "c", "d", "e", "f", "g", "h"});
    EXPECT_EQ(repeat_delete(2, "2"), RepeatResult::done);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "c", "d", "f", "g"}));
}

TEST_F(EditorTest, RepDeleteEveryFromLine3DeletesTheRest)
{
    load({"a", "b", "c", "d", "e", "f", "g"});
    EXPECT_EQ(repeat_delete(0, "3"), RepeatResult::done);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(file_editor.repeat_enabled);
    EXPECT_EQ(repeat_delete(0, "1"), RepeatResult::done);
    EXPECT_EQ(file_editor.record_entry_total, 0u);
    EXPECT_FALSE(file_editor.repeat_enabled);
}

TEST_F(EditorTest, RepeatsAcrossChunkBoundariesKeepTheStoreSound)
{
    load_numbered(20000);
    EXPECT_EQ(repeat_insert(1, "1", std::string(40, 'x')), RepeatResult::done);
    EXPECT_EQ(file_editor.record_entry_total, 30000u);
    EXPECT_TRUE(test::store_is_sound());
    EXPECT_EQ(repeat_delete(2, "1"), RepeatResult::done);
    EXPECT_EQ(file_editor.record_entry_total, 20000u);
    EXPECT_TRUE(test::store_is_sound());
    const std::vector<std::string> texts = store_texts();
    // Every 2nd insert gives x r1 r2 x r3 r4 ...; every 3rd from 1 takes the x's.
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(texts[i], "r" + std::to_string(i + 1));
}

} // namespace
} // namespace kovra

#include "records/file_editor_repeat.h"

#include "records/file_editor.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <limits>

namespace kovra {

namespace {

void refuse(const std::string& text, const char* caption)
{
    prompts().message_box(text, caption, Icon::Exclamation, Buttons::Ok);
}

// The starting line's number, or 0 after its refusal.
std::uint32_t starting_line(std::string_view start_text)
{
    const std::uint32_t start = repeat_box_value(start_text);
    if (start < 1 || start > file_editor.record_entry_total) {
        refuse("Starting with line# " + std::to_string(start) + " out of range.",
               "Repeating Delete");
        return 0;
    }
    return start;
}

std::uint32_t interval_of(int interval_index)
{
    return interval_index < 0 ? 1 : static_cast<std::uint32_t>(interval_index) + 1;
}

// After an operation that ended with OK: the flags, the total as the store
// counts it, the repeat buttons.
void after_repeat()
{
    file_editor.data_exists = true;
    editor_records_changed();
}

} // namespace

std::string repeat_interval_text(std::uint32_t n)
{
    if (n <= 1)
        return "every";
    if (n == 2)
        return "every 2nd";
    if (n == 3)
        return "every 3rd";
    return "every " + std::to_string(n) + "th";
}

std::uint32_t repeat_spin_step(std::uint32_t value, bool up, std::uint32_t maximum)
{
    if (maximum == 0)
        return 1;
    if (up)
        return value >= maximum ? 1 : value + 1;
    if (value <= 1 || value > maximum)
        return maximum;
    return value - 1;
}

std::uint32_t repeat_box_value(std::string_view digits)
{
    std::uint64_t v = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > std::numeric_limits<std::uint32_t>::max())
            return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(v);
}

RepeatResult repeat_add(std::string_view count_text, std::string_view data)
{
    const std::uint32_t count = repeat_box_value(count_text);
    if (count > repeat_add_limit) {
        refuse("Add " + std::to_string(count) + " fields greater than 65535.", "Repeating Add");
        return RepeatResult::refused;
    }
    data = data.substr(0, repeat_data_length);
    editor_leave_lines();
    {
        EditorWaitCursor wait;
        ProgressScope progress(repeat_add_progress.caption, repeat_add_progress.label, count);
        ProgressPacer pacer(progress, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!add_record_entry(data)) {
                report_out_of_memory();
                break;
            }
            pacer.update(i + 1);
        }
        pacer.finish(count);
    }
    after_repeat();
    return RepeatResult::done;
}

RepeatResult repeat_insert(int interval_index, std::string_view start_text, std::string_view data)
{
    const std::uint32_t start = starting_line(start_text);
    if (start == 0)
        return RepeatResult::refused;
    const std::uint32_t n = interval_of(interval_index);
    data = data.substr(0, repeat_data_length);
    editor_leave_lines();
    {
        EditorWaitCursor wait;
        const std::uint32_t span = file_editor.record_entry_total - start + 1;
        ProgressScope progress(repeat_insert_progress.caption, repeat_insert_progress.label, span);
        ProgressPacer pacer(progress, span);
        std::uint32_t passed = 0; // records of the old numbering walked over
        RECORD_POS p = goto_record(start);
        while (!is_end_position(p)) {
            RECORD_POS inserted = insert_record_entry(p, data);
            if (!inserted) {
                report_out_of_memory();
                break;
            }
            p = goto_next_record(inserted);
            for (std::uint32_t i = 0; i < n && !is_end_position(p); ++i) {
                p = goto_next_record(p);
                ++passed;
            }
            pacer.update(passed);
        }
        pacer.finish(span);
    }
    after_repeat();
    return RepeatResult::done;
}

RepeatResult repeat_delete(int interval_index, std::string_view start_text)
{
    const std::uint32_t start = starting_line(start_text);
    if (start == 0)
        return RepeatResult::refused;
    const std::uint32_t n = interval_of(interval_index);
    editor_leave_lines();
    {
        EditorWaitCursor wait;
        const std::uint32_t span = file_editor.record_entry_total - start + 1;
        ProgressScope progress(repeat_delete_progress.caption, repeat_delete_progress.label, span);
        ProgressPacer pacer(progress, span);
        std::uint32_t passed = 0;
        RECORD_POS p = goto_record(start);
        while (!is_end_position(p)) {
            p = delete_record_entry(p);
            ++passed;
            for (std::uint32_t i = 1; i < n && !is_end_position(p); ++i) {
                p = goto_next_record(p);
                ++passed;
            }
            pacer.update(passed);
        }
        pacer.finish(span);
    }
    after_repeat();
    file_editor.record_index_base = 1;
    return RepeatResult::done;
}

} // namespace kovra

#pragma once
// The file editor's repeat operations: "Rep. Add" appends one text many
// times, "Rep. Insert" puts it before every n-th record from a starting
// line, "Rep. Delete" removes every n-th record from a starting line. The
// dialogs hand over what the user typed; the checks, messages and progress
// windows are here.
//
// Usage:
//   if (repeat_add("3", "q") == RepeatResult::done) redraw the page;
//   repeat_insert(1, "1", "x");   // every 2nd from line 1
//   repeat_delete(2, "2");        // every 3rd from line 2

#include <cstdint>
#include <string>
#include <string_view>

namespace kovra {

// The most records one "Rep. Add" appends.
constexpr std::uint32_t repeat_add_limit = 65535;
// The count box's digits, and the default data's length.
constexpr int repeat_count_digits = 5;
constexpr std::size_t repeat_data_length = 249;

enum class RepeatResult {
    refused, // the message was shown; the dialog stays open
    done,    // the operation ran (perhaps stopped by running out of memory)
};

// The choice list's entry for interval n (from 1): "every", "every 2nd",
// "every 3rd", "every %dth".
std::string repeat_interval_text(std::uint32_t n);

// A spin arrow's step of a number box holding value, wrapping within 1 to
// maximum: up from maximum (or beyond) to 1, down from 1 (or 0) to maximum.
std::uint32_t repeat_spin_step(std::uint32_t value, bool up, std::uint32_t maximum);

// The number a digit box holds (0 when empty; a value too large for the
// box's type stays large enough to be refused).
std::uint32_t repeat_box_value(std::string_view digits);

// "Rep. Add": count_text from the count box. Above 65535: "Add <value>
// fields greater than 65535." (caption "Repeating Add"), refused. Otherwise
// data (cut to 249 characters) is appended count times under "Repeat Add
// Progress". When memory runs out part-way the records appended so far stay
// (the total counts them) and "System out of memory!" is shown.
RepeatResult repeat_add(std::string_view count_text, std::string_view data);

// "Rep. Insert": interval_index is the chosen list entry (0 for "every"),
// start_text the starting line. Outside 1 to the total: "Starting with line#
// <value> out of range." (caption "Repeating Delete"), refused. Otherwise data
// goes before the starting record and before every n-th record after it in
// the numbering before the operation, under "Repeat Insert Progress".
RepeatResult repeat_insert(int interval_index, std::string_view start_text, std::string_view data);

// "Rep. Delete": as "Rep. Insert", deleting the starting record and every
// n-th record after it, under "Repeat Delete Progress". Afterwards the page
// starts at record 1.
RepeatResult repeat_delete(int interval_index, std::string_view start_text);

} // namespace kovra

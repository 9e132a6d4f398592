#pragma once
// The monitor's line list: what write_string appends, in lines of at most
// 40 characters, with the line shown at the bottom of the view (the
// current line) and the scroll rules of the view as plain functions.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

constexpr std::size_t mon_line_width = 40; // characters a line holds
constexpr std::size_t mon_view_lines = 16; // lines the view shows

// Told of every change, so that a view draws only what changed. Lines are
// numbered from 1.
class LineListener {
public:
    virtual ~LineListener() = default;
    // A new, empty line began: line `index` is now the current and the last
    // one, and the line before it (if any) is finished.
    virtual void line_begun(std::size_t index) = 0;
    // text was appended to line `index`, starting at `column` (0-based).
    virtual void text_appended(std::size_t index, std::size_t column, std::string_view text) = 0;
    // Every line was discarded.
    virtual void lines_cleared() {}
};

class MonitorLines {
public:
    // Appends a text as the monitor does: a text that does not fit on the
    // current line begins a new one; with translate_cr a text holding "CR"
    // ({CR}, {Ctrl CR}, ...) then ends its line, also one it began.
    void write_string(std::string_view text, bool translate_cr);
    // Appends a whole line read from a capture file as the new last line.
    void append_line(std::string line);
    // Replaces every line (a load that succeeded); the view goes to the end.
    void assign(std::vector<std::string> lines);
    // Discards every line; the list is empty.
    void clear();

    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; } // mon_string_count
    // mon_string_count's 1-based current line, 0 for an empty list.
    std::size_t current_index() const { return current_; }
    void set_current_index(std::size_t index); // kept within 1..count
    // Line `index` (1-based); empty for one forgotten or out of range.
    const std::string& line(std::size_t index) const;
    const std::string& last_line() const { return line(count_); }
    // Every line kept, from the first kept one.
    std::vector<std::string> lines() const;

    // Lets go of the text of the lines before `index` (a long capture in
    // kovra-tool, which has printed them); numbering and count stay.
    void forget_before(std::size_t index);
    std::size_t first_kept() const { return first_kept_; }

    // Not owned; nullptr for none.
    void set_listener(LineListener* listener) { listener_ = listener; }

private:
    void begin_line();
    void append_text(std::string_view text);

    std::deque<std::string> kept_; // lines first_kept_ .. count_
    std::size_t first_kept_ = 1;
    std::size_t count_ = 0;
    std::size_t current_ = 0;
    LineListener* listener_ = nullptr;
};

// write_string with the monitor's translate_cr setting.
void write_string(MonitorLines& lines, std::string_view text);

// The view's scroll rules; index is the current line, count the line count.
// Each returns the new current line.
std::size_t scroll_line_up(std::size_t index, std::size_t count);   // not below 16
std::size_t scroll_line_down(std::size_t index, std::size_t count); // not past the last
std::size_t scroll_page_up(std::size_t index, std::size_t count);   // up to 15, not below 16
std::size_t scroll_page_down(std::size_t index, std::size_t count); // up to 15, not past the last
std::size_t scroll_to_thumb(std::size_t thumb, std::size_t count);  // thumb + 15, at most count
// The thumb for a current line: index - 15, or 1 with at most 16 lines.
std::size_t scroll_thumb(std::size_t index, std::size_t count);

// The scroll bar after a capture or a load.
struct ScrollBarSetup {
    std::size_t minimum = 1;
    std::size_t maximum = 1;
    std::size_t page = 1;
    std::size_t thumb = 1;
    bool operator==(const ScrollBarSetup&) const = default;
};
ScrollBarSetup scroll_bar_setup(std::size_t index, std::size_t count);

// The lines a paint draws from the top of the view, first to last
// (1-based, inclusive); {0, 0} for an empty list.
struct PaintedLines {
    std::size_t first = 0;
    std::size_t last = 0;
    bool operator==(const PaintedLines&) const = default;
};
PaintedLines painted_lines(std::size_t index, std::size_t count);

} // namespace kovra

#include "monitor/monitor_lines.h"

#include "monitor/monitor_settings.h"

#include <algorithm>

namespace kovra {

void MonitorLines::begin_line()
{
    kept_.emplace_back();
    // A line takes at most 40 characters: room for them once, not growing.
    kept_.back().reserve(mon_line_width);
    ++count_;
    current_ = count_;
    if (listener_)
        listener_->line_begun(count_);
}

void MonitorLines::append_text(std::string_view text)
{
    std::string& last = kept_.back();
    const std::size_t column = last.size();
    last.append(text);
    if (listener_)
        listener_->text_appended(count_, column, text);
}

void MonitorLines::write_string(std::string_view text, bool translate_cr)
{
    if (count_ == 0)
        begin_line();
    // Text always goes to the end of the list, which a capture shows.
    current_ = count_;
    // A line already empty is not left behind empty; no key text is longer
    // than a line, so this only matters for a caller's longer text.
    if (kept_.back().size() + text.size() > mon_line_width && !kept_.back().empty())
        begin_line();
    append_text(text);
    // A {CR} ends its line also when it had to begin that line: otherwise
    // the text after it would run on where the terminal began a new line.
    if (translate_cr && text.find("CR") != std::string_view::npos)
        begin_line();
}

void MonitorLines::append_line(std::string line)
{
    kept_.push_back(std::move(line));
    ++count_;
    current_ = count_;
    if (listener_) {
        listener_->line_begun(count_);
        if (!kept_.back().empty())
            listener_->text_appended(count_, 0, kept_.back());
    }
}

void MonitorLines::assign(std::vector<std::string> lines)
{
    clear();
    for (std::string& l : lines)
        append_line(std::move(l));
}

void MonitorLines::clear()
{
    kept_.clear();
    first_kept_ = 1;
    count_ = 0;
    current_ = 0;
    if (listener_)
        listener_->lines_cleared();
}

void MonitorLines::set_current_index(std::size_t index)
{
    current_ = count_ == 0 ? 0 : std::clamp<std::size_t>(index, 1, count_);
}

const std::string& MonitorLines::line(std::size_t index) const
{
    static const std::string none;
    if (index < first_kept_ || index > count_)
        return none;
    return kept_[index - first_kept_];
}

std::vector<std::string> MonitorLines::lines() const
{
    return {kept_.begin(), kept_.end()};
}

void MonitorLines::forget_before(std::size_t index)
{
    // The last line is always kept: write_string goes on with it.
    index = std::min(index, count_);
    while (first_kept_ < index && kept_.size() > 1) {
        kept_.pop_front();
        ++first_kept_;
    }
}

void write_string(MonitorLines& lines, std::string_view text)
{
    lines.write_string(text, monitor.translate_cr == 1);
}

namespace {

// The lines above the current one in a full view.
constexpr std::size_t above = mon_view_lines - 1;

} // namespace

std::size_t scroll_line_up(std::size_t index, std::size_t)
{
    return index > mon_view_lines ? index - 1 : index;
}

std::size_t scroll_line_down(std::size_t index, std::size_t count)
{
    return index < count ? index + 1 : index;
}

std::size_t scroll_page_up(std::size_t index, std::size_t)
{
    return index > mon_view_lines ? std::max(index - above, mon_view_lines) : index;
}

std::size_t scroll_page_down(std::size_t index, std::size_t count)
{
    return index < count ? std::min(index + above, count) : index;
}

std::size_t scroll_to_thumb(std::size_t thumb, std::size_t count)
{
    return std::min(thumb + above, count);
}

std::size_t scroll_thumb(std::size_t index, std::size_t count)
{
    return count <= mon_view_lines || index <= above ? 1 : index - above;
}

ScrollBarSetup scroll_bar_setup(std::size_t index, std::size_t count)
{
    if (count <= mon_view_lines)
        return {};
    return {1, count, mon_view_lines, scroll_thumb(index, count)};
}

PaintedLines painted_lines(std::size_t index, std::size_t count)
{
    if (count == 0)
        return {};
    const std::size_t first = count > mon_view_lines && index > above ? index - above : 1;
    return {first, std::min(first + above, count)};
}

} // namespace kovra

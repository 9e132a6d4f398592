#pragma once
// The messages that the readers, writers and importers of lookup and data
// files share, and the pace at which they move the progress bar.

#include "platform/prompts.h"

#include <cstdint>

namespace kovra {

// The captions and labels of the progress window, one pair per operation.
struct PROGRESS_TEXTS {
    const char* caption;
    const char* label;
};
constexpr PROGRESS_TEXTS import_progress{"Open File Progress", "Progress"};           // dBase, text
constexpr PROGRESS_TEXTS translation_progress{"Translation Progress", "Translation"}; // .LKK, ASCII
constexpr PROGRESS_TEXTS checksum_progress{"Open File Checksum", "Verifying Checksum"};
constexpr PROGRESS_TEXTS repeat_add_progress{"Repeat Add Progress", "Progress"};
constexpr PROGRESS_TEXTS repeat_insert_progress{"Repeat Insert Progress", "Progress"};
constexpr PROGRESS_TEXTS repeat_delete_progress{"Repeat Delete Progress", "Progress"};

// "System out of memory!" with the caption "Memory Allocation".
void report_out_of_memory();
// An exclamation box with an OK button.
void warn_user(const char* text, const char* caption);

// Moves a progress window along with a position that grows in small steps,
// redrawing it only when the position has advanced by a visible amount, so
// that a million lines do not cost a million redraws.
class ProgressPacer {
public:
    ProgressPacer(ProgressScope& progress, std::uint64_t total)
        : progress_(progress), step_(total / 512 > 4096 ? total / 512 : 4096)
    {
    }
    void update(std::uint64_t position)
    {
        if (position >= next_) {
            progress_.update(static_cast<long>(position));
            next_ = position + step_;
        }
    }
    void finish(std::uint64_t position) { progress_.update(static_cast<long>(position)); }

private:
    ProgressScope& progress_;
    std::uint64_t step_;
    std::uint64_t next_ = 0;
};

} // namespace kovra

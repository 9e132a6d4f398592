#pragma once
// What an import gives, all of it, for comparing the import in parts with
// the record by record one: the result, the records, the chunks they fill
// and every box and progress step shown, in order.

#include "records/edit_file.h"
#include "records_test_support.h"

#include <string>
#include <utility>
#include <vector>

namespace kovra::test {

// Answers every box with OK and keeps everything shown, in order.
class RecordingPrompts : public Prompts {
public:
    RecordingPrompts() : previous_(&kovra::prompts()) { set_prompts(this); }
    ~RecordingPrompts() override { set_prompts(previous_); }
    Answer message_box(const std::string& text, const std::string& caption, Icon, Buttons) override
    {
        shown.push_back("box " + caption + ": " + text);
        return Answer::Ok;
    }
    void beep() override { shown.push_back("beep"); }
    void progress_open(const std::string& caption, const std::string& label, long total) override
    {
        shown.push_back("open " + caption + "/" + label + " " + std::to_string(total));
    }
    void progress_update(long position) override
    {
        shown.push_back("update " + std::to_string(position));
    }
    void progress_close() override { shown.push_back("close"); }
    std::vector<std::string> shown;

private:
    Prompts* previous_;
};

struct ImportOutcome {
    int result = 0;
    std::vector<std::string> texts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks; // mark offset, records
    std::vector<std::string> blocks; // each chunk's whole block, past its mark too
    std::vector<std::string> shown;
    bool operator==(const ImportOutcome&) const = default;
};

// Imports path into an emptied store with parts of part_size bytes (0:
// record by record) and allocations chunk allocations allowed (-1: any).
inline ImportOutcome import_outcome(const std::string& path, std::uint64_t part_size,
                                    long allocations, const IMPORT_OPTIONS& options)
{
    free_memchunks();
    record_import.import_part_size = part_size;
    record_store.allocations_left = allocations;
    ImportOutcome o;
    {
        RecordingPrompts prompts;
        o.result = read_edit_file(path, data_file_type, preset_translate_choice(options));
        o.shown = prompts.shown;
    }
    record_store.allocations_left = -1;
    EXPECT_TRUE(store_is_sound());
    o.texts = store_texts();
    for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle) {
        o.chunks.emplace_back(c->mark_offset, c->record_count);
        o.blocks.emplace_back(reinterpret_cast<const char*>(c->mem_chunk_handle), memchunk_size);
    }
    return o;
}

} // namespace kovra::test

#pragma once
// Helpers of the record tests: the store's contents and its structural
// rules checked from outside, and a fixture that starts from fresh state.

#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::test {

// Every record, walked from the first.
inline std::vector<std::string> store_texts()
{
    std::vector<std::string> out;
    for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
        out.push_back(record_text(p));
    return out;
}

inline int chunk_count()
{
    int n = 0;
    for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
        ++n;
    return n;
}

// The marks, links, emptiness rule and the kept counts and mark offsets.
inline ::testing::AssertionResult store_is_sound()
{
    const RECORD_STORE_STATE& s = record_store;
    if (!s.first_memchunk_handle)
        return ::testing::AssertionFailure() << "store absent";
    if (s.first_memchunk_handle->phandle)
        return ::testing::AssertionFailure() << "first chunk has a predecessor";
    std::uint32_t total = 0;
    int index = 0;
    const MEMCHUNK* prev = nullptr;
    bool current_found = false;
    for (const MEMCHUNK* c = s.first_memchunk_handle; c; prev = c, c = c->nhandle, ++index) {
        current_found = current_found || c == s.current_memchunk_handle;
        if (c->phandle != prev)
            return ::testing::AssertionFailure() << "chunk " << index << ": wrong phandle";
        const std::uint8_t* b = c->mem_chunk_handle;
        std::size_t at = 0;
        std::uint32_t records = 0;
        while (b[at] != end_of_chunk_mark && b[at] != end_of_list_mark) {
            while (b[at] != 0)
                ++at;
            ++at;
            ++records;
            if (at > memchunk_mark_limit)
                return ::testing::AssertionFailure() << "chunk " << index << ": no mark in range";
        }
        if (at != c->mark_offset)
            return ::testing::AssertionFailure()
                   << "chunk " << index << ": mark at " << at << ", kept " << c->mark_offset;
        if (records != c->record_count)
            return ::testing::AssertionFailure()
                   << "chunk " << index << ": " << records << " records, kept " << c->record_count;
        const bool last = c->nhandle == nullptr;
        if (last != (b[at] == end_of_list_mark))
            return ::testing::AssertionFailure() << "chunk " << index << ": wrong mark";
        if (!last && records == 0)
            return ::testing::AssertionFailure() << "chunk " << index << ": empty, not last";
        if (last && c != s.last_memchunk_handle)
            return ::testing::AssertionFailure() << "last chunk not recorded";
        total += records;
    }
    if (!current_found)
        return ::testing::AssertionFailure() << "current chunk not in the chain";
    if (total != s.record_total)
        return ::testing::AssertionFailure() << total << " records, kept " << s.record_total;
    return ::testing::AssertionSuccess();
}

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_record_store_state();
        reset_record_file_state();
        reset_record_import_state();
        saved_hooks_ = record_file_hooks;
        ASSERT_NE(initialize_memory(), nullptr);
    }
    void TearDown() override
    {
        record_file_hooks = saved_hooks_;
        reset_record_store_state();
    }
    void fill(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            ASSERT_TRUE(add_record_entry(t));
    }

private:
    RECORD_FILE_HOOKS saved_hooks_;
};

} // namespace kovra::test

#pragma once
// What every records fuzz target checks after a read: the store walks to
// exactly the number of records it keeps, each within the record capacity.

#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::fuzz {

inline void start_records()
{
    reset_record_store_state();
    reset_record_file_state();
    reset_record_import_state();
    if (!initialize_memory())
        __builtin_trap();
}

inline std::uint32_t walk_store()
{
    std::uint32_t n = 0;
    for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p)) {
        if (record_text(p).size() > record_text_capacity)
            __builtin_trap();
        ++n;
    }
    if (n != record_entry_count())
        __builtin_trap();
    if (record_file.sys_file_name.size() > record_file_name_length ||
        record_file.data_program_name.size() > record_file_name_length)
        __builtin_trap();
    return n;
}

// Every record's text, in order.
inline std::vector<std::string> store_texts()
{
    std::vector<std::string> texts;
    for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
        texts.push_back(record_text(p));
    return texts;
}

} // namespace kovra::fuzz

#pragma once
// What every records fuzz target checks after a read: the store walks to
// exactly the number of records it keeps, each within the record capacity.

#include "common/crc16.h"
#include "records/lookup_sys_file.h"
#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// A sink that keeps in memory the bytes a lookup system file would hold
// after its header, made as LookupSysFileSink makes them, and checks each
// part's sum.
class SavedBytesSink final : public ImportSink {
public:
    bool add(std::string_view text) override
    {
        PartRecords one;
        put_saved_record(one, text);
        prepare(one);
        take(one);
        return true;
    }
    void reserve(PartRecords&, std::size_t) const override {}
    void put(PartRecords& part, std::string_view text) const override
    {
        put_saved_record(part, text);
    }
    void prepare(PartRecords& part) const override
    {
        part.saved_crc = crc_16_run(0, part.saved.data(), part.saved_size);
    }
    std::size_t take(PartRecords& part) override
    {
        if (crc_16_run(0, part.saved.data(), part.saved_size) != part.saved_crc)
            __builtin_trap();
        bytes.insert(bytes.end(), part.saved.begin(),
                     part.saved.begin() + static_cast<std::ptrdiff_t>(part.saved_size));
        count += part.count;
        return part.count;
    }
    std::vector<std::uint8_t> bytes;
    std::size_t count = 0;
};

// What SavedBytesSink must hold for these records.
inline std::vector<std::uint8_t> saved_bytes_of(const std::vector<std::string>& texts)
{
    std::vector<std::uint8_t> out;
    for (const std::string& whole : texts) {
        const std::string text = whole.substr(0, saved_record_max_length);
        out.push_back(lookup_record_lead);
        out.push_back(lookup_record_checksum(text));
        out.push_back(static_cast<std::uint8_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

// Imports again, in parts of part_size, straight into a lookup file's form
// (import opens the input and reads it, -2 when it cannot): the same result,
// the bytes saving the records whole holds would give, and the store left
// alone; traps otherwise.
template <class Import>
void check_import_through_sink(std::uint64_t part_size, int result,
                               const std::vector<std::string>& whole, Import import)
{
    start_records();
    record_import.import_part_size = part_size;
    SavedBytesSink sink;
    record_import.sink = &sink;
    const int through_sink = import();
    record_import.sink = nullptr;
    if (through_sink != result || record_entry_count() != 0 ||
        sink.bytes != saved_bytes_of(whole) || sink.count != whole.size())
        __builtin_trap();
}

} // namespace kovra::fuzz

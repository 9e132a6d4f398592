#pragma once
// The Luvan lookup file (.LKP), converted into records of the record list.
//
// Body after the frame (kind 'R'), every item a compressed field: the lookup
// name (at most 8 characters), a marker field (status 0xFD or 0xFE), then one
// field per record up to an end marker (status 0xFF) or the end of the file.
//
// The conversion does not know the record store: it hands each record to the
// sink, so the lookup reader wires it to add_record_entry:
//   LUVAN_LOOKUP_SINK sink;
//   sink.set_sys_file_name = [](const std::string& name) { <sys_file_name = name> };
//   sink.add_record_entry = [](std::string_view r) { return <add_record_entry(r)>; };
//   int count = read_luvan_lookup_sys_file(bytes, sink);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kovra {

// Longest lookup name, and longest record a lookup list holds; a longer
// record is cut.
constexpr std::size_t luvan_lookup_name_max_length = 8;
constexpr std::size_t luvan_lookup_record_max_length = 250;

struct LUVAN_LOOKUP_SINK {
    // Receives the lookup's name before the first record.
    std::function<void(const std::string& name)> set_sys_file_name;
    // Appends one record (never holding a zero byte) to the record list;
    // false when the store is out of memory. Without it the records are
    // only counted (what kovra-tool info needs).
    std::function<bool(std::string_view record)> add_record_entry;
};

// Converts the lookup file's bytes. The number of records appended (an empty
// record counts too); 0 when the file is not a usable Luvan lookup file: the
// frame's length is wrong, the kind is not 'R', the name is longer than 8
// characters or the marker field is missing, and then nothing reached the
// sink. -1 after "System out of memory!" (caption "Memory Allocation") when
// the sink refused a record; the records before it stay. A record cut short
// by the end of the file is not appended, and reading stops there.
int read_luvan_lookup_sys_file(std::span<const std::uint8_t> file, const LUVAN_LOOKUP_SINK& sink);

// The same from the file at path; 0, without a message, when it cannot be
// read (the lookup reader has opened it already and reports its own).
int read_luvan_lookup_file(const std::string& path, const LUVAN_LOOKUP_SINK& sink);

} // namespace kovra

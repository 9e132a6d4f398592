#include "convert/luvan_lookup.h"

#include "convert/compressed_field.h"
#include "convert/luvan_frame.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

namespace kovra {

int read_luvan_lookup_sys_file(std::span<const std::uint8_t> bytes, const LUVAN_LOOKUP_SINK& sink)
{
    LUVAN_FILE file{bytes};
    if (read_luvan_frame(file) != luvan_lookup_kind)
        return 0;

    // The name is decoded whole, so a name longer than the list can hold is
    // recognised as such and not cut into a different one.
    std::string name;
    if (!read_luvan_value(file, name, compressed_text_max_length))
        return 0;
    const std::size_t zero = name.find('\0');
    if (zero != std::string::npos)
        name.resize(zero);
    if (name.size() > luvan_lookup_name_max_length)
        return 0;

    COMPRESSED_FIELD field;
    if (read_compressed_field(file, field) < 0 ||
        (field.bytes[0] != 0xFD && field.bytes[0] != 0xFE))
        return 0;
    if (sink.set_sys_file_name)
        sink.set_sys_file_name(name);

    int count = 0;
    std::string record;
    for (;;) {
        if (read_compressed_field(file, field) < 0 || field.bytes[0] == 0xFF ||
            !field_is_complete(field))
            break;
        decompress_string(&record, field, luvan_lookup_record_max_length);
        // A record is a terminated text: a zero byte ends it.
        const std::size_t end = record.find('\0');
        if (end != std::string::npos)
            record.resize(end);
        if (sink.add_record_entry && !sink.add_record_entry(record)) {
            prompts().message_box("System out of memory!", "Memory Allocation", Icon::Exclamation,
                                  Buttons::Ok);
            return -1;
        }
        ++count;
    }
    return count;
}

int read_luvan_lookup_file(const std::string& path, const LUVAN_LOOKUP_SINK& sink)
{
    const auto bytes = read_whole_file(path);
    return bytes ? read_luvan_lookup_sys_file(*bytes, sink) : 0;
}

} // namespace kovra

#include "records/lookup_sys_file.h"

#include "common/byte_order.h"
#include "common/checksum.h"
#include "platform/temp_file.h"
#include "records/record_file_state.h"
#include "records/record_lines.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>

namespace kovra {

std::uint8_t lookup_record_checksum(std::string_view text)
{
    auto sum = static_cast<std::uint8_t>(255 + text.size());
    byte_checksum(text, sum);
    return sum;
}

int read_lookup_sys_file(const std::vector<std::uint8_t>& file)
{
    const std::size_t F = file.size();
    const std::uint32_t stated = F >= 4 ? read_be32(file.data()) : 0;
    std::optional<ProgressScope> progress;
    progress.emplace(translation_progress.caption, translation_progress.label,
                     static_cast<long>(stated));
    ProgressPacer pacer(*progress, stated);
    if (F < lookup_header_size || file[4] != lookup_kind_letter)
        return 0;
    const char* name = reinterpret_cast<const char*>(file.data() + 5);
    record_file.sys_file_name = std::string(name, strnlen(name, record_file_name_length));
    const std::uint32_t count = read_be32(file.data() + 16);

    std::size_t pos = lookup_header_size;
    std::uint32_t read = 0;
    while (read < count) {
        if (F - pos < 3 || file[pos] != lookup_record_lead)
            break;
        const std::size_t n = file[pos + 2];
        if (F - pos - 3 < n)
            break;
        const std::string_view text(reinterpret_cast<const char*>(file.data() + pos + 3), n);
        if (!add_record_entry(text)) {
            report_out_of_memory();
            return -1;
        }
        pos += 3 + n;
        ++read;
        pacer.update(pos);
    }
    if (read < count || count > static_cast<std::uint32_t>(INT_MAX))
        return 0;
    pacer.finish(pos);
    // The check shows its own progress window.
    progress.reset();
    if (!isvalid_checksum(file, checksum_header_slot)) {
        warn_user("Invalid Checksum in Lookup File!", "Invalid Checksum");
        return -1;
    }
    return static_cast<int>(count);
}

std::uint32_t lookup_records_too_long()
{
    std::uint32_t n = 0;
    for_each_record_text(
        [&](std::string_view text) { n += text.size() > saved_record_max_length; });
    return n;
}

bool build_lookup_sys_image(std::vector<std::uint8_t>& image, std::uint32_t* cut)
{
    std::uint32_t count = 0;
    std::uint32_t cut_records = 0;
    try {
        // Each record takes at most its stored bytes and two more.
        std::size_t room = lookup_header_size;
        for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
            room += c->mark_offset + 2 * std::size_t{c->record_count};
        image.clear();
        image.resize(room);
    } catch (const std::bad_alloc&) {
        image.clear();
        image.shrink_to_fit();
        return false;
    }
    std::uint8_t* const base = image.data();
    std::uint8_t* out = base + lookup_header_size;
    for_each_record_text([&](std::string_view text) {
        if (text.size() > saved_record_max_length) {
            text = text.substr(0, saved_record_max_length);
            ++cut_records;
        }
        out[0] = lookup_record_lead;
        out[1] = lookup_record_checksum(text);
        out[2] = static_cast<std::uint8_t>(text.size());
        if (!text.empty())
            std::memcpy(out + 3, text.data(), text.size());
        out += 3 + text.size();
        ++count;
    });
    const auto size = static_cast<std::uint32_t>(out - base);
    image.resize(size);
    const std::string name = cut_file_name(record_file.sys_file_name);
    for (int i = 0; i < 4; ++i) {
        image[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        image[16 + i] = static_cast<std::uint8_t>(count >> (24 - 8 * i));
    }
    image[4] = lookup_kind_letter;
    // The name zero-padded to 9 bytes, then the reserved field and the
    // checksum slot, all zero until the checksum is written.
    std::memset(base + 5, 0, 11);
    std::memcpy(base + 5, name.data(), name.size());
    image[20] = image[21] = 0;
    if (cut)
        *cut = cut_records;
    return append_checksum(image, checksum_header_slot);
}

int write_lookup_sys_file(const std::string& file_name)
{
    std::vector<std::uint8_t> image;
    if (!build_lookup_sys_image(image))
        return -1;
    return write_file_atomically(file_name, image) ? 1 : -1;
}

} // namespace kovra

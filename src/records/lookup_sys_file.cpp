#include "records/lookup_sys_file.h"

#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/crc16.h"
#include "common/parallel.h"
#include "platform/temp_file.h"
#include "records/record_file_state.h"
#include "records/record_lines.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <algorithm>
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

namespace {

// A run of chunks whose records one thread turns into the image's bytes.
struct ImagePart {
    std::size_t first = 0, last = 0; // chunks [first, last) of the chain
    std::size_t offset = 0;          // where its records start in the image
    std::size_t size = 0;            // the bytes they take there
    std::uint32_t count = 0;
    std::uint32_t cut = 0;
    std::uint16_t crc = 0; // of its bytes alone, folded from 0
};

std::string_view saved_text(std::string_view text)
{
    return text.substr(0, std::min(text.size(), saved_record_max_length));
}

// Sizes the part's records as saved.
void measure_part(const std::vector<const MEMCHUNK*>& chunks, ImagePart& part)
{
    std::string scratch;
    for (std::size_t i = part.first; i < part.last; ++i)
        for_each_record_text_in(chunks[i], scratch, [&](std::string_view text) {
            part.size += 3 + saved_text(text).size();
            part.cut += text.size() > saved_record_max_length;
            ++part.count;
        });
}

// Writes the part's records at base + part.offset and sums them, chunk by
// chunk while their bytes are still in the cache.
void build_part(const std::vector<const MEMCHUNK*>& chunks, ImagePart& part, std::uint8_t* base)
{
    std::string scratch;
    std::uint8_t* out = base + part.offset;
    std::uint16_t crc = 0;
    for (std::size_t i = part.first; i < part.last; ++i) {
        std::uint8_t* const from = out;
        for_each_record_text_in(chunks[i], scratch, [&](std::string_view text) {
            text = saved_text(text);
            out[0] = lookup_record_lead;
            out[1] = lookup_record_checksum(text);
            out[2] = static_cast<std::uint8_t>(text.size());
            if (!text.empty())
                std::memcpy(out + 3, text.data(), text.size());
            out += 3 + text.size();
        });
        crc = crc_16_run(crc, from, static_cast<std::size_t>(out - from));
    }
    part.crc = crc;
}

} // namespace

bool build_lookup_sys_image(std::vector<std::uint8_t>& image, std::uint32_t* cut)
{
    // A million records take tens of megabytes: the chain is cut into runs
    // of chunks that are sized, then written and summed, on several cores
    // at once; the runs' checksums join into the file's.
    std::vector<const MEMCHUNK*> chunks;
    std::vector<ImagePart> parts;
    try {
        for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
            chunks.push_back(c);
        parts.resize(parallel_parts(chunks.size(), 32));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].first = chunks.size() * i / parts.size();
        parts[i].last = chunks.size() * (i + 1) / parts.size();
    }
    run_in_parallel(parts.size(), [&](std::size_t i) { measure_part(chunks, parts[i]); });
    std::size_t size = lookup_header_size;
    std::uint64_t count = 0;
    std::uint32_t cut_records = 0;
    for (ImagePart& part : parts) {
        part.offset = size;
        size += part.size;
        count += part.count;
        cut_records += part.cut;
    }
    try {
        image.clear();
        image.resize(size);
    } catch (const std::bad_alloc&) {
        image.clear();
        image.shrink_to_fit();
        return false;
    }
    std::uint8_t* const base = image.data();
    run_in_parallel(parts.size(), [&](std::size_t i) { build_part(chunks, parts[i], base); });

    const std::string name = cut_file_name(record_file.sys_file_name);
    for (int i = 0; i < 4; ++i) {
        image[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        image[16 + i] = static_cast<std::uint8_t>(count >> (24 - 8 * i));
    }
    image[4] = lookup_kind_letter;
    // The name zero-padded to 9 bytes, then the reserved field (zero).
    std::memset(base + 5, 0, 11);
    std::memcpy(base + 5, name.data(), name.size());
    // The checksum covers bytes 0-3, 5-19 and every record.
    std::uint16_t crc = crc_16_run(0, base, 4);
    crc = crc_16_run(crc, base + 5, 15);
    for (const ImagePart& part : parts)
        crc = crc_16_combine(crc, part.crc, part.size);
    image[20] = static_cast<std::uint8_t>(crc >> 8);
    image[21] = static_cast<std::uint8_t>(crc);
    if (cut)
        *cut = cut_records;
    return true;
}

int write_lookup_sys_file(const std::string& file_name)
{
    std::vector<std::uint8_t> image;
    if (!build_lookup_sys_image(image))
        return -1;
    return write_file_atomically(file_name, image) ? 1 : -1;
}

} // namespace kovra

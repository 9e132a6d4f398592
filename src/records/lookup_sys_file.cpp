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
#include <memory>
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

// Writes the part's records at out and sums them, chunk by chunk while
// their bytes are still in the cache.
void build_part(const std::vector<const MEMCHUNK*>& chunks, ImagePart& part, std::uint8_t* out)
{
    std::string scratch;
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

// The store's chunks cut into parts, each sized as saved.
struct ImagePlan {
    std::vector<const MEMCHUNK*> chunks;
    std::vector<ImagePart> parts;
    std::size_t size = lookup_header_size; // of the whole image
    std::uint64_t count = 0;
    std::uint32_t cut = 0;
};

// A million records take tens of megabytes: the chain is cut into runs of
// chunks that are sized, then written and summed, on several cores at
// once; the runs' checksums join into the file's. False when no memory.
bool plan_image(ImagePlan& plan)
{
    try {
        for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
            plan.chunks.push_back(c);
        plan.parts.resize(parallel_parts(plan.chunks.size(), 32));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::size_t n = plan.parts.size();
    for (std::size_t i = 0; i < n; ++i) {
        plan.parts[i].first = plan.chunks.size() * i / n;
        plan.parts[i].last = plan.chunks.size() * (i + 1) / n;
    }
    run_in_parallel(n, [&](std::size_t i) { measure_part(plan.chunks, plan.parts[i]); });
    for (ImagePart& part : plan.parts) {
        part.offset = plan.size;
        plan.size += part.size;
        plan.count += part.count;
        plan.cut += part.cut;
    }
    return true;
}

// The 22-byte header of the planned image, its checksum slot still zero.
void write_header(const ImagePlan& plan, std::uint8_t* header)
{
    const std::string name = cut_file_name(record_file.sys_file_name);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(plan.size >> (24 - 8 * i));
        header[16 + i] = static_cast<std::uint8_t>(plan.count >> (24 - 8 * i));
    }
    header[4] = lookup_kind_letter;
    // The name zero-padded to 9 bytes, then the reserved field (zero).
    std::memset(header + 5, 0, 11);
    std::memcpy(header + 5, name.data(), name.size());
    header[20] = header[21] = 0;
}

// The file's checksum: bytes 0-3 and 5-19 of the header, then every part.
std::uint16_t image_checksum(const ImagePlan& plan, const std::uint8_t* header)
{
    std::uint16_t crc = crc_16_run(0, header, 4);
    crc = crc_16_run(crc, header + 5, 15);
    for (const ImagePart& part : plan.parts)
        crc = crc_16_combine(crc, part.crc, part.size);
    return crc;
}

} // namespace

bool build_lookup_sys_image(std::vector<std::uint8_t>& image, std::uint32_t* cut)
{
    ImagePlan plan;
    if (!plan_image(plan))
        return false;
    try {
        image.clear();
        image.resize(plan.size);
    } catch (const std::bad_alloc&) {
        image.clear();
        image.shrink_to_fit();
        return false;
    }
    std::uint8_t* const base = image.data();
    run_in_parallel(plan.parts.size(), [&](std::size_t i) {
        build_part(plan.chunks, plan.parts[i], base + plan.parts[i].offset);
    });
    write_header(plan, base);
    const std::uint16_t crc = image_checksum(plan, base);
    image[20] = static_cast<std::uint8_t>(crc >> 8);
    image[21] = static_cast<std::uint8_t>(crc);
    if (cut)
        *cut = plan.cut;
    return true;
}

int save_lookup_sys_file(const std::string& file_name,
                         const std::function<bool(std::uint32_t cut)>& agree_to_cut)
{
    ImagePlan plan;
    if (!plan_image(plan))
        return -1;
    if (agree_to_cut && !agree_to_cut(plan.cut))
        return 0;
    AtomicFileWriter out(file_name);
    if (!out.is_open())
        return -1;
    std::uint8_t header[lookup_header_size];
    write_header(plan, header);
    bool written = out.append(header, sizeof header);
    // Each part is made in a buffer of its own while the ones before it go
    // to the file; a part that finds no memory fails the save.
    struct Piece {
        std::unique_ptr<std::uint8_t[]> bytes;
    };
    std::vector<Piece> pieces;
    try {
        pieces.resize(plan.parts.size());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    {
        ParallelTasks tasks(plan.parts.size(), [&](std::size_t i) {
            ImagePart& part = plan.parts[i];
            pieces[i].bytes.reset(new (std::nothrow) std::uint8_t[part.size ? part.size : 1]);
            if (pieces[i].bytes)
                build_part(plan.chunks, part, pieces[i].bytes.get());
        });
        for (std::size_t i = 0; i < plan.parts.size(); ++i) {
            tasks.wait(i);
            written =
                written && pieces[i].bytes && out.append(pieces[i].bytes.get(), plan.parts[i].size);
            pieces[i].bytes.reset();
        }
    }
    const std::uint16_t crc = image_checksum(plan, header);
    const std::uint8_t slot[2] = {static_cast<std::uint8_t>(crc >> 8),
                                  static_cast<std::uint8_t>(crc)};
    written = written && out.write_at(20, slot, sizeof slot);
    return written && out.commit() ? 1 : -1;
}

int write_lookup_sys_file(const std::string& file_name)
{
    return save_lookup_sys_file(file_name, nullptr);
}

} // namespace kovra

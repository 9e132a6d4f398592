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

std::string_view saved_text(std::string_view text)
{
    return text.substr(0, std::min(text.size(), saved_record_max_length));
}

// Writes one record as saved (text already cut) at out: its end.
std::uint8_t* put_record(std::uint8_t* out, std::string_view text)
{
    out[0] = lookup_record_lead;
    out[1] = lookup_record_checksum(text);
    out[2] = static_cast<std::uint8_t>(text.size());
    if (!text.empty())
        std::memcpy(out + 3, text.data(), text.size());
    return out + 3 + text.size();
}

// The most bytes the chunks' records take when saved: each stored record
// (its zero included) gains at most the two bytes of lead and checksum.
std::size_t saved_size_bound(const std::vector<const MEMCHUNK*>& chunks, std::size_t first,
                             std::size_t last)
{
    std::size_t bound = 0;
    for (std::size_t i = first; i < last; ++i)
        bound += chunks[i]->mark_offset + 2u * chunks[i]->record_count;
    return bound;
}

// The 22-byte header of an image of size bytes holding count records, its
// checksum slot still zero.
void write_header(std::uint64_t size, std::uint64_t count, const std::string& sys_file_name,
                  std::uint8_t* header)
{
    const std::string name = cut_file_name(sys_file_name);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        header[16 + i] = static_cast<std::uint8_t>(count >> (24 - 8 * i));
    }
    header[4] = lookup_kind_letter;
    // The name zero-padded to 9 bytes, then the reserved field (zero).
    std::memset(header + 5, 0, 11);
    std::memcpy(header + 5, name.data(), name.size());
    header[20] = header[21] = 0;
}

// The sum of the header's bytes 0-3 and 5-19.
std::uint16_t header_checksum(const std::uint8_t* header)
{
    return crc_16_run(crc_16_run(0, header, 4), header + 5, 15);
}

void put_checksum(std::uint8_t* header, std::uint16_t crc)
{
    header[20] = static_cast<std::uint8_t>(crc >> 8);
    header[21] = static_cast<std::uint8_t>(crc);
}

} // namespace

int save_lookup_sys_file(const std::string& file_name,
                         const std::function<bool(std::uint32_t cut)>& agree_to_cut)
{
    std::vector<const MEMCHUNK*> chunks;
    try {
        for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
            chunks.push_back(c);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // The records go through the same sink as an import straight into a
    // file: made in runs of chunks on several cores, written in order as each
    // run is ready, the header filled in at the end.
    LookupSysFileSink sink(file_name);
    if (!sink.is_open())
        return -1;
    struct Piece {
        std::size_t first = 0, last = 0; // chunks [first, last) of the chain
        PartRecords records;
        bool no_memory = false;
    };
    // The first runs are short, so that writing begins soon after the start.
    constexpr std::size_t chunks_per_piece = 32;
    std::size_t next_chunk = 0;
    GrowingParts runs(2, chunks_per_piece);
    const auto next = [&](Piece& piece) {
        if (next_chunk >= chunks.size())
            return false;
        piece.first = next_chunk;
        piece.last = std::min(chunks.size(), next_chunk + static_cast<std::size_t>(runs.next()));
        next_chunk = piece.last;
        return true;
    };
    const auto make = [&](Piece& piece) {
        piece.records.clear();
        piece.no_memory = false;
        try {
            sink.reserve(piece.records, saved_size_bound(chunks, piece.first, piece.last));
            std::string scratch;
            for (std::size_t i = piece.first; i < piece.last; ++i)
                for_each_record_text_in(chunks[i], scratch, [&](std::string_view text) {
                    sink.put(piece.records, text);
                });
            sink.prepare(piece.records);
        } catch (const std::bad_alloc&) {
            piece.no_memory = true;
        }
    };
    bool no_memory = false;
    bool too_large = false;
    const auto join = [&](Piece& piece) {
        no_memory = piece.no_memory;
        if (no_memory)
            return false;
        too_large = !sink.fits(piece.records);
        return !too_large && sink.take(piece.records) == piece.records.count;
    };
    if (!run_in_order<Piece>(parallel_parts(chunks.size(), chunks_per_piece), next, make, join) ||
        no_memory)
        return -1;
    if (too_large) {
        warn_user("The records take more than the 4 GB that a lookup file can hold: the file was "
                  "not saved.",
                  "Save File");
        return 0;
    }
    return sink.finish(record_file.sys_file_name, agree_to_cut);
}

// Records added one by one are gathered up to this many bytes before they
// are written.
constexpr std::size_t pending_write_size = 1024 * 1024;

LookupSysFileSink::LookupSysFileSink(const std::string& file_name)
    : out_(file_name), limit_(std::min(record_import.lookup_size_limit, lookup_file_size_limit))
{
    // The header goes first as zeros, and is filled in by finish.
    const std::uint8_t header[lookup_header_size] = {};
    out_.append(header, sizeof header);
}

bool LookupSysFileSink::add(std::string_view text)
{
    if (bytes_held() + 3 + saved_text(text).size() > limit_) {
        full_ = true;
        return false;
    }
    try {
        put_saved_record(pending_, text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pending_.saved_size >= pending_write_size)
        write_pending();
    return true;
}

// The most bytes one record takes when saved.
constexpr std::size_t saved_record_room = 3 + saved_record_max_length;

void LookupSysFileSink::reserve(PartRecords& part, std::size_t in_bytes) const
{
    const std::size_t room = in_bytes + in_bytes / 4 + saved_record_room;
    if (part.saved.size() < room)
        part.saved.resize(room);
}

void put_saved_record(PartRecords& part, std::string_view text)
{
    if (part.saved.size() - part.saved_size < saved_record_room)
        part.saved.resize(std::max(2 * part.saved.size(), part.saved_size + saved_record_room));
    // Lead, checksum, length and the text, cut to what the form holds.
    const std::string_view saved = saved_text(text);
    put_record(part.saved.data() + part.saved_size, saved);
    part.saved_size += 3 + saved.size();
    part.saved_cut += text.size() > saved_record_max_length;
    ++part.count;
}

const char* LookupSysFileSink::full() const
{
    return full_ ? "Too many records: the import stopped where the lookup file would pass the 4 "
                   "GB that its header can record."
                 : nullptr;
}

bool LookupSysFileSink::fits(const PartRecords& part) const
{
    return part.saved_size <= limit_ && bytes_held() <= limit_ - part.saved_size;
}

void LookupSysFileSink::put(PartRecords& part, std::string_view text) const
{
    put_saved_record(part, text);
}

void LookupSysFileSink::prepare(PartRecords& part) const
{
    part.saved_crc = crc_16_run(0, part.saved.data(), part.saved_size);
}

std::size_t LookupSysFileSink::take(PartRecords& part)
{
    // The importers and the save ask fits first.
    if (!fits(part)) {
        full_ = true;
        return 0;
    }
    write_pending();
    crc_ = crc_16_combine(crc_, part.saved_crc, part.saved_size);
    size_ += part.saved_size;
    out_.append(part.saved.data(), part.saved_size);
    count_ += part.count;
    cut_ += part.saved_cut;
    return part.count;
}

void LookupSysFileSink::write_pending()
{
    if (pending_.count == 0)
        return;
    crc_ = crc_16_run(crc_, pending_.saved.data(), pending_.saved_size);
    size_ += pending_.saved_size;
    out_.append(pending_.saved.data(), pending_.saved_size);
    count_ += pending_.count;
    cut_ += pending_.saved_cut;
    pending_.clear();
}

int LookupSysFileSink::finish(const std::string& sys_file_name,
                              const std::function<bool(std::uint32_t cut)>& agree_to_cut)
{
    write_pending();
    // Never a header whose size or count has wrapped.
    if (lookup_header_size + size_ > lookup_file_size_limit || count_ > lookup_file_size_limit)
        return -1;
    if (agree_to_cut && !agree_to_cut(cut_))
        return 0;
    std::uint8_t header[lookup_header_size];
    write_header(lookup_header_size + size_, count_, sys_file_name, header);
    put_checksum(header, crc_16_combine(header_checksum(header), crc_, size_));
    return out_.write_at(0, header, sizeof header) && out_.commit() ? 1 : -1;
}

} // namespace kovra

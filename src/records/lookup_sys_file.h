#pragma once
// The lookup system file (.LKK): a 22-byte header (big-endian file size,
// the kind letter 'R', the name in 9 bytes, 2 reserved bytes, the record
// count, the file's CRC-16 in the header slot), then per record the lead
// byte 255, the record checksum, the length and the text.
//
//   offset 0  size      4      offset 16 record count  4
//   offset 4  'R'       1      offset 20 checksum      2 (covers 0-3, 5-19, 22-end)
//   offset 5  name      9      offset 22 records
//   offset 14 reserved  2

#include "platform/temp_file.h"
#include "records/record_import.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

constexpr std::size_t lookup_header_size = 22;
constexpr std::uint8_t lookup_kind_letter = 'R';
constexpr std::uint8_t lookup_record_lead = 255;

// (255 + n + the sum of the n text bytes) modulo 256.
std::uint8_t lookup_record_checksum(std::string_view text);

// Reads the file image into the record list store (emptied by the caller).
// The number of records; 0 for a malformed file (header short, another kind
// letter, fewer records than the count says); -1 after an out-of-memory or
// checksum message. Records read stay in the store in every case. A record
// may be up to 255 bytes long: what the length byte says is read whole.
int read_lookup_sys_file(const std::vector<std::uint8_t>& file);

// The records that a save in this form cuts: longer than 250 bytes.
std::uint32_t lookup_records_too_long();

// Saves the store's records with sys_file_name to file_name, through a
// temporary file renamed over it, writing the first records while the later
// ones are still being made. When records are cut and agree_to_cut (if
// given) answers false, the file stays as it was and the result is 0 (the
// question comes once the records are made, before anything replaces the
// file); also 0, after a message, when the records would take the file
// past what its header's size field holds; else 1 when saved, -1 when
// memory ran out or the write fell short (the old file stays).
int save_lookup_sys_file(const std::string& file_name,
                         const std::function<bool(std::uint32_t cut)>& agree_to_cut);

// Appends the bytes of one record as this file saves it (lead, checksum,
// length, the text cut to 250 bytes) to part.saved, moving on saved_size,
// saved_cut and count: what LookupSysFileSink puts for each record.
void put_saved_record(PartRecords& part, std::string_view text);

// A lookup system file written record by record or part by part, its
// header filled in at the end: the store's save (save_lookup_sys_file), and
// an import saved straight into the file while it runs, rather than held in
// the store first (kovra-tool's convert of a dBase or text file into a
// .LKK). Such an import gives, byte for byte, the file that importing into
// the store and then saving it gives; large ones are turned into the file's
// bytes part by part on the reading threads and written as they come.
//
//   LookupSysFileSink sink(path);
//   record_import.sink = &sink;
//   read_dbase_file(in, choose);          // or read_text_ascii_file
//   record_import.sink = nullptr;
//   int saved = sink.finish(name, agree_to_cut);
class LookupSysFileSink final : public ImportSink {
public:
    explicit LookupSysFileSink(const std::string& file_name);

    // Refuses a record that would take the file past what its header's
    // size field holds (record_import.lookup_size_limit); full() then says
    // so.
    bool add(std::string_view text) override;
    const char* full() const override;
    bool fits(const PartRecords& part) const override;
    void reserve(PartRecords& part, std::size_t in_bytes) const override;
    void put(PartRecords& part, std::string_view text) const override;
    void prepare(PartRecords& part) const override;
    std::size_t take(PartRecords& part) override;

    // False when the file cannot be written (its folder is missing, say).
    bool is_open() const { return out_.is_open(); }
    // The records taken so far.
    std::uint64_t count() const { return count_ + pending_.count; }
    // Fills in the header with sys_file_name and replaces the file. When
    // records were cut to 250 bytes and agree_to_cut (if given) answers
    // false, the file stays as it was and the result is 0; else 1 when
    // saved, -1 when a write fell short or the header could not hold the
    // file's size (the old file stays).
    int finish(const std::string& sys_file_name,
               const std::function<bool(std::uint32_t cut)>& agree_to_cut);

private:
    void write_pending();
    // The file's bytes so far, the header and the records not yet written
    // included.
    std::uint64_t bytes_held() const { return lookup_header_size + size_ + pending_.saved_size; }

    AtomicFileWriter out_;
    PartRecords pending_;    // records added one by one, not yet written
    std::uint16_t crc_ = 0;  // of the records' bytes written, from 0
    std::uint64_t size_ = 0; // the records' bytes written
    std::uint64_t count_ = 0;
    std::uint32_t cut_ = 0;
    std::uint64_t limit_; // the largest file written
    bool full_ = false;
};

} // namespace kovra

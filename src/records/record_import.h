#pragma once
// Importing records from a dBase table (.DBF) or a comma-separated text file
// (.TXT). Both importers find the source's fields, let the user choose which
// to take and how to clean them (the "Translate Database File" dialog, here
// a TranslateChoice), and then append, for every source record, each chosen
// field as one record of the record list store, in field order.
//
// Usage (as kovra-tool would, without the dialog):
//   IMPORT_OPTIONS options;              // every field, the dialog's switches
//   options.fields = {1, 3};
//   RecordInput in;  in.open(path);
//   int added = is_dbase_file(in) ? read_dbase_file(in, preset_translate_choice(options))
//                                 : read_text_ascii_file(in, preset_translate_choice(options));

#include "records/record_input.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

constexpr std::size_t import_field_name_length = 19;
constexpr std::size_t ascii_buffer_size = 1024;
// Longest text that the cleaning's truncation keeps.
constexpr std::size_t strip_trunc_length = 20;
// What the result of an import, a count of records in an int, holds.
constexpr std::uint64_t import_record_limit = 2147483647;
// What the 32-bit size field of a lookup system file's header holds.
constexpr std::uint64_t lookup_file_size_limit = 4294967295;

struct FIELD_DESCRIPTOR {
    std::string field_name;        // cut to 19 characters, padded with blanks to 19
    std::uint8_t field_length = 0; // dBase only: the field's width in the record
    bool import_field = false;     // chosen by the user
    std::size_t offset = 0;        // where the field's text starts in the record buffer
};

// The four cleaning switches, as the dialog starts them.
struct IMPORT_SWITCHES {
    bool strip_lead_spaces = true;
    bool strip_trail_spaces = true;
    bool strip_zeroes = false;
    bool strip_trunc = false;
};

// The dialog's part of an import: shown the field table, it marks the
// chosen fields (import_field) and sets the switches, which come in as the
// dialog last left them. False is Cancel.
using TranslateChoice =
    std::function<bool(std::vector<FIELD_DESCRIPTOR>& fd_table, IMPORT_SWITCHES& switches)>;

// A choice made in advance (the command line's): fields by number from 1,
// numbers past the last field ignored; all_fields takes every field.
struct IMPORT_OPTIONS {
    bool all_fields = true;
    std::vector<int> fields;
    IMPORT_SWITCHES switches;
};
TranslateChoice preset_translate_choice(IMPORT_OPTIONS options);

// The records that one part of a large import file gives, read on a
// reading thread before they join the list in file order, in the form of
// the sink that takes them: for the store, each text with its zero, back to
// back, and each one's size with the zero; for a lookup system file, the
// file's bytes (saved), with their sum and the number of records cut.
struct PartRecords {
    std::size_t count = 0; // records put
    std::string texts;
    std::vector<std::uint16_t> sizes;
    // Zero-filled blocks for the chunks the texts will fill, made on the
    // reading thread so that joining them costs no page faults.
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks;
    std::vector<std::uint8_t> saved; // its first saved_size bytes; kept for the next part
    std::size_t saved_size = 0;
    std::uint16_t saved_crc = 0;
    std::uint32_t saved_cut = 0;
    void clear()
    {
        count = 0;
        texts.clear();
        sizes.clear();
        blocks.clear();
        saved_size = 0;
        saved_crc = 0;
        saved_cut = 0;
    }
};

// Where an import's records go: the record list store (store_sink()),
// unless RECORD_IMPORT_STATE::sink names another, such as a lookup system
// file written while the import runs (lookup_sys_file.h). The const
// members run on reading threads and touch nothing but the part; they may
// throw std::bad_alloc, and the part is then read again record by record.
class ImportSink {
public:
    virtual ~ImportSink() = default;
    // One record, on the calling thread. False when it cannot be kept: the
    // import stops, with full()'s message when that names one (the records
    // before stay and count), else with the out-of-memory message.
    virtual bool add(std::string_view text) = 0;
    // Once add has refused a record because the sink can hold no more: why,
    // in the words the import shows. Null otherwise.
    virtual const char* full() const { return nullptr; }
    // On the calling thread, before take: false when the part's records
    // would take the sink past what it can hold. The part is then added
    // record by record, up to the last one that fits.
    virtual bool fits(const PartRecords&) const { return true; }
    // Room for what about in_bytes of input give, so that reading on many
    // threads at once does not keep growing (and so moving and freeing) the
    // part's buffers.
    virtual void reserve(PartRecords& part, std::size_t in_bytes) const = 0;
    // One record of a part, in order.
    virtual void put(PartRecords& part, std::string_view text) const = 0;
    // Once the part's records are all put.
    virtual void prepare(PartRecords& part) const = 0;
    // On the calling thread, the parts in file order: how many of the part's
    // records were kept (fewer only when memory ran out).
    virtual std::size_t take(PartRecords& part) = 0;
};

// The record list store as a sink.
ImportSink& store_sink();

struct RECORD_IMPORT_STATE {
    std::uint16_t field_count = 0;
    std::uint16_t dbase_record_length = 0;
    std::uint16_t dbase_header_length = 0; // where the records start, as the header says
    std::size_t dbase_fields_width = 0;    // the fields' widths added up
    bool strip_lead_spaces = true;
    bool strip_trail_spaces = true;
    bool strip_zeroes = false;
    bool strip_trunc = false;
    std::vector<FIELD_DESCRIPTOR> fd_table; // for one import
    std::array<char, ascii_buffer_size> ascii_record_buffer{};
    std::array<char, ascii_buffer_size> line_buffer{};
    // The fields of the last line split, pointing into ascii_record_buffer.
    std::vector<std::string_view> ascii_fields;
    // A dBase or text file larger than this is imported in parts of about
    // this size that are read on several cores at once (the records and
    // messages are those of reading it record by record); 0 reads every
    // file record by record.
    std::uint64_t import_part_size = 1024 * 1024;
    // Where the records go; null: the store.
    ImportSink* sink = nullptr;
    // The most records one import adds: what its result holds. An import
    // that reaches it stops there with a message, keeping what it added.
    // Tests lower it, and lookup_size_limit below.
    std::uint64_t record_limit = import_record_limit;
    // The largest lookup system file written (LookupSysFileSink): what the
    // header's size field holds.
    std::uint64_t lookup_size_limit = lookup_file_size_limit;
};

extern RECORD_IMPORT_STATE record_import;

void reset_record_import_state();

// The sink of the import under way.
inline ImportSink& import_sink()
{
    return record_import.sink ? *record_import.sink : store_sink();
}

// What became of a record an import adds.
enum class ImportAdd { added, no_memory, full };
// Adds one record through the import's sink and counts it in added, unless
// the import has added as many as it may (record_limit) or the sink is full.
ImportAdd add_import_record(std::string_view text, std::uint64_t& added);
// Whether a part's records may join as a whole after added records: within
// record_limit, and what the sink can hold.
bool part_fits(const PartRecords& part, std::uint64_t added);
// The message of an import stopped at a limit ("Open File"): the sink's, or
// that of the records' limit.
void report_import_full();
// "Cannot Read File!" ("Open File"), for a read that failed part-way: -1.
int report_read_error();

// ------------------------------------------------------------ dBase

// Reads 32 bytes from the start: true for a dBase header with an accepted
// version byte (3, 4, 5, 0x83, 0x84, 0x85, 0xF5); sets field_count and
// dbase_record_length. Leaves the file just after the header.
bool is_dbase_file(RecordInput& file);
// The import, from just after the header: the number of records added, or
// -1 (cancelled, descriptors cut short, or an error already reported).
int read_dbase_file(RecordInput& file, const TranslateChoice& choose);

// ------------------------------------------------------------ text

// The two-pass import from the start of the file: the number of records
// added, 0 when nothing could be imported (reported here), -1 when
// cancelled or after an out-of-memory message.
int read_text_ascii_file(RecordInput& file, const TranslateChoice& choose);
// The next line with content split into ascii_record_buffer (its fields in
// ascii_fields): 1; -2 at the end of the file; 0 after the message that the
// line is too long. *blank_before_end is set when the end came after
// lines of blanks.
int read_text_ascii_record(RecordInput& file, bool* blank_before_end = nullptr);

// Splits one line (already cut at its line end) into fields stored
// zero-terminated, back to back, in buffer from offset on, each filtered to
// the characters 32 to 126; fields receives views of them. Returns the
// number of fields, or -1 when they do not fit into capacity bytes (each
// takes its length before filtering plus one).
int parse_buffer(std::string_view line, char* buffer, std::size_t capacity, std::size_t& offset,
                 std::vector<std::string_view>& fields);
// The fields of a line as parse_buffer splits them, or an empty result with
// *fits false when they do not fit the 1,024-byte record buffer.
std::vector<std::string> split_ascii_line(std::string_view line, bool* fits = nullptr);

// ------------------------------------------------------------ cleaning

// Keeps only the characters 32 to 126 of src[0..length-1]; dest may be src.
// Returns the new length.
std::size_t filter_ascii_string(char* dest, const char* src, std::size_t length);
// True when text is empty or holds only blanks.
bool blank_line(std::string_view text);
void strip_lead_space(std::string& text);
void strip_trail_space(std::string& text);
void strip_zero(std::string& text);
void strip_all_spaces(std::string& text);
// The cleaning steps in their order, each when its switch is on.
std::string_view clean_field(std::string_view text, const IMPORT_SWITCHES& switches);
// The field name as the dialog shows it: cut to 19, padded with blanks.
std::string import_field_name(std::string_view name);

} // namespace kovra

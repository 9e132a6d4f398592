#pragma once
// The record list store: the one list of text records of the lookup or data
// file being edited, held back to back in a chain of 32,768-byte chunks.
//
// Each chunk holds whole zero-terminated records from offset 0 and one mark
// after them: 254 (more chunks follow) or 255 (end of the list). The mark
// never lies past offset 32,766. The current chunk is the store's cursor:
// every position handed out or taken points into it, and a position stays
// meaningful only until the next operation that moves bytes or the cursor.
//
// Usage:
//   initialize_memory();                       // once, when the editor opens
//   add_record_entry("abc");
//   for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
//       use(record_text(p));
//   RECORD_POS page = goto_record(1000000);    // skips whole chunks
//   free_memblock();                           // when the editor closes
//
// Stored form. A record's stored bytes never include 0, 254 or 255, yet a
// file can hand us any byte. Rather than drop or refuse such bytes, the store
// keeps them escaped: 253 followed by the byte with its top bit flipped
// stands for each of 0, 253, 254 and 255. record_text gives back the exact
// bytes; all other records are stored exactly as the classic layout has
// them.
//
// Beyond the classic layout, each descriptor also keeps its number of
// records and the offset of its mark. Neither changes what any operation
// does; they let goto_record skip whole chunks and let appends find the end
// without scanning.
//
// Failure: no operation shows a message. When a chunk or descriptor cannot
// be allocated the list is left unchanged and the result is null (false for
// add_record_entry); callers report "System out of memory!" with the
// caption "Memory Allocation" (see report_out_of_memory in record_messages.h).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

constexpr std::size_t memchunk_size = 32768;
constexpr std::size_t memchunk_mark_limit = memchunk_size - 2; // highest offset of a mark
constexpr std::uint8_t end_of_chunk_mark = 254;
constexpr std::uint8_t end_of_list_mark = 255;
constexpr std::uint8_t record_escape_byte = 253;
// Longest text a record holds (1,023 bytes with its terminator): every
// reader and importer stays within it. Longer texts are refused like an
// allocation failure.
constexpr std::size_t record_text_capacity = 1022;

// A record position: the address of a record's first stored byte in the
// current chunk, or of the end-of-list mark (the end position). Null on
// failure.
using RECORD_POS = std::uint8_t*;

struct MEMCHUNK {
    MEMCHUNK* phandle = nullptr;              // previous chunk; null for the first
    MEMCHUNK* nhandle = nullptr;              // next chunk; null for the last
    std::uint8_t* mem_chunk_handle = nullptr; // the 32,768-byte data block
    std::uint32_t record_count = 0;           // records held in this chunk
    std::uint32_t mark_offset = 0;            // where this chunk's mark lies
};

struct RECORD_STORE_STATE {
    MEMCHUNK* first_memchunk_handle = nullptr;
    MEMCHUNK* last_memchunk_handle = nullptr;
    // The cursor. The classic layout also keeps `current_memchunk_ptr`, the
    // locked descriptor of the same chunk; here the handle is the pointer.
    MEMCHUNK* current_memchunk_handle = nullptr;
    std::uint32_t record_total = 0; // records in the whole list
    // For tests of the out-of-memory paths: how many more chunk or
    // descriptor allocations may succeed; negative means no limit.
    long allocations_left = -1;
    // Zero-filled blocks made ahead on other threads, which new chunks take
    // before allocating their own (see add_spare_blocks).
    std::vector<std::unique_ptr<std::uint8_t[]>> spare_blocks;
};

extern RECORD_STORE_STATE record_store;

// Frees every chunk and puts the store back to absent (as before the first
// initialize_memory), with no allocation limit.
void reset_record_store_state();

// ---------------------------------------------------------- operations

// A new list of one empty chunk; the end position, or null when no memory
// (the store is then absent).
RECORD_POS initialize_memory();
// The first record (the end position for an empty list); the first chunk
// becomes current.
RECORD_POS goto_first_record();
// The end position, the append position; the last chunk becomes current.
RECORD_POS goto_last_record();
// The record after the one at p, or the end position; the end position
// returns itself. May make the next chunk current.
RECORD_POS goto_next_record(RECORD_POS p);
// Appends text as the new last record. False when memory runs out.
bool add_record_entry(std::string_view text);
// Appends count records given back to back, each text followed by its zero
// (sizes[i] bytes with the zero), exactly as count calls of
// add_record_entry would: the same chunks, the same layout. The texts must
// hold no byte that needs an escape (0, 253, 254, 255), as the text
// importer's filtered fields do not. The number appended: fewer than count
// only when memory ran out, the list then holding the ones before.
std::size_t append_plain_records(const char* stored, const std::uint16_t* sizes, std::size_t count);
// The blocks that about bytes of records need when appended to the list
// (a new chunk is begun only when the next record does not fit, so each is
// filled but for less than one record).
std::size_t blocks_for_appending(std::size_t bytes);
// A zero-filled block of memchunk_size bytes, made on any thread (touched
// throughout, so that using it costs no page faults), or null.
std::unique_ptr<std::uint8_t[]> make_spare_block();
// Hands blocks to the store for the chunks that the next appends open; a
// chunk that takes one still counts as an allocation. free_spare_blocks
// frees those left.
void add_spare_blocks(std::vector<std::unique_ptr<std::uint8_t[]>>& blocks);
void free_spare_blocks();
// Inserts text before the record at p (at the end position: appends). The
// new record's position, or null.
RECORD_POS insert_record_entry(RECORD_POS p, std::string_view text);
// Removes the record at p (never the end position). The position of the
// record that followed, or the end position.
RECORD_POS delete_record_entry(RECORD_POS p);
// Replaces the text of the record at p. Its position, which may have moved
// (and the cursor with it), or null with the list unchanged.
RECORD_POS realloc_record_entry(RECORD_POS p, std::string_view text);
// Frees every chunk, then initialize_memory.
RECORD_POS free_memchunks();
// Frees every chunk; the store is absent until initialize_memory.
void free_memblock();
// Opens (n > 0) a gap of n bytes at p or closes (n < 0) the gap of -n bytes
// just before p, splitting or removing chunks as needed. A position as
// described with each case in the source, or null when a split finds no
// memory.
RECORD_POS mem_shift(RECORD_POS p, long n);
// Copies count bytes from src to dest; the ranges may overlap.
void mc(std::uint8_t* dest, const std::uint8_t* src, std::size_t count);

// ------------------------------------------------ beyond the classic layout

inline bool is_end_position(RECORD_POS p)
{
    return *p == end_of_list_mark;
}
// True between initialize_memory and free_memblock.
bool record_store_present();
// The n-th record (from 1), or the end position when n is past the last;
// the chunk holding it becomes current. Skips whole chunks by their counts.
RECORD_POS goto_record(std::uint32_t n);
// The number of records in the list.
std::uint32_t record_entry_count();
// The exact bytes of the record at p (empty for the end position).
std::string record_text(RECORD_POS p);
// The exact text of a record from its stored bytes (terminator excluded).
void decode_record(std::string_view stored, std::string& text);

// Calls f(text) for every record of the chunk c in order; scratch holds a
// decoded text. text is valid only during the call.
template <class F> void for_each_record_text_in(const MEMCHUNK* c, std::string& scratch, F&& f)
{
    const char* p = reinterpret_cast<const char*>(c->mem_chunk_handle);
    const char* const end = p + c->mark_offset;
    // Records before the chunk's first escape byte are their own text.
    const void* escape = std::memchr(p, record_escape_byte, c->mark_offset);
    const char* next_escape = escape ? static_cast<const char*>(escape) : end;
    while (p < end) {
        const std::string_view stored(p);
        if (p + stored.size() < next_escape) {
            f(stored);
        } else {
            decode_record(stored, scratch);
            f(std::string_view(scratch));
            escape = std::memchr(p + stored.size(), record_escape_byte,
                                 static_cast<std::size_t>(end - p) - stored.size());
            next_escape = escape ? static_cast<const char*>(escape) : end;
        }
        p += stored.size() + 1;
    }
}

// Calls f(text) for every record in list order, without moving the cursor:
// the writers' walk. text is valid only during the call.
template <class F> void for_each_record_text(F&& f)
{
    std::string scratch;
    for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
        for_each_record_text_in(c, scratch, f);
}

} // namespace kovra

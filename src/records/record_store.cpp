#include "records/record_store.h"

#include <cstring>
#include <new>

namespace kovra {

RECORD_STORE_STATE record_store;

namespace {

RECORD_STORE_STATE& S = record_store;

bool needs_escape(std::uint8_t b)
{
    // 0, 253, 254 and 255 are the four values that wrap to 0..3.
    return static_cast<std::uint8_t>(b + 3) < 4;
}

std::size_t escapes_in(std::string_view text)
{
    // Eight bytes a step: a word with no zero byte and no byte of 252 or
    // more needs no escape (252 only costs the exact count of its word).
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t n = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        const std::uint64_t top = ~v & 0xFCFCFCFCFCFCFCFCULL;
        if (!((((v - ones) & ~v) | ((top - ones) & ~top)) & highs))
            continue;
        for (std::size_t k = i; k < i + 8; ++k)
            n += needs_escape(p[k]);
    }
    for (; i < size; ++i)
        n += needs_escape(p[i]);
    return n;
}

// Writes the stored form of text and its terminator at dest; escapes is
// escapes_in(text).
void store_text(std::uint8_t* dest, std::string_view text, std::size_t escapes)
{
    if (escapes == 0) {
        if (!text.empty())
            std::memcpy(dest, text.data(), text.size());
        dest[text.size()] = 0;
        return;
    }
    for (const char ch : text) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (needs_escape(b)) {
            *dest++ = record_escape_byte;
            *dest++ = static_cast<std::uint8_t>(b ^ 0x80);
        } else {
            *dest++ = b;
        }
    }
    *dest = 0;
}

// The stored size of the record at p, terminator included.
std::size_t stored_size_at(const std::uint8_t* p)
{
    return std::strlen(reinterpret_cast<const char*>(p)) + 1;
}

bool take_allocation()
{
    if (S.allocations_left == 0)
        return false;
    if (S.allocations_left > 0)
        --S.allocations_left;
    return true;
}

// A new descriptor with a zero-filled block (left unfilled when the caller
// fills it and zeroes the rest itself), or null with nothing held.
MEMCHUNK* new_chunk(bool zero_filled = true)
{
    if (!take_allocation())
        return nullptr;
    MEMCHUNK* chunk = new (std::nothrow) MEMCHUNK;
    if (!chunk)
        return nullptr;
    if (!take_allocation()) {
        delete chunk;
        return nullptr;
    }
    if (!S.spare_blocks.empty()) {
        chunk->mem_chunk_handle = S.spare_blocks.back().release();
        S.spare_blocks.pop_back();
        return chunk;
    }
    chunk->mem_chunk_handle = zero_filled ? new (std::nothrow) std::uint8_t[memchunk_size]()
                                          : new (std::nothrow) std::uint8_t[memchunk_size];
    if (!chunk->mem_chunk_handle) {
        delete chunk;
        return nullptr;
    }
    return chunk;
}

void delete_chunk(MEMCHUNK* chunk)
{
    delete[] chunk->mem_chunk_handle;
    delete chunk;
}

void free_chain()
{
    MEMCHUNK* chunk = S.first_memchunk_handle;
    while (chunk) {
        MEMCHUNK* next = chunk->nhandle;
        delete_chunk(chunk);
        chunk = next;
    }
    S.first_memchunk_handle = S.last_memchunk_handle = S.current_memchunk_handle = nullptr;
    S.record_total = 0;
}

std::uint8_t* block()
{
    return S.current_memchunk_handle->mem_chunk_handle;
}

std::uint32_t count_terminators(const std::uint8_t* from, const std::uint8_t* to)
{
    std::uint32_t n = 0;
    for (; from < to; ++from)
        n += *from == 0;
    return n;
}

// Opens a gap of n bytes at p (see mem_shift).
RECORD_POS open_gap(RECORD_POS p, std::size_t n)
{
    MEMCHUNK* c = S.current_memchunk_handle;
    std::uint8_t* b = c->mem_chunk_handle;
    const std::size_t u = c->mark_offset;
    const std::size_t o = static_cast<std::size_t>(p - b);
    if (u + n + 1 < memchunk_size) {
        std::memmove(p + n, p, u - o + 1);
        c->mark_offset = static_cast<std::uint32_t>(u + n);
        return p;
    }
    MEMCHUNK* fresh = new_chunk();
    if (!fresh)
        return nullptr;
    fresh->phandle = c;
    fresh->nhandle = c->nhandle;
    if (c->nhandle)
        c->nhandle->phandle = fresh;
    else
        S.last_memchunk_handle = fresh;
    c->nhandle = fresh;

    // The records from p on move into the new chunk, their mark with them.
    const std::uint32_t moved = count_terminators(p, b + u);
    fresh->record_count = moved;
    c->record_count -= moved;
    std::uint8_t* nb = fresh->mem_chunk_handle;
    if (o + n + 1 < memchunk_size) {
        std::memcpy(nb, p, u - o + 1);
        fresh->mark_offset = static_cast<std::uint32_t>(u - o);
        b[o + n] = end_of_chunk_mark;
        c->mark_offset = static_cast<std::uint32_t>(o + n);
        return p;
    }
    std::memcpy(nb + n, p, u - o + 1);
    fresh->mark_offset = static_cast<std::uint32_t>(n + u - o);
    *p = end_of_chunk_mark;
    c->mark_offset = static_cast<std::uint32_t>(o);
    S.current_memchunk_handle = fresh;
    return nb;
}

// Closes the gap of n bytes just before p (see mem_shift).
RECORD_POS close_gap(RECORD_POS p, std::size_t n)
{
    MEMCHUNK* c = S.current_memchunk_handle;
    std::uint8_t* b = c->mem_chunk_handle;
    const std::size_t u = c->mark_offset;
    const std::size_t o = static_cast<std::size_t>(p - b);
    std::memmove(p - n, p, u - o + 1);
    c->mark_offset = static_cast<std::uint32_t>(u - n);
    RECORD_POS q = p - n;
    if (*q != end_of_chunk_mark)
        return q;
    MEMCHUNK* next = c->nhandle;
    if (q == b) {
        // The chunk has become empty and is not the last: unlink it.
        if (c->phandle)
            c->phandle->nhandle = next;
        else
            S.first_memchunk_handle = next;
        next->phandle = c->phandle;
        delete_chunk(c);
    }
    S.current_memchunk_handle = next;
    return next->mem_chunk_handle;
}

} // namespace

void reset_record_store_state()
{
    free_chain();
    S = RECORD_STORE_STATE{};
}

std::size_t blocks_for_appending(std::size_t bytes)
{
    return bytes / (memchunk_mark_limit - record_text_capacity - 1) + 1;
}

std::unique_ptr<std::uint8_t[]> make_spare_block()
{
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[memchunk_size]);
    if (block)
        std::memset(block.get(), 0, memchunk_size);
    return block;
}

void add_spare_blocks(std::vector<std::unique_ptr<std::uint8_t[]>>& blocks)
{
    try {
        S.spare_blocks.reserve(S.spare_blocks.size() + blocks.size());
    } catch (const std::bad_alloc&) {
        return; // the blocks stay with the caller; chunks allocate their own
    }
    for (auto& block : blocks)
        if (block)
            S.spare_blocks.push_back(std::move(block));
    blocks.clear();
}

void free_spare_blocks()
{
    S.spare_blocks.clear();
}

void mc(std::uint8_t* dest, const std::uint8_t* src, std::size_t count)
{
    std::memmove(dest, src, count);
}

RECORD_POS mem_shift(RECORD_POS p, long n)
{
    if (!p || !S.current_memchunk_handle)
        return nullptr;
    if (n >= 0)
        return open_gap(p, static_cast<std::size_t>(n));
    return close_gap(p, static_cast<std::size_t>(-n));
}

RECORD_POS initialize_memory()
{
    free_chain();
    MEMCHUNK* chunk = new_chunk();
    if (!chunk)
        return nullptr;
    chunk->mem_chunk_handle[0] = end_of_list_mark;
    S.first_memchunk_handle = S.last_memchunk_handle = S.current_memchunk_handle = chunk;
    return chunk->mem_chunk_handle;
}

bool record_store_present()
{
    return S.first_memchunk_handle != nullptr;
}

RECORD_POS goto_first_record()
{
    if (!S.first_memchunk_handle)
        return nullptr;
    S.current_memchunk_handle = S.first_memchunk_handle;
    return block();
}

RECORD_POS goto_last_record()
{
    if (!S.last_memchunk_handle)
        return nullptr;
    S.current_memchunk_handle = S.last_memchunk_handle;
    return block() + S.current_memchunk_handle->mark_offset;
}

RECORD_POS goto_next_record(RECORD_POS p)
{
    if (!p)
        return nullptr;
    if (*p == end_of_list_mark)
        return p;
    RECORD_POS next = p + stored_size_at(p);
    if (*next != end_of_chunk_mark)
        return next;
    S.current_memchunk_handle = S.current_memchunk_handle->nhandle;
    return block();
}

RECORD_POS goto_record(std::uint32_t n)
{
    if (!S.first_memchunk_handle)
        return nullptr;
    if (n == 0 || n > S.record_total)
        return goto_last_record();
    MEMCHUNK* chunk = S.first_memchunk_handle;
    while (n > chunk->record_count) {
        n -= chunk->record_count;
        chunk = chunk->nhandle;
    }
    S.current_memchunk_handle = chunk;
    RECORD_POS p = chunk->mem_chunk_handle;
    for (std::uint32_t i = 1; i < n; ++i)
        p += stored_size_at(p);
    return p;
}

std::uint32_t record_entry_count()
{
    return S.record_total;
}

void decode_record(std::string_view stored, std::string& text)
{
    text.clear();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (static_cast<std::uint8_t>(stored[i]) == record_escape_byte && i + 1 < stored.size())
            text.push_back(static_cast<char>(stored[++i] ^ 0x80));
        else
            text.push_back(stored[i]);
    }
}

std::string record_text(RECORD_POS p)
{
    std::string text;
    if (!p || *p == end_of_list_mark || *p == end_of_chunk_mark)
        return text;
    decode_record(std::string_view(reinterpret_cast<const char*>(p)), text);
    return text;
}

RECORD_POS insert_record_entry(RECORD_POS p, std::string_view text)
{
    if (!p || text.size() > record_text_capacity)
        return nullptr;
    const std::size_t escapes = escapes_in(text);
    const std::size_t L = text.size() + 1 + escapes;
    RECORD_POS gap = mem_shift(p, static_cast<long>(L));
    if (!gap)
        return nullptr;
    store_text(gap, text, escapes);
    ++S.current_memchunk_handle->record_count;
    ++S.record_total;
    return gap;
}

bool add_record_entry(std::string_view text)
{
    RECORD_POS end = goto_last_record();
    if (!end || text.size() > record_text_capacity)
        return false;
    // Appending where the record fits: what mem_shift would do, without
    // moving the mark through it. Imports append millions of records.
    MEMCHUNK* c = record_store.current_memchunk_handle;
    const std::size_t escapes = escapes_in(text);
    const std::size_t L = text.size() + 1 + escapes;
    if (c->mark_offset + L + 1 < memchunk_size) {
        store_text(end, text, escapes);
        end[L] = end_of_list_mark;
        c->mark_offset += static_cast<std::uint32_t>(L);
        ++c->record_count;
        ++S.record_total;
        return true;
    }
    return insert_record_entry(end, text) != nullptr;
}

std::size_t append_plain_records(const char* stored, const std::uint16_t* sizes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        RECORD_POS end = goto_last_record();
        if (!end)
            return done;
        // The run of records that still fits the last chunk moves in one
        // copy; the record that does not goes the usual way, which opens
        // the next chunk.
        MEMCHUNK* c = record_store.current_memchunk_handle;
        std::size_t used = c->mark_offset;
        std::size_t bytes = 0;
        std::size_t n = 0;
        while (done + n < count && sizes[done + n] <= record_text_capacity + 1 &&
               used + bytes + sizes[done + n] + 1 < memchunk_size)
            bytes += sizes[done + n++];
        if (n > 0) {
            std::memcpy(end, stored, bytes);
            end[bytes] = end_of_list_mark;
            // What the records leave of the block is zero, as in a block
            // that was zero-filled first.
            std::memset(end + bytes + 1, 0, memchunk_size - (used + bytes + 1));
            c->mark_offset += static_cast<std::uint32_t>(bytes);
            c->record_count += static_cast<std::uint32_t>(n);
            S.record_total += static_cast<std::uint32_t>(n);
            stored += bytes;
            done += n;
            continue;
        }
        if (sizes[done] <= record_text_capacity + 1) {
            // The next chunk, as inserting the record at the end would open
            // it, its block filled by the runs that follow rather than
            // zero-filled first.
            MEMCHUNK* fresh = new_chunk(false);
            if (!fresh)
                return done;
            fresh->phandle = c;
            c->nhandle = fresh;
            S.last_memchunk_handle = fresh;
            end[0] = end_of_chunk_mark;
            fresh->mem_chunk_handle[0] = end_of_list_mark;
            S.current_memchunk_handle = fresh;
            continue;
        }
        const std::size_t length = sizes[done] ? sizes[done] - 1u : 0u;
        if (!add_record_entry(std::string_view(stored, length)))
            return done;
        stored += sizes[done];
        ++done;
    }
    return done;
}

RECORD_POS delete_record_entry(RECORD_POS p)
{
    if (!p || *p == end_of_list_mark)
        return p;
    const std::size_t L = stored_size_at(p);
    --S.current_memchunk_handle->record_count;
    --S.record_total;
    return mem_shift(p + L, -static_cast<long>(L));
}

RECORD_POS realloc_record_entry(RECORD_POS p, std::string_view text)
{
    if (!p || *p == end_of_list_mark || text.size() > record_text_capacity)
        return nullptr;
    const std::size_t old_size = stored_size_at(p);
    const std::size_t escapes = escapes_in(text);
    const std::size_t new_size = text.size() + 1 + escapes;
    if (new_size < old_size) {
        // Remove the record's first bytes, keep its place.
        const std::size_t d = old_size - new_size;
        mem_shift(p + d, -static_cast<long>(d));
    } else if (new_size > old_size) {
        const std::size_t d = new_size - old_size;
        if (S.current_memchunk_handle->mark_offset + d + 1 >= memchunk_size) {
            // The longer record no longer fits its chunk: insert the new
            // text before the old one (the only step that may fail), then
            // remove the old. The new record's chunk is never the one a
            // removal frees, since it holds the new record.
            RECORD_POS fresh = insert_record_entry(p, text);
            if (!fresh)
                return nullptr;
            MEMCHUNK* home = S.current_memchunk_handle;
            delete_record_entry(goto_next_record(fresh));
            S.current_memchunk_handle = home;
            return fresh;
        }
        mem_shift(p, static_cast<long>(d));
    }
    store_text(p, text, escapes);
    return p;
}

RECORD_POS free_memchunks()
{
    free_chain();
    return initialize_memory();
}

void free_memblock()
{
    free_chain();
}

} // namespace kovra

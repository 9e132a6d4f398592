#pragma once
// The first byte of an import fuzz target's input, which says how the rest
// (the file) is imported:
//   bits 0 to 3  the cleaning switches: leading blanks, trailing blanks,
//                leading zeros, cut to 20 characters
//   bit 4        every field (else fields 1 and 3)
//   bits 5 to 7  the one second reading, checked against the first (record
//                by record): 0 none; 1 to 3 in parts into the store; 4 to
//                6 in parts straight into a lookup file's form; 7 in parts
//                on reading threads, into the store, for a file whose
//                length is a multiple of 4, else as 4 to 6.
// The file's length gives the number of parts: 2 to 9 on the calling thread
// (fuzz_init.cpp), 2 or 3 on threads. On a busy machine each thread started
// costs more than the reading of a small file, so only about one input in
// 32 starts them.

#include "common/parallel.h"
#include "records/record_import.h"

#include <cstddef>
#include <cstdint>

namespace kovra::fuzz {

struct ImportChoice {
    enum class Way { none, parts, sink };

    ImportChoice(std::uint8_t byte, std::uint64_t length)
    {
        switches.strip_lead_spaces = (byte & 0x01) != 0;
        switches.strip_trail_spaces = (byte & 0x02) != 0;
        switches.strip_zeroes = (byte & 0x04) != 0;
        switches.strip_trunc = (byte & 0x08) != 0;
        all_fields = (byte & 0x10) != 0;
        const unsigned second = byte >> 5;
        threads = second == 7 && length % 4 == 0;
        if (second == 0)
            way = Way::none;
        else if (second <= 3 || threads)
            way = Way::parts;
        else
            way = Way::sink;
        parts = threads ? 2 + length / 4 % 2 : 2 + length % 8;
    }

    // The part size that cuts length bytes into at most parts pieces: a
    // multiple of unit (a record's length), at least one unit.
    std::uint64_t part_size(std::uint64_t length, std::uint64_t unit = 1) const
    {
        if (unit == 0)
            unit = 1;
        const std::uint64_t piece = (length + parts - 1) / parts;
        const std::uint64_t units = (piece + unit - 1) / unit;
        return (units ? units : 1) * unit;
    }

    // The import's options: the switches, and every field or fields 1 and 3.
    IMPORT_OPTIONS options() const
    {
        IMPORT_OPTIONS o;
        o.all_fields = all_fields;
        o.fields = {1, 3};
        o.switches = switches;
        return o;
    }

    IMPORT_SWITCHES switches;
    bool all_fields = true;
    Way way = Way::none;
    std::uint64_t parts = 1;
    bool threads = false; // read on a pool of threads, as outside the fuzz targets
};

// Lets run_in_order start threads while it lives, when asked to.
class ReadingThreads {
public:
    explicit ReadingThreads(bool wanted) : before_(run_in_order_thread_limit)
    {
        if (wanted)
            run_in_order_thread_limit = static_cast<std::size_t>(-1);
    }
    ~ReadingThreads() { run_in_order_thread_limit = before_; }
    ReadingThreads(const ReadingThreads&) = delete;
    ReadingThreads& operator=(const ReadingThreads&) = delete;

private:
    std::size_t before_;
};

} // namespace kovra::fuzz

#pragma once
// A file read through a fixed buffer, byte by byte or in blocks, with the
// one-byte step back that line reading needs and the position that the
// progress bar follows. Every read is bounded by what the file really holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace kovra {

// How RecordInput reads a file's bytes: pread(2), unless a test puts a read
// that fails in its place.
using PositionalRead = ssize_t (*)(int fd, void* buffer, std::size_t size, off_t offset);
extern PositionalRead record_input_pread;

class RecordInput {
public:
    RecordInput() = default;
    ~RecordInput();
    RecordInput(const RecordInput&) = delete;
    RecordInput& operator=(const RecordInput&) = delete;

    // False when the file cannot be opened or is not a regular file.
    bool open(const std::string& path);
    // Reads bytes already in memory as if they were the file (the fuzz
    // targets' entry); data must outlive the reading.
    bool open_memory(const std::uint8_t* data, std::size_t size);
    // Reads the bytes [start, end) of the file that whole has open, as if
    // they were a file of their own that ends at end (offsets stay the
    // whole file's). The part shares whole's descriptor and must not
    // outlive it; parts of one file may be read on several threads at once.
    bool open_part(const RecordInput& whole, std::uint64_t start, std::uint64_t end);
    void close();
    bool is_open() const { return fd_ >= 0 || memory_ != nullptr; }
    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // The offset of the next byte get() returns.
    std::uint64_t tell() const { return buffer_start_ + pos_; }
    // Positions at offset (clamped to the file's length).
    void seek(std::uint64_t offset);

    // True once a read of the file has failed, or found it shorter than it
    // was when opened: what was read then is not the whole file.
    bool failed() const { return failed_; }

    // The next byte, or -1 at the end of the file (or on a read error).
    int get()
    {
        if (pos_ < filled_)
            return buffer_[pos_++];
        return refill_and_get();
    }
    // Steps back over the byte that get() returned last.
    void unget()
    {
        if (pos_ > 0)
            --pos_;
    }
    // Up to n bytes into dest; the number of bytes read.
    std::size_t read(void* dest, std::size_t n);
    // Skips up to n bytes; the number skipped.
    std::uint64_t skip(std::uint64_t n);

    // Direct access to the buffered bytes, for fast scans: the bytes from
    // the current position to the end of the buffer (refilled when empty;
    // empty at the end of the file).
    const std::uint8_t* peek(std::size_t& available);
    void consume(std::size_t n) { pos_ += n; }

private:
    int refill_and_get();
    bool refill();

    static constexpr std::size_t buffer_size = 64 * 1024;
    int fd_ = -1;
    bool owns_fd_ = false;
    const std::uint8_t* memory_ = nullptr; // open_memory's bytes, instead of fd_
    std::uint64_t size_ = 0;
    std::uint64_t buffer_start_ = 0; // file offset of buffer_[0]
    std::size_t pos_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
    std::uint8_t buffer_[buffer_size];
};

} // namespace kovra

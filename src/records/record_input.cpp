#include "records/record_input.h"

#include "platform/temp_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

PositionalRead record_input_pread = ::pread;

RecordInput::~RecordInput()
{
    close();
}

bool RecordInput::open(const std::string& path)
{
    close();
    // A FIFO or a device is refused at once, not waited on.
    std::uint64_t size = 0;
    const int fd = open_regular_file(path, &size);
    if (fd < 0)
        return false;
    fd_ = fd;
    owns_fd_ = true;
    size_ = size;
    buffer_start_ = 0;
    pos_ = filled_ = 0;
    return true;
}

bool RecordInput::open_memory(const std::uint8_t* data, std::size_t size)
{
    close();
    static const std::uint8_t nothing = 0;
    memory_ = data ? data : &nothing;
    size_ = data ? size : 0;
    return true;
}

bool RecordInput::open_part(const RecordInput& whole, std::uint64_t start, std::uint64_t end)
{
    close();
    if (!whole.is_open())
        return false;
    memory_ = whole.memory_;
    fd_ = whole.fd_;
    owns_fd_ = false;
    size_ = end < whole.size_ ? end : whole.size_;
    buffer_start_ = start < size_ ? start : size_;
    pos_ = filled_ = 0;
    return true;
}

void RecordInput::close()
{
    if (fd_ >= 0 && owns_fd_)
        ::close(fd_);
    fd_ = -1;
    owns_fd_ = false;
    memory_ = nullptr;
    size_ = 0;
    buffer_start_ = 0;
    pos_ = filled_ = 0;
    failed_ = false;
}

void RecordInput::seek(std::uint64_t offset)
{
    if (offset > size_)
        offset = size_;
    if (offset >= buffer_start_ && offset <= buffer_start_ + filled_) {
        pos_ = static_cast<std::size_t>(offset - buffer_start_);
        return;
    }
    buffer_start_ = offset;
    pos_ = filled_ = 0;
}

bool RecordInput::refill()
{
    if (!is_open())
        return false;
    buffer_start_ += filled_;
    pos_ = filled_ = 0;
    // Never past the length the file had when opened: what a writer adds
    // meanwhile is not part of what we were asked to read.
    if (buffer_start_ >= size_)
        return false;
    const std::uint64_t left = size_ - buffer_start_;
    const std::size_t want = left < buffer_size ? static_cast<std::size_t>(left) : buffer_size;
    if (memory_) {
        std::memcpy(buffer_, memory_ + buffer_start_, want);
        filled_ = want;
        return true;
    }
    for (;;) {
        const ssize_t n = record_input_pread(fd_, buffer_, want, static_cast<off_t>(buffer_start_));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // An error, or the file cut short since it was opened: not its end.
            failed_ = true;
            return false;
        }
        filled_ = static_cast<std::size_t>(n);
        return true;
    }
}

int RecordInput::refill_and_get()
{
    if (!refill())
        return -1;
    return buffer_[pos_++];
}

const std::uint8_t* RecordInput::peek(std::size_t& available)
{
    if (pos_ >= filled_ && !refill()) {
        available = 0;
        return buffer_;
    }
    available = filled_ - pos_;
    return buffer_ + pos_;
}

std::size_t RecordInput::read(void* dest, std::size_t n)
{
    auto* out = static_cast<std::uint8_t*>(dest);
    std::size_t done = 0;
    while (done < n) {
        std::size_t available = 0;
        const std::uint8_t* p = peek(available);
        if (available == 0)
            break;
        const std::size_t take = available < n - done ? available : n - done;
        std::memcpy(out + done, p, take);
        pos_ += take;
        done += take;
    }
    return done;
}

std::uint64_t RecordInput::skip(std::uint64_t n)
{
    const std::uint64_t here = tell();
    const std::uint64_t target = n > size_ - here ? size_ : here + n;
    seek(target);
    return target - here;
}

} // namespace kovra

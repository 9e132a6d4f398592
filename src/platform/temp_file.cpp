#include "platform/temp_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace kovra {

std::string temp_directory()
{
    const char* t = std::getenv("TMPDIR");
    if (t && t[0] == '/')
        return t;
    return "/tmp";
}

std::optional<TempFile> TempFile::create(const std::string& dir, const std::string& prefix)
{
    std::string folder = dir.empty() ? temp_directory() : dir;
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkstemp creates the file with O_EXCL and mode 0600 under a random name.
    const int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return TempFile(std::string(buf.data()), fd);
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), keep_(other.keep_)
{
    other.fd_ = -1;
    other.keep_ = true;
}

TempFile& TempFile::operator=(TempFile&& other) noexcept
{
    if (this != &other) {
        // Let go of the file held so far as the destructor would, then take
        // the other one; the members stay alive throughout.
        close();
        if (!keep_ && !path_.empty())
            ::unlink(path_.c_str());
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        keep_ = other.keep_;
        other.fd_ = -1;
        other.keep_ = true;
    }
    return *this;
}

TempFile::~TempFile()
{
    close();
    if (!keep_ && !path_.empty())
        ::unlink(path_.c_str());
}

void TempFile::close()
{
    (void)close_checked();
}

bool TempFile::close_checked()
{
    if (fd_ < 0)
        return true;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
}

namespace {

bool write_all_at(int fd, const unsigned char* data, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Past this much unflushed data the disk is asked to start writing it, so
// that the flush at the end waits only for the last of a large file.
constexpr std::uint64_t early_write_back = 2 * 1024 * 1024;
// A file that grows past this size is also flushed by a thread of its own,
// each time this much more has been written: a disk may hold written data
// in its cache until it is flushed, and a flush costs in proportion to what
// it holds, so flushing as the file grows leaves little for commit.
constexpr std::uint64_t background_flush_start = 8 * 1024 * 1024;
constexpr std::uint64_t background_flush_step = 4 * 1024 * 1024;

bool write_atomically(const std::string& target, const unsigned char* data, std::size_t size)
{
    AtomicFileWriter out(target);
    return out.is_open() && out.append(data, size) && out.commit();
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& link_or_target)
    : target_(resolve_link(link_or_target))
{
    const std::filesystem::path target_path(target_);
    std::string dir = target_path.parent_path().string();
    if (dir.empty())
        dir = ".";
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    // A file the user may not write stays as it is, as writing it in place
    // would: the rename would otherwise replace it regardless.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        return;
    tmp_ = TempFile::create(dir, "." + target_path.filename().string() + ".");
    if (!tmp_) {
        // A folder the user may not write can still hold a file the user
        // may: that one is written in place, as a plain save would.
        if (exists && S_ISREG(st.st_mode) &&
            (errno == EACCES || errno == EPERM || errno == EROFS)) {
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            in_place_ = true;
        }
        return;
    }
    fd_ = tmp_->fd();
    if (exists) {
        mode_ = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }
}

struct AtomicFileWriter::Flusher {
    std::mutex mutex;
    std::condition_variable more;
    std::uint64_t written = 0; // guarded by mutex
    bool stop = false;         // guarded by mutex
    std::thread thread;
};

void AtomicFileWriter::start_flushing()
{
    try {
        flusher_ = std::make_unique<Flusher>();
        Flusher* f = flusher_.get();
        f->written = written_;
        f->thread = std::thread([this, f] {
            std::uint64_t synced = 0;
            std::unique_lock<std::mutex> lock(f->mutex);
            for (;;) {
                f->more.wait(
                    lock, [&] { return f->stop || f->written - synced >= background_flush_step; });
                if (f->stop)
                    return;
                const std::uint64_t reached = f->written;
                lock.unlock();
                if (::fdatasync(fd_) != 0)
                    failed_ = true;
                synced = reached;
                lock.lock();
            }
        });
    } catch (...) {
        // No thread: commit's flush does all of it, as for a small file.
        flusher_.reset();
    }
}

void AtomicFileWriter::stop_flushing()
{
    if (!flusher_)
        return;
    {
        const std::lock_guard<std::mutex> lock(flusher_->mutex);
        flusher_->stop = true;
    }
    flusher_->more.notify_one();
    flusher_->thread.join();
    flusher_.reset();
}

AtomicFileWriter::~AtomicFileWriter()
{
    stop_flushing();
    if (in_place_ && fd_ >= 0)
        ::close(fd_);
    // tmp_ closes and removes the temporary file unless commit kept it.
}

bool AtomicFileWriter::append(const void* data, std::size_t size)
{
    if (!write_at(written_, data, size))
        return false;
    written_ += size;
    if (written_ - flushed_ >= early_write_back) {
        // Only a request: commit's fsync still waits for every byte.
        (void)::sync_file_range(fd_, static_cast<off_t>(flushed_),
                                static_cast<off_t>(written_ - flushed_), SYNC_FILE_RANGE_WRITE);
        flushed_ = written_;
        if (!flusher_ && written_ >= background_flush_start)
            start_flushing();
        if (flusher_) {
            {
                const std::lock_guard<std::mutex> lock(flusher_->mutex);
                flusher_->written = written_;
            }
            flusher_->more.notify_one();
        }
    }
    return !failed_;
}

bool AtomicFileWriter::write_at(std::uint64_t offset, const void* data, std::size_t size)
{
    if (!is_open())
        return false;
    if (!write_all_at(fd_, static_cast<const unsigned char*>(data), size, offset))
        failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::commit()
{
    stop_flushing();
    if (!is_open())
        return false;
    failed_ = true; // one commit only, whatever its outcome
    if (in_place_) {
        const bool flushed = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return flushed && closed;
    }
    if (::fchmod(fd_, mode_) != 0 || ::fsync(fd_) != 0)
        return false;
    fd_ = -1;
    if (!tmp_->close_checked())
        return false;
    if (::rename(tmp_->path().c_str(), target_.c_str()) != 0)
        return false;
    tmp_->keep();
    sync_folder_of(target_);
    return true;
}

bool write_file_atomically(const std::string& target, const std::string& bytes)
{
    return write_atomically(target, reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size());
}

bool write_file_atomically(const std::string& target, const std::vector<std::uint8_t>& bytes)
{
    return write_atomically(target, bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path)
{
    return read_whole_file(path, 65536);
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path,
                                                         std::size_t block_size)
{
    return read_whole_file(path, block_size, UINT64_MAX, nullptr);
}

int open_regular_file(const std::string& path, std::uint64_t* size)
{
    return open_regular_file(path, O_RDONLY, 0, size);
}

int open_regular_file(const std::string& path, int flags, unsigned mode, std::uint64_t* size)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if
    // none comes; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

namespace {

std::optional<std::vector<std::uint8_t>> read_start(const std::string& path, std::size_t block_size,
                                                    std::uint64_t limit, bool whole_only,
                                                    ReadFailure* why);

} // namespace

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path,
                                                         std::size_t block_size,
                                                         std::uint64_t max_size, ReadFailure* why)
{
    return read_start(path, block_size, max_size, true, why);
}

std::optional<std::vector<std::uint8_t>> read_file_start(const std::string& path,
                                                         std::uint64_t max_bytes, ReadFailure* why)
{
    return read_start(path, 65536, max_bytes, false, why);
}

namespace {

std::optional<std::vector<std::uint8_t>> read_start(const std::string& path, std::size_t block_size,
                                                    std::uint64_t limit, bool whole_only,
                                                    ReadFailure* why)
{
    const auto fail = [why](ReadFailure reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (why)
        *why = ReadFailure::none;
    std::uint64_t size = 0;
    const int fd = open_regular_file(path, &size);
    if (fd < 0)
        return fail(ReadFailure::cannot_open);
    // The file's length bounds what is read: a file that grows meanwhile is
    // read as it was when opened, and one larger than its kind can hold is
    // never taken into memory.
    if (size > limit) {
        if (whole_only) {
            ::close(fd);
            return fail(ReadFailure::too_large);
        }
        size = limit;
    }
    std::vector<std::uint8_t> data;
    try {
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return fail(ReadFailure::out_of_memory);
    } catch (const std::length_error&) {
        ::close(fd);
        return fail(ReadFailure::out_of_memory);
    }
    const std::size_t block = block_size ? block_size : 1;
    std::size_t done = 0;
    while (done < data.size()) {
        const std::size_t want = std::min(block, data.size() - done);
        const ssize_t n = ::read(fd, data.data() + done, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return fail(ReadFailure::read_error);
        }
        if (n == 0) {
            // Cut short meanwhile: what is there is the file.
            data.resize(done);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return data;
}

} // namespace

bool make_directories(const std::string& dir)
{
    if (dir.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return false;
    return std::filesystem::is_directory(dir, error);
}

std::string resolve_link(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

void sync_folder_of(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

} // namespace kovra

#include "comm/local_file.h"

#include "platform/temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

namespace {

std::string folder_of(const std::string& path)
{
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

mode_t mode_for(int target_fd)
{
    struct stat st {};
    if (target_fd >= 0 && ::fstat(target_fd, &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

LocalFile::~LocalFile()
{
    close();
}

bool LocalFile::open_for_sending(const std::string& path)
{
    close();
    fd_ = open_regular_file(path, O_RDONLY, 0);
    return fd_ >= 0;
}

bool LocalFile::open_for_receiving(const std::string& path, bool append)
{
    close();
    // Opened without O_TRUNC and emptied only once the lock is held, so a
    // file another transfer is writing is not cut under it.
    const int fd = open_regular_file(path, O_RDWR | O_CREAT, 0666);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    const bool placed = append ? ::lseek(fd, 0, SEEK_END) >= 0 : ::ftruncate(fd, 0) == 0;
    if (!placed) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool LocalFile::open_for_replacing(const std::string& path)
{
    close();
    const std::string target = resolve_link(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // An existing target must be a file this user may write, as for a
        // receive straight into it, and one no other transfer holds.
        if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0)
            return false;
        target_fd_ = open_regular_file(target, O_RDONLY, 0);
        if (target_fd_ < 0 || ::flock(target_fd_, LOCK_EX | LOCK_NB) != 0) {
            close();
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    auto temp = TempFile::create(folder_of(target),
                                 "." + std::filesystem::path(target).filename().string() + ".");
    if (!temp) {
        const bool folder_refused = errno == EACCES || errno == EPERM;
        const bool exists = target_fd_ >= 0;
        close();
        // A folder this user may not write can still hold a file the user
        // may: that one is received into in place, as a save does there.
        return exists && folder_refused && open_for_receiving(target, false);
    }
    temp->keep(); // from here on this object removes or places it
    temp_path_ = temp->path();
    fd_ = ::dup(temp->fd());
    temp->close();
    if (fd_ < 0) {
        close();
        return false;
    }
    target_ = target;
    written_ = 0;
    return true;
}

long LocalFile::read(std::uint8_t* data, std::size_t size)
{
    if (fd_ < 0)
        return -1;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

std::size_t LocalFile::write(const std::uint8_t* data, std::size_t size)
{
    if (fd_ < 0)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    written_ += done;
    return done;
}

void LocalFile::drop_temp()
{
    if (!temp_path_.empty())
        ::unlink(temp_path_.c_str());
    temp_path_.clear();
    target_.clear();
    if (target_fd_ >= 0)
        ::close(target_fd_);
    target_fd_ = -1;
}

bool LocalFile::close()
{
    bool ok = true;
    if (fd_ >= 0) {
        ok = ::close(fd_) == 0;
        fd_ = -1;
    }
    drop_temp();
    return ok;
}

bool LocalFile::commit()
{
    if (!replacing())
        return close();
    if (fd_ < 0)
        return false;
    const bool stored = ::fchmod(fd_, mode_for(target_fd_)) == 0 && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!stored || !closed || ::rename(temp_path_.c_str(), target_.c_str()) != 0)
        return false;
    sync_folder_of(target_);
    temp_path_.clear();
    drop_temp();
    return true;
}

std::string LocalFile::keep_partial()
{
    if (!replacing())
        return {};
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    std::string kept;
    if (written_ > 0) {
        const std::string partial = target_ + ".partial";
        if (::chmod(temp_path_.c_str(), mode_for(target_fd_)) == 0 &&
            ::rename(temp_path_.c_str(), partial.c_str()) == 0) {
            temp_path_.clear();
            kept = partial;
        }
    }
    drop_temp();
    return kept;
}

} // namespace kovra

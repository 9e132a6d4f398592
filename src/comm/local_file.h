#pragma once
// The local file of a transfer: opened for the whole transfer, closed on
// every way out, read and written without a library buffer in between.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kovra {

class LocalFile {
public:
    LocalFile() = default;
    ~LocalFile();
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // For sending: read only, others may read it too. Only a regular file
    // is taken, and a FIFO or a device is refused at once instead of
    // waiting for a writer.
    bool open_for_sending(const std::string& path);
    // For receiving as the data arrive: emptied, or (append) kept and
    // continued at its end; created when missing. Nobody else may open it
    // meanwhile: a file that another transfer holds is refused.
    bool open_for_receiving(const std::string& path, bool append);
    // For receiving a whole file that replaces the target only once it is
    // complete: written into a temporary file beside the target (mode 0600,
    // an unguessable name), while the target, when there is one, is held
    // against other transfers and left as it is. commit() or keep_partial()
    // ends it; without either the temporary file is removed. A target in a
    // folder this user may not write is received into in place
    // (replacing() is then false).
    bool open_for_replacing(const std::string& path);

    // Fills up to size bytes, fewer only at the end of the file; -1 on a
    // read error.
    long read(std::uint8_t* data, std::size_t size);
    // How many bytes were written; fewer than size on a failure.
    std::size_t write(const std::uint8_t* data, std::size_t size);
    // False when closing reported an error (the data may not be stored).
    // A replacing file that is closed without commit is removed.
    bool close();
    bool is_open() const { return fd_ >= 0; }

    // Replacing: flushes the file to disk and puts it in place of the
    // target with the target's permissions (a new file's: 0666 less the
    // umask). False when that failed; the target is then as it was and the
    // data can still be kept with keep_partial().
    bool commit();
    // Replacing: keeps what was written under the target's name with
    // ".partial" added (replacing an older one) and returns that path; ""
    // when nothing was written (the temporary file is then removed) or it
    // could not be kept.
    std::string keep_partial();
    bool replacing() const { return !temp_path_.empty(); }

private:
    void drop_temp();

    int fd_ = -1;
    // Replacing: the target, the lock on it, the temporary file.
    std::string target_;
    int target_fd_ = -1;
    std::string temp_path_;
    std::uint64_t written_ = 0;
};

} // namespace kovra

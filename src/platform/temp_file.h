#pragma once
// Temporary files with unique, unguessable names and mode 0600, and the
// save-through-a-temporary-file rule every writer follows.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kovra {

// The system temporary directory: $TMPDIR when it is an absolute path,
// otherwise /tmp.
std::string temp_directory();

// A new, empty file, open for reading and writing, that nobody else can
// guess or read. The file is removed when the object goes unless keep() was
// called; the descriptor is closed either way.
class TempFile {
public:
    // nullopt when no file could be created in dir (empty: temp_directory()).
    static std::optional<TempFile> create(const std::string& dir = "",
                                          const std::string& prefix = "kovra-");
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const std::string& path() const { return path_; }
    int fd() const { return fd_; }
    void close();
    // Closes the descriptor; false when the close reported an error.
    bool close_checked();
    void keep() { keep_ = true; }

private:
    TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_ = -1;
    bool keep_ = false;
};

// Writes bytes to a temporary file in target's folder, flushes it to disk and
// renames it over target. The target is touched only after the whole content
// was written and checked; on any failure it is left as it was and false is
// returned. A new file gets the usual permissions (0666 less the umask), an
// existing one keeps its own.
bool write_file_atomically(const std::string& target, const std::string& bytes);
bool write_file_atomically(const std::string& target, const std::vector<std::uint8_t>& bytes);

// The same save for content made in pieces, so that a large file is
// written while the rest of it is still being made: append the pieces in
// order (write_at may fill in a part already appended, such as a header
// whose checksum is known last), then commit. Nothing replaces the target
// before commit has written, flushed and checked everything; a writer
// destroyed without a successful commit removes its temporary file.
//
//   AtomicFileWriter out(target);
//   bool ok = out.is_open() && out.append(a, n) && out.append(b, m) && out.commit();
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool is_open() const { return fd_ >= 0 && !failed_.load(); }
    // Each false once any write has failed.
    bool append(const void* data, std::size_t size);
    bool write_at(std::uint64_t offset, const void* data, std::size_t size);
    bool commit();

private:
    void start_flushing();
    void stop_flushing();

    std::string target_;
    std::optional<TempFile> tmp_;
    int fd_ = -1;
    bool in_place_ = false; // no temporary file could go beside the target
    std::atomic<bool> failed_{false};
    mode_t mode_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0; // where the early write-back has reached
    // A large file is flushed to disk in the background while it is being
    // written, so that the flush at commit waits only for its last part.
    struct Flusher;
    std::unique_ptr<Flusher> flusher_;
};

// Reads a whole file; nullopt when it cannot be opened or read, or is not
// a regular file (a FIFO or a device is refused at once, never waited on).
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path);
// The same, read block_size bytes at a time (the library copies its files
// in blocks of 2,048).
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path,
                                                         std::size_t block_size);

// Why read_whole_file gave nothing.
enum class ReadFailure {
    none,
    cannot_open,   // missing, unreadable, or not a regular file
    too_large,     // longer than the bound the caller gave
    out_of_memory, // no room for the file's bytes
    read_error,
};
// The same with a bound: a file longer than max_size bytes is not read at
// all (too_large). The room for the bytes is taken once, after the file's
// length is known; an allocation failure is an answer (out_of_memory),
// never an exception.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::string& path,
                                                         std::size_t block_size,
                                                         std::uint64_t max_size, ReadFailure* why);

// The first up to max_bytes bytes of a file (all of it when it is
// shorter), under the same rules: a reader whose kind holds only so much
// (the stated size of a file padded by a transfer) reads no more.
std::optional<std::vector<std::uint8_t>>
read_file_start(const std::string& path, std::uint64_t max_bytes, ReadFailure* why = nullptr);

// Opens a regular file for reading without ever blocking (a FIFO is
// refused at once, not waited on); the descriptor, or -1 when the file
// cannot be opened or is not a regular file. *size gets its length.
int open_regular_file(const std::string& path, std::uint64_t* size = nullptr);
// The same with open's flags and mode (O_RDWR | O_CREAT, 0666 for a file
// written into); the descriptor blocks again once it is known to be a file.
int open_regular_file(const std::string& path, int flags, unsigned mode,
                      std::uint64_t* size = nullptr);

// Creates dir and its missing parents (mode 0755); true when it exists after.
bool make_directories(const std::string& dir);

// The file a symbolic link names, so that a file replaced by a rename is the
// link's file and the link stays (a settings file kept elsewhere and linked
// into place); any other path as it is.
std::string resolve_link(const std::string& path);

// Puts the entries of the folder holding path on the disk, as fsync does for
// a file's data: a rename is only an entry in the folder, and until the
// folder is written a crash can bring the old file back. A folder that may be
// written but not read cannot be opened for this, and a failure cannot undo
// the rename: either way the file in place is the whole new content.
void sync_folder_of(const std::string& path);

} // namespace kovra

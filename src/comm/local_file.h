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
    ~LocalFile() { close(); }
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // For sending: read only, others may read it too.
    bool open_for_sending(const std::string& path);
    // For receiving: emptied, or (append) kept and continued at its end;
    // created when missing. Nobody else may open it meanwhile: a file that
    // another transfer holds is refused.
    bool open_for_receiving(const std::string& path, bool append);

    // Fills up to size bytes, fewer only at the end of the file; -1 on a
    // read error.
    long read(std::uint8_t* data, std::size_t size);
    // How many bytes were written; fewer than size on a failure.
    std::size_t write(const std::uint8_t* data, std::size_t size);
    // False when closing reported an error (the data may not be stored).
    bool close();
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace kovra

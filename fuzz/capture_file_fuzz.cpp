// The capture-file reader on any bytes: lines of at most 40 characters
// without line ends, nothing lost but the line ends and carriage returns,
// the file reader agreeing with the reader of bytes, and the lines saved
// and read again coming back the same.

#include "monitor/capture_file.h"
#include "monitor/monitor_lines.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = capture_lines(bytes);

    std::string kept, joined;
    for (char c : bytes)
        if (c != '\r' && c != '\n')
            kept += c;
    for (const std::string& l : lines) {
        if (l.size() > mon_line_width || l.find_first_of("\r\n") != std::string::npos)
            __builtin_trap();
        joined += l;
    }
    if (joined != kept)
        __builtin_trap();
    if (capture_lines(capture_bytes(lines)) != lines)
        __builtin_trap();

    // The file reader (read_mon_line on a FILE) reads the same lines.
    auto file = TempFile::create();
    if (!file)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(file->fd(), data + done, size - done);
        if (n <= 0)
            return 0;
        done += static_cast<std::size_t>(n);
    }
    file->close();
    std::vector<std::string> loaded{"before"};
    if (load_capture_file(file->path(), loaded) != CaptureLoad::loaded || loaded != lines)
        __builtin_trap();
    return 0;
}

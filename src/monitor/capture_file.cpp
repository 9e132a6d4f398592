#include "monitor/capture_file.h"

#include "monitor/monitor_lines.h"
#include "platform/temp_file.h"

#include <unistd.h>

namespace kovra {

namespace {

// The bytes of a capture file, one at a time, with one byte of look-back.
struct FileSource {
    std::FILE* file;
    int get() { return std::fgetc(file); }
    void unget(int c) { std::ungetc(c, file); }
};

struct BufferSource {
    std::string_view bytes;
    std::size_t pos = 0;
    int get() { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : -1; }
    void unget(int) { --pos; }
};

template <class Source> int read_line_from(Source& in, std::string& line)
{
    line.clear();
    bool any = false;
    for (;;) {
        int c = in.get();
        if (c < 0)
            return any ? 1 : 0;
        any = true;
        if (c == '\n')
            return 1;
        if (c == '\r')
            continue;
        line.push_back(static_cast<char>(c));
        if (line.size() < mon_line_width)
            continue;
        // A full line: a line feed right after it is still its own end
        // (carriage returns, skipped everywhere, are skipped on the way to
        // it too, so a 40-character line saved with CR LF loads as one
        // line); any other byte begins the next line.
        do
            c = in.get();
        while (c == '\r');
        if (c >= 0 && c != '\n')
            in.unget(c);
        return 1;
    }
}

} // namespace

int read_mon_line(std::FILE* read_file, std::string& line)
{
    FileSource in{read_file};
    return read_line_from(in, line);
}

std::vector<std::string> capture_lines(std::string_view bytes)
{
    BufferSource in{bytes};
    std::vector<std::string> lines;
    std::string line;
    while (read_line_from(in, line) == 1)
        lines.push_back(line);
    return lines;
}

CaptureLoad load_capture_file(const std::string& path, std::vector<std::string>& lines)
{
    // A FIFO or a device would be waited on for ever: only a regular file.
    const int fd = open_regular_file(path);
    if (fd < 0)
        return CaptureLoad::cannot_open;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return CaptureLoad::cannot_open;
    }
    std::vector<std::string> read;
    std::string line;
    while (read_mon_line(file, line) == 1)
        read.push_back(line);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return CaptureLoad::read_error;
    lines = std::move(read);
    return CaptureLoad::loaded;
}

std::string capture_bytes(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const std::string& l : lines)
        size += l.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& l : lines) {
        bytes += l;
        bytes += '\n';
    }
    return bytes;
}

bool save_capture_file(const std::string& path, const std::vector<std::string>& lines)
{
    return write_file_atomically(path, capture_bytes(lines));
}

std::string capture_path_with_extension(const std::string& path)
{
    // The file's own name decides: a point in a folder's name (~/my.data/x)
    // is no extension.
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.find('.', name) == std::string::npos ? path + ".cap" : path;
}

std::string capture_folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace kovra

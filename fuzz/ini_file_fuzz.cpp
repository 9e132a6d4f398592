// The settings reader on arbitrary file content: every lookup must give an
// answer, and a write must keep the file parseable.

#include "platform/ini_file.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto tmp = kovra::TempFile::create();
    if (!tmp)
        return 0;
    if (size && ::write(tmp->fd(), data, size) < 0)
        return 0;
    tmp->close();
    kovra::IniFile ini(tmp->path());
    (void)ini.get_string("DIRECT", "P_DIRECT", "", 255);
    (void)ini.get_int("MAIN_WINDOW", "CX", 437);
    ini.write_string("DIRECT", "P_DIRECT", "/x");
    if (ini.get_string("DIRECT", "P_DIRECT", "", 255) != "/x")
        __builtin_trap();
    return 0;
}

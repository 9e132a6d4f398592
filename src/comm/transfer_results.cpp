#include "comm/transfer_results.h"

#include <array>

namespace kovra {

const std::string& transfer_status_text(int result)
{
    static const std::array<std::string, 9> texts = {
        "Completed",     "Transmit Error", "User Abort",       "No Carrier",    "Modem Error",
        "Dial Canceled", "File Error",     "Retries Exceeded", "Timeout Error",
    };
    if (result > 0 || result < -8)
        return texts[1];
    return texts[static_cast<std::size_t>(-result)];
}

std::string partial_file_note(const std::string& partial_name)
{
    return "Incomplete file kept as " + partial_name;
}

} // namespace kovra

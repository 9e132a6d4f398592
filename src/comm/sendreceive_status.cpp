#include "comm/sendreceive_status.h"

namespace kovra {

std::array<std::string, 6> sendreceive_status_texts(const COMM_SETUP& setup)
{
    const char* const parity_letters = "NOE";
    std::string format(1, setup.parity < 3 ? parity_letters[setup.parity] : '?');
    format += std::to_string(setup.databits);
    format += std::to_string(setup.stopbits);
    return {
        setup.interface_mode != 0 ? "MODEM" : "DIRECT",
        std::to_string(setup.baudrate),
        format,
        "COM" + std::to_string(setup.port),
        setup.protocol == 1 ? "XMODEM" : "NONE",
        setup.filemode == 1 ? "INCREMENT" : "APPEND",
    };
}

} // namespace kovra

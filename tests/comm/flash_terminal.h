#pragma once
// A terminal taking a firmware upgrade, written for the tests: it asks with
// "C" (or NAK for the 8-bit sum), takes packets of SOH, block number, its
// complement, 1024 data bytes and the check, judges each one itself and
// answers as its script says, and keeps everything it saw. It reads the
// line byte by byte, so its count of bytes is the line's.

#include "comm/xmodem.h"
#include "comm_test_support.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kovra::test {

// An upgrade file whose image is `image_size` bytes of a pattern, with its
// head and its CRC.
inline std::vector<std::uint8_t> upgrade_file_bytes(std::size_t image_size, unsigned seed = 1)
{
    std::vector<std::uint8_t> f = {'K', 'V', 0x01, 0x17};
    const auto image = pattern_bytes(image_size, seed);
    f.insert(f.end(), image.begin(), image.end());
    const std::uint16_t crc = crc_update(image.data(), image.size(), 0);
    f.push_back(static_cast<std::uint8_t>(crc >> 8));
    f.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return f;
}

struct FlashTerminal {
    struct Packet {
        std::vector<std::uint8_t> bytes;
        bool good = false; // header, number and check as expected
    };

    bool crc_mode = true;
    // The answer to packet `index` (from 0, resends counted); the default
    // is ACK for a good packet and NAK for a bad one.
    std::function<int(std::size_t index, const Packet& packet)> answer;
    // How long it waits for the next packet before it gives up.
    std::uint32_t patience_ms = 8000;
    // When not 0, the start character is sent again at this interval until
    // the first byte comes (as long as patience_ms), as a terminal asks
    // until a sender answers.
    std::uint32_t ask_again_ms = 0;

    std::vector<Packet> packets;
    std::vector<std::uint8_t> image; // the data of the accepted blocks, padding included
    std::uint64_t bytes_seen = 0;
    int eots = 0;
    int cans = 0;

    std::size_t packet_size() const { return xmodem::long_block_size + (crc_mode ? 5 : 4); }

    void run(Peer& p)
    {
        using namespace xmodem;
        p.send(crc_mode ? CRC_START : NAK);
        std::uint32_t expected = 1;
        int first = -1;
        if (ask_again_ms != 0) {
            for (std::uint32_t asked = 0; first < 0 && asked < patience_ms; asked += ask_again_ms) {
                first = p.next(ask_again_ms);
                if (first < 0)
                    p.send(crc_mode ? CRC_START : NAK);
            }
            if (first < 0)
                return;
        }
        for (bool have_first = first >= 0;; have_first = false) {
            if (!have_first)
                first = p.next(patience_ms);
            if (first < 0)
                return;
            ++bytes_seen;
            if (first == EOT) {
                ++eots;
                p.send(ACK);
                return;
            }
            if (first == CAN) {
                ++cans;
                for (int b; (b = p.next(700)) >= 0;) {
                    ++bytes_seen;
                    if (b == CAN)
                        ++cans;
                }
                return;
            }
            Packet packet;
            packet.bytes.push_back(static_cast<std::uint8_t>(first));
            while (packet.bytes.size() < packet_size()) {
                const int b = p.next(1000);
                if (b < 0)
                    break;
                ++bytes_seen;
                packet.bytes.push_back(static_cast<std::uint8_t>(b));
            }
            packet.good = judge(packet.bytes, expected);
            packets.push_back(packet);
            const int a = answer ? answer(packets.size() - 1, packet) : (packet.good ? ACK : NAK);
            if (a == ACK && packet.good) {
                image.insert(image.end(), packet.bytes.begin() + 3,
                             packet.bytes.begin() + 3 + long_block_size);
                ++expected;
            }
            if (a >= 0)
                p.send(static_cast<std::uint8_t>(a));
        }
    }

    bool judge(const std::vector<std::uint8_t>& b, std::uint32_t number) const
    {
        using namespace xmodem;
        if (b.size() != packet_size() || b[0] != SOH)
            return false;
        if (b[1] != (number & 0xFF) || b[2] != 255 - (number & 0xFF))
            return false;
        const std::uint8_t* data = b.data() + 3;
        if (crc_mode) {
            const std::uint16_t crc = crc_update(data, long_block_size, 0);
            return b[3 + long_block_size] == (crc >> 8) && b[4 + long_block_size] == (crc & 0xFF);
        }
        return b[3 + long_block_size] == block_sum(data, long_block_size);
    }
};

} // namespace kovra::test

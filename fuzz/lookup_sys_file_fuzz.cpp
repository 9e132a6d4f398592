// The lookup system file reader on arbitrary content, through the lookup
// editor's recognition (so padding and libraries are met too): every input
// gives one of the reader's answers, and a file that loaded saves and loads
// again to the same records and name.

#include "common/checksum.h"
#include "common/hand_over.h"
#include "fuzz_files.h"
#include "platform/temp_file.h"
#include "records/edit_file.h"
#include "records/lookup_sys_file.h"
#include "records_fuzz_checks.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

int copy_as_member(const std::string& library, std::optional<kovra::TempFile>& member)
{
    return kovra::fuzz::copy_to_temp(library, member);
}

// A lookup system file holding texts (none longer than 250 bytes) under
// name: the header, then each record's lead, checksum, length and text.
std::vector<std::uint8_t> lookup_image_of(const std::vector<std::string>& texts,
                                          const std::string& name)
{
    using namespace kovra;
    std::vector<std::uint8_t> image(lookup_header_size, 0);
    const std::vector<std::uint8_t> records = fuzz::saved_bytes_of(texts);
    image.insert(image.end(), records.begin(), records.end());
    const std::size_t size = image.size();
    for (int i = 0; i < 4; ++i) {
        image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        image[static_cast<std::size_t>(16 + i)] =
            static_cast<std::uint8_t>(texts.size() >> (24 - 8 * i));
    }
    image[4] = lookup_kind_letter;
    std::copy(name.begin(), name.end(), image.begin() + 5);
    if (!append_checksum(image, checksum_header_slot))
        __builtin_trap();
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    // Only inputs that reach the system file readers: the text import has
    // its own target.
    if (size < 5 || (data[4] != 'R' && data[4] != 'r' && data[4] != 'I' && data[4] != 'S'))
        return 0;
    fuzz::start_records();
    int result = 0;
    std::optional<TempFile> through_file;
    if (size % 8 == 1) {
        // One input in eight goes through a file and the editor's
        // recognition, where a library's member is copied and read back,
        // and what it loaded is saved through the writer.
        through_file = fuzz::input_file(data, size);
        if (!through_file)
            return 0;
        hand_overs.choose_library_member = [](void*, const std::string& library, char,
                                              std::optional<TempFile>& member) {
            return copy_as_member(library, member);
        };
        result =
            read_edit_file(through_file->path(), lookup_file_type,
                           [](std::vector<FIELD_DESCRIPTOR>&, IMPORT_SWITCHES&) { return false; });
        hand_overs = HAND_OVERS{};
    } else {
        // The rest from memory, at the reader's own speed.
        result = read_lookup_sys_file(std::vector<std::uint8_t>(data, data + size));
    }
    const std::uint32_t n = fuzz::walk_store();
    if (result > 0) {
        if (static_cast<std::uint32_t>(result) != n)
            __builtin_trap();
        if (lookup_records_too_long() == 0) {
            std::vector<std::string> before;
            for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
                before.push_back(record_text(p));
            const std::string name = record_file.sys_file_name;
            // The file these records make, laid out here byte by byte.
            const std::vector<std::uint8_t> image = lookup_image_of(before, name);
            if (through_file) {
                // The writer must give exactly those bytes.
                const std::string saved = through_file->path() + ".LKK";
                const int written = save_lookup_sys_file(saved, nullptr);
                const auto bytes = read_whole_file(saved);
                std::remove(saved.c_str());
                if (written != 1 || !bytes || *bytes != image)
                    __builtin_trap();
            }
            free_memchunks();
            if (read_lookup_sys_file(image) != result || record_file.sys_file_name != name)
                __builtin_trap();
            std::size_t i = 0;
            for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
                if (record_text(p) != before.at(i++))
                    __builtin_trap();
        }
    }
    reset_record_store_state();
    return 0;
}

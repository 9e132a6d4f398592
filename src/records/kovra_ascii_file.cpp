#include "records/kovra_ascii_file.h"

#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_lines.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <array>
#include <cstring>
#include <new>
#include <optional>

namespace kovra {

namespace {

// One header line of at most 8 characters; nullopt when there is none or
// it is longer.
std::optional<std::string> read_name_line(RecordInput& file)
{
    std::array<char, kovra_ascii_line_size> line{};
    std::size_t length = 0;
    bool cut = false;
    if (!read_line(file, line.data(), line.size(), &length, &cut) || cut ||
        length > record_file_name_length)
        return std::nullopt;
    // A name ends at its first zero byte, as in a lookup system file's
    // header, so that a name reads the same in both forms.
    return std::string(line.data(), strnlen(line.data(), length));
}

bool unfit(std::string_view text)
{
    return text.size() > saved_record_max_length ||
           text.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view fitted(std::string_view text)
{
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.substr(0, saved_record_max_length);
}

} // namespace

int read_kovra_ascii_form(RecordInput& file, int file_type)
{
    const std::optional<std::string> name = read_name_line(file);
    if (!name)
        return file.failed() ? report_read_error() : 0;
    const std::optional<std::string> program_name = read_name_line(file);
    if (!program_name)
        return file.failed() ? report_read_error() : 0;
    record_file.sys_file_name = *name;
    record_file.data_program_name = file_type == data_file_type ? *program_name : std::string();
    return read_kovra_ascii_file(file);
}

int read_kovra_ascii_file(RecordInput& file)
{
    ProgressScope progress(translation_progress.caption, translation_progress.label,
                           static_cast<long>(file.size()));
    ProgressPacer pacer(progress, file.size());
    std::array<char, kovra_ascii_line_size> line{};
    int lines = 0;
    unsigned long cut_lines = 0;
    RECORD_POS at = goto_first_record();
    for (;;) {
        std::size_t length = 0;
        bool cut = false;
        if (!read_line(file, line.data(), line.size(), &length, &cut))
            break;
        at = insert_record_entry(at, std::string_view(line.data(), length));
        if (!at) {
            report_out_of_memory();
            return -1;
        }
        at = goto_next_record(at);
        ++lines;
        cut_lines += cut;
        pacer.update(file.tell());
    }
    pacer.finish(file.tell());
    // A failed read is no end of the file: what came before is not all.
    if (file.failed())
        return report_read_error();
    if (cut_lines) {
        const std::string text = std::to_string(cut_lines) +
                                 " line(s) longer than 250 characters were cut to 250 characters.";
        warn_user(text.c_str(), "Open File");
    }
    return lines;
}

std::uint32_t ascii_records_unfit()
{
    std::uint32_t n = 0;
    for_each_record_text([&](std::string_view text) { n += unfit(text); });
    return n;
}

int write_ascii_file(std::string& out, std::uint32_t* cut)
{
    std::uint32_t cut_records = 0;
    bool written = true;
    for_each_record_text([&](std::string_view text) {
        cut_records += unfit(text);
        written = written && write_line(out, fitted(text)) == 1;
    });
    if (cut)
        *cut = cut_records;
    return written ? 1 : -1;
}

bool build_kovra_ascii_image(int file_type, const std::string& lookup_name, std::string& image,
                             std::uint32_t* cut)
{
    try {
        image.clear();
        std::size_t room = 16 + 3 * record_file_name_length;
        for (const MEMCHUNK* c = record_store.first_memchunk_handle; c; c = c->nhandle)
            room += c->mark_offset + std::size_t{c->record_count};
        image.reserve(room);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const bool data = file_type == data_file_type;
    // A name line holds the name up to any line break in it, at most 8
    // characters, so the header stays three lines.
    const auto name_line = [](std::string_view name) { return cut_file_name(fitted(name)); };
    if (write_line(image, data ? "D" : "L") < 0 ||
        write_line(image, name_line(data ? record_file.sys_file_name : lookup_name)) < 0 ||
        write_line(image, data ? name_line(record_file.data_program_name) : std::string()) < 0 ||
        write_ascii_file(image, cut) < 0) {
        image.clear();
        image.shrink_to_fit();
        return false;
    }
    return true;
}

} // namespace kovra

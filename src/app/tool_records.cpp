// Lookup and data files in kovra-tool: info, dump and convert of lookup
// system files (.lkk), Kovra ASCII lookup and data files (.dat), and the
// dBase (.dbf) and text files the importer reads, through the file
// editor's own reader and importer.

#include "app/tool_registry.h"
#include "common/byte_order.h"
#include "common/checksum.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"
#include "records/edit_file.h"
#include "records/kovra_ascii_file.h"
#include "records/lookup_sys_file.h"
#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_input.h"
#include "records/record_store.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace kovra::tool {

namespace {

// The import choices of dump and convert, set from their options.
IMPORT_OPTIONS import_options;
bool write_lookup_as_ascii = false;
std::string program_name_option;
// The names of the fields the last import took, as the translate dialog
// showed them.
std::vector<std::string> imported_fields;

std::string fields_text;

bool parse_fields(std::string* why)
{
    import_options.all_fields = fields_text.empty() || fields_text == "all";
    import_options.fields.clear();
    if (import_options.all_fields)
        return true;
    std::size_t from = 0;
    while (from <= fields_text.size()) {
        const std::size_t comma = std::min(fields_text.find(',', from), fields_text.size());
        const std::string item = fields_text.substr(from, comma - from);
        if (item.empty() || item.size() > 5 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(item) < 1) {
            *why = "--fields takes \"all\" or field numbers from 1 separated by commas, not \"" +
                   fields_text + "\"";
            return false;
        }
        import_options.fields.push_back(std::stoi(item));
        from = comma + 1;
    }
    return true;
}

// A stated size past the file's end with a first byte that no text starts
// with: a system file cut short in a transfer, which the reader of its kind
// refuses, rather than text that happens to hold its kind letter.
bool is_cut_system_file(const FileHead& head, std::uint64_t length)
{
    return head.bytes.size() >= 5 && length > head.size && head.bytes[0] < 0x20;
}

// A lookup system file: the kind letter R, and a stated size that the
// file's length matches (zero padding allowed), or that runs past it.
bool is_lookup_head(const FileHead& head)
{
    if (head.bytes.size() < 5 || head.bytes[4] != lookup_kind_letter)
        return false;
    const std::uint64_t stated = read_be32(head.bytes.data());
    return stated == head.size || (stated < head.size && head.zero_from(stated)) ||
           is_cut_system_file(head, stated);
}

// "L" or "D" alone on the first line: the Kovra ASCII form.
char ascii_form_letter(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 2 || (bytes[1] != '\r' && bytes[1] != '\n'))
        return 0;
    const char c = static_cast<char>(bytes[0] & ~0x20);
    return c == 'L' || c == 'D' ? c : 0;
}

// What no other kind claims goes to the text import, as the file editor
// sends it there: the import keeps the characters 32 to 126 of each field,
// so a BEL, a form feed or the zero bytes of a UTF-16 export fall away.
// Only a dump's JSON is not taken for text.
bool is_text(const FileHead& head)
{
    return !looks_like_json(head.bytes);
}

void empty_store()
{
    reset_record_store_state();
    reset_record_file_state();
    reset_record_import_state();
    initialize_memory();
}

// Where an import's records go during read_as_editor, for as long as it
// reads.
class SinkScope {
public:
    explicit SinkScope(ImportSink* sink) { record_import.sink = sink; }
    ~SinkScope() { record_import.sink = nullptr; }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;
};

// An import's records counted and dropped: info needs no more.
class CountingSink final : public ImportSink {
public:
    bool add(std::string_view) override { return true; }
    void reserve(PartRecords&, std::size_t) const override {}
    void put(PartRecords& part, std::string_view) const override { ++part.count; }
    void prepare(PartRecords&) const override {}
    std::size_t take(PartRecords& part) override { return part.count; }
};

// Reads a file as the file editor of that kind opens it (the importer with
// the options of the command line). The number of records, or the
// reader's answer 0 / -1 after its own messages. An import's records go to
// sink when one is given, the records of any other file to the store.
int read_as_editor(const std::string& path, int file_type, ImportSink* sink = nullptr)
{
    empty_store();
    record_file.file_type = file_type;
    imported_fields.clear();
    const TranslateChoice preset = preset_translate_choice(import_options);
    const SinkScope scope(sink);
    return read_edit_file(path, file_type,
                          [&preset](std::vector<FIELD_DESCRIPTOR>& table, IMPORT_SWITCHES& s) {
                              if (!preset(table, s))
                                  return false;
                              for (const FIELD_DESCRIPTOR& f : table) {
                                  if (!f.import_field)
                                      continue;
                                  std::string name = f.field_name;
                                  while (!name.empty() && name.back() == ' ')
                                      name.pop_back();
                                  imported_fields.push_back(name);
                              }
                              return true;
                          });
}

// Passes every prompt on and keeps the message boxes' texts: an import
// that says it stopped part-way has kept fewer records than the file holds.
class CountingPrompts : public Prompts {
public:
    CountingPrompts() : inner_(prompts()) { set_prompts(this); }
    ~CountingPrompts() override { set_prompts(&inner_); }
    Answer message_box(const std::string& text, const std::string& caption, Icon icon,
                       Buttons buttons) override
    {
        ++boxes;
        texts.push_back(text);
        return inner_.message_box(text, caption, icon, buttons);
    }
    void beep() override { inner_.beep(); }
    void progress_open(const std::string& c, const std::string& l, long total) override
    {
        inner_.progress_open(c, l, total);
    }
    void progress_update(long position) override { inner_.progress_update(position); }
    void progress_close() override { inner_.progress_close(); }
    int boxes = 0;
    std::vector<std::string> texts;

private:
    Prompts& inner_;
};

// How a read went: the reader's answer, and whether an import stopped
// part-way (a later line too long for the record buffer, a file that ends
// with a line of blanks, the most records a lookup file holds), keeping the
// records before.
struct ReadOutcome {
    int n = 0;
    bool partial = false;
};

ReadOutcome read_checked(const std::string& path, int file_type, ImportSink* sink = nullptr)
{
    CountingPrompts counted;
    ReadOutcome r;
    r.n = read_as_editor(path, file_type, sink);
    for (const std::string& t : counted.texts)
        if (t == "ASCII file contains lines greater than 1024 chars long" ||
            t == "Unexpected End of ASCII File." || t.rfind("Too many records:", 0) == 0)
            r.partial = r.n > 0;
    return r;
}

// The exit status of a read, as the file editor judges it: only a count of
// records is success; 0 is an invalid file (said here, as the editor says
// it), -1 a refusal the reader has already explained. An import that
// stopped part-way is the status "partial", with what it kept.
int judge(const ReadOutcome& r, const std::string& path, int file_type)
{
    if (r.n < 0)
        return exit_invalid;
    if (r.n == 0) {
        error(path +
              (file_type == data_file_type ? ": Invalid Data File!" : ": Invalid Lookup File!"));
        return exit_invalid;
    }
    if (r.partial) {
        error(path + ": the import stopped part-way (partial): kept the " + std::to_string(r.n) +
              " records read before");
        return exit_partial;
    }
    return exit_ok;
}

std::string count_line(int n)
{
    return "records: " + std::to_string(n) + "\n";
}

// ------------------------------------------------ the four kinds

// The first bytes of a file (fewer when it is shorter or cannot be read).
std::vector<std::uint8_t> file_head(const std::string& path, std::size_t size)
{
    std::vector<std::uint8_t> head(size);
    RecordInput in;
    head.resize(in.open(path) ? in.read(head.data(), size) : 0);
    return head;
}

int lookup_info(const std::string& path)
{
    // The file up to its stated size: zero padding after it is no part of
    // the lookup file, however long.
    const std::vector<std::uint8_t> head = file_head(path, 4);
    const std::uint64_t stated = head.size() == 4 ? read_be32(head.data()) : 0;
    RecordInput in;
    const std::uint64_t size = in.open(path) ? in.size() : 0;
    in.close();
    ReadFailure why = ReadFailure::none;
    auto bytes = read_file_start(path, stated >= lookup_header_size ? stated : UINT64_MAX, &why);
    if (!bytes) {
        error(why == ReadFailure::out_of_memory ? std::string("System out of memory!")
                                                : "cannot read " + path);
        return exit_invalid;
    }
    std::string text = "kind: lookup\nsize: " + std::to_string(size) + " bytes\n";
    text += "stated size: " + std::to_string(stated) + "\n";
    text += std::string("checksum: ") +
            (isvalid_checksum(*bytes, checksum_header_slot) ? "valid" : "invalid") + "\n";
    // The reader takes its own copy: this one goes first.
    bytes.reset();
    const ReadOutcome r = read_checked(path, lookup_file_type);
    if (r.n <= 0) {
        print(text + "content: not a valid lookup file\n");
        return judge(r, path, lookup_file_type);
    }
    print(text + "name: " + name_notation(record_file.sys_file_name) + "\n" + count_line(r.n));
    return judge(r, path, lookup_file_type);
}

int ascii_info(const std::string& path)
{
    RecordInput in;
    const std::uint64_t size = in.open(path) ? in.size() : 0;
    in.close();
    const int type =
        ascii_form_letter(file_head(path, 2)) == 'L' ? lookup_file_type : data_file_type;
    const ReadOutcome r = read_checked(path, type);
    std::string text = std::string("kind: ") + (type == lookup_file_type ? "lookup" : "data") +
                       " (Kovra ASCII)\nsize: " + std::to_string(size) + " bytes\n";
    if (r.n <= 0) {
        print(text + "content: not a valid file of its kind\n");
        return judge(r, path, type);
    }
    text += "name: " + name_notation(record_file.sys_file_name) + "\n";
    if (type == data_file_type)
        text += "program name: " + name_notation(record_file.data_program_name) + "\n";
    print(text + count_line(r.n));
    return judge(r, path, type);
}

int import_info(const std::string& path, const char* kind)
{
    // The records are counted, not kept.
    CountingSink counter;
    const ReadOutcome r = read_checked(path, lookup_file_type, &counter);
    if (r.n <= 0)
        return judge(r, path, lookup_file_type);
    std::string text = std::string("kind: ") + kind + "\n";
    text += "fields: " + std::to_string(imported_fields.size()) + "\n";
    for (std::size_t i = 0; i < imported_fields.size(); ++i)
        text += "  " + std::to_string(i + 1) + " " + imported_fields[i] + "\n";
    print(text + "records imported: " + std::to_string(r.n) + "\n");
    return judge(r, path, lookup_file_type);
}

// Standard output in blocks, so that a dump of millions of records is
// written as it is made rather than built whole first.
class DumpOut {
public:
    ~DumpOut() { flush(); }
    DumpOut() = default;
    DumpOut(const DumpOut&) = delete;
    DumpOut& operator=(const DumpOut&) = delete;
    void put(std::string_view text)
    {
        buffer_ += text;
        if (buffer_.size() >= 1 << 16)
            flush();
    }
    void flush()
    {
        print(buffer_);
        buffer_.clear();
    }

private:
    std::string buffer_;
};

// The document that json_dump(head with "records" added) gives, nested
// level deep, with the store's records written one at a time.
void print_records_document(const Json& head, int level)
{
    const std::string pad(static_cast<std::size_t>(2 * (level + 1)), ' ');
    const std::string inner(static_cast<std::size_t>(2 * (level + 2)), ' ');
    DumpOut out;
    out.put("{\n");
    for (auto it = head.begin(); it != head.end(); ++it)
        out.put(pad + json_dump(Json(it.key())) + ": " + json_dump(*it, 2, level + 1) + ",\n");
    out.put(pad + "\"records\": ");
    if (record_entry_count() == 0) {
        out.put("[]");
    } else {
        out.put("[\n");
        bool first = true;
        for_each_record_text([&](std::string_view text) {
            if (!first)
                out.put(",\n");
            first = false;
            out.put(inner);
            out.put(json_dump(json_bytes(text)));
        });
        out.put("\n" + pad + "]");
    }
    out.put("\n" + std::string(static_cast<std::size_t>(2 * level), ' ') + "}");
}

Json file_head_json(int file_type)
{
    Json json = Json::object();
    json["kind"] = file_type == lookup_file_type ? "lookup" : "data";
    json["sys_file_name"] = json_bytes(record_file.sys_file_name);
    if (file_type == data_file_type)
        json["data_program_name"] = json_bytes(record_file.data_program_name);
    return json;
}

Json import_head_json()
{
    Json fields = Json::array();
    for (const std::string& name : imported_fields)
        fields.push_back(json_bytes(name));
    Json json = Json::object();
    json["kind"] = "import";
    json["fields"] = std::move(fields);
    return json;
}

// What a dump shows: a lookup file, a data file, or what an import adds.
enum class DumpOf { lookup, data, import };

// The dump, nested level deep; its exit status. Nothing is printed for a
// file the program refuses.
int print_dump(const std::string& path, DumpOf what, int level)
{
    const int type = what == DumpOf::data ? data_file_type : lookup_file_type;
    const ReadOutcome r = read_checked(path, type);
    const int status = judge(r, path, type);
    if (status != exit_ok && status != exit_partial)
        return status;
    print_records_document(what == DumpOf::import ? import_head_json() : file_head_json(type),
                           level);
    return status;
}

int dump_file(const std::string& path, DumpOf what)
{
    const int status = print_dump(path, what, 0);
    if (status == exit_ok || status == exit_partial)
        print("\n");
    return status;
}

// ------------------------------------------------ convert

bool records_from_json(const Json& json, int out_type, std::string* why)
{
    empty_store();
    record_file.file_type = out_type;
    const std::optional<std::string> kind = json_str(json, "kind");
    if (kind != "lookup" && kind != "data" && kind != "import") {
        *why = "\"kind\" must be \"lookup\", \"data\" or \"import\"";
        return false;
    }
    for (const char* key : {"sys_file_name", "data_program_name"}) {
        const Json* v = json_find(json, key);
        if (!v)
            continue;
        const std::optional<std::string> name = json_string_bytes(*v);
        if (!name || name->size() > record_file_name_length) {
            *why = std::string(key) + ": a text of at most 8 characters expected";
            return false;
        }
        // A name ends at its first zero byte, as every reader of the files
        // takes it.
        (std::string(key) == "sys_file_name" ? record_file.sys_file_name
                                             : record_file.data_program_name) =
            name->substr(0, name->find('\0'));
    }
    const Json* records = json_find(json, "records");
    if (!records || !records->is_array()) {
        *why = "\"records\" must be a list of texts";
        return false;
    }
    std::size_t i = 0;
    for (const Json& r : *records) {
        const std::optional<std::string> text = json_string_bytes(r);
        if (!text) {
            *why = "records[" + std::to_string(i) + "]: a text expected";
            return false;
        }
        if (text->size() > record_text_capacity) {
            *why = "records[" + std::to_string(i) + "]: a record of " +
                   std::to_string(text->size()) + " characters is too long (at most " +
                   std::to_string(record_text_capacity) + ")";
            return false;
        }
        if (!add_record_entry(*text)) {
            *why = "System out of memory!";
            return false;
        }
        ++i;
    }
    return true;
}

// The note that records were cut to fit the file's form; the save goes on.
bool note_cut(std::uint32_t cut)
{
    if (cut)
        error("note: " + std::to_string(cut) + " records were cut to fit a line of 250 characters");
    return true;
}

// The names the output keeps: the program name of the command line, and
// the name read, else OUT's own. False after the message when a data file
// has no program name.
bool settle_names(const std::string& out, int out_type)
{
    if (!program_name_option.empty())
        record_file.data_program_name = program_name_option;
    if (out_type == data_file_type && record_file.data_program_name.empty()) {
        error("Data File Missing Associated Program Name!");
        return false;
    }
    if (record_file.sys_file_name.empty())
        record_file.sys_file_name = cut_file_name(base_file_name(out));
    return true;
}

int write_records(const std::string& out, int out_type)
{
    if (!settle_names(out, out_type))
        return exit_invalid;
    if (out_type == lookup_file_type && !write_lookup_as_ascii) {
        if (save_lookup_sys_file(out, note_cut) == 1)
            return exit_ok;
        error("Error Saving Lookup File!");
        return exit_invalid;
    }
    std::string image;
    std::uint32_t cut = 0;
    if (!build_kovra_ascii_image(out_type, record_file.sys_file_name, image, &cut)) {
        error("System out of memory!");
        return exit_invalid;
    }
    note_cut(cut);
    if (!write_file_atomically(out, image)) {
        error(out_type == lookup_file_type ? "Error Saving Lookup File!"
                                           : "Error Saving Data File!");
        return exit_invalid;
    }
    return exit_ok;
}

int convert_records(const std::string& in, const std::string& out, int out_type)
{
    // A dBase or text file imported into a lookup system file goes straight
    // into the file as it is read, rather than through the store: the
    // same bytes, written while the rest is still being read. The file is
    // put in place only once the whole read was judged sound.
    std::optional<LookupSysFileSink> sink;
    int read_status = exit_ok;
    const int read = read_convert_input(
        in,
        [out_type](const Json& json, std::string* why) {
            return records_from_json(json, out_type, why);
        },
        [out_type, &out, &sink, &read_status](const std::string& path) {
            const std::vector<std::uint8_t> head = file_head(path, 2);
            // A data file keeps its names when it becomes a data file again;
            // anything else is read as the editor of the output's kind reads it.
            const int type = ascii_form_letter(head) == 'D'   ? data_file_type
                             : ascii_form_letter(head) == 'L' ? lookup_file_type
                                                              : out_type;
            if (type == lookup_file_type && out_type == lookup_file_type &&
                !write_lookup_as_ascii) {
                sink.emplace(out);
                if (!sink->is_open()) {
                    error(out + ": Error Saving Lookup File!");
                    read_status = exit_invalid;
                    return false;
                }
            }
            read_status = judge(read_checked(path, type, sink ? &*sink : nullptr), path, type);
            if (type != out_type)
                record_file.file_type = out_type;
            return read_status != exit_invalid;
        });
    if (read != exit_ok)
        return read;
    const auto written = [read_status](int status) {
        return status == exit_ok ? read_status : status;
    };
    if (!sink || sink->count() == 0)
        return written(write_records(out, out_type));
    if (!settle_names(out, out_type))
        return exit_invalid;
    if (sink->finish(record_file.sys_file_name, note_cut) != 1) {
        error("Error Saving Lookup File!");
        return exit_invalid;
    }
    return written(exit_ok);
}

} // namespace

void add_import_options(CLI::App& command)
{
    command.add_option("--fields", fields_text,
                       "dBase and text input: the fields to take, \"all\" or numbers from 1 "
                       "(1,3)");
    command.add_flag_callback(
        "--no-strip-leading", [] { import_options.switches.strip_lead_spaces = false; },
        "keep the blanks before a field's text");
    command.add_flag_callback(
        "--no-strip-trailing", [] { import_options.switches.strip_trail_spaces = false; },
        "keep the blanks after a field's text");
    command.add_flag_callback(
        "--strip-zeroes", [] { import_options.switches.strip_zeroes = true; },
        "take the leading zeros off");
    command.add_flag_callback(
        "--truncate-20", [] { import_options.switches.strip_trunc = true; },
        "cut each text to 20 characters");
}

bool take_import_options()
{
    std::string why;
    if (!parse_fields(&why)) {
        error(why);
        return false;
    }
    return true;
}

void add_ascii_option(CLI::App& command)
{
    command.add_flag("--ascii", write_lookup_as_ascii,
                     "write a lookup file (.lkk) in its Kovra ASCII form");
    command
        .add_option("--program-name", program_name_option,
                    "a data file's (.dat) program name, up to 8 characters")
        ->check([](const std::string& v) {
            return v.size() <= record_file_name_length ? std::string()
                                                       : std::string("at most 8 characters");
        })
        ->transform([](std::string v) {
            for (char& c : v)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 32);
            return v;
        });
}

void register_records_kinds()
{
    add_file_kind(FileKind{
        "lookup",
        {".lkk"},
        is_lookup_head,
        lookup_info,
        [](const std::string& p) { return dump_file(p, DumpOf::lookup); },
        nullptr,
        [](const std::string& in, const std::string& out) {
            return convert_records(in, out, lookup_file_type);
        },
        nullptr,
        [](const std::string& p, int level) { return print_dump(p, DumpOf::lookup, level); },
    });
    add_file_kind(FileKind{
        "data",
        {".dat"},
        [](const FileHead& h) { return ascii_form_letter(h.bytes) != 0; },
        ascii_info,
        [](const std::string& p) {
            return dump_file(p, ascii_form_letter(file_head(p, 2)) == 'L' ? DumpOf::lookup
                                                                          : DumpOf::data);
        },
        nullptr,
        [](const std::string& in, const std::string& out) {
            return convert_records(in, out, data_file_type);
        },
        nullptr,
        nullptr,
    });
}

void register_import_kinds()
{
    // Recognised by the importer's own test, so that the bytes decide, not
    // the name.
    add_file_kind(FileKind{
        "dbase",
        {".dbf"},
        [](const FileHead& h) {
            static const std::uint8_t versions[] = {3, 4, 5, 0x83, 0x84, 0x85, 0xF5};
            return h.bytes.size() >= 32 && std::find(std::begin(versions), std::end(versions),
                                                     h.bytes[0]) != std::end(versions);
        },
        [](const std::string& p) { return import_info(p, "dbase"); },
        [](const std::string& p) { return dump_file(p, DumpOf::import); },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    });
    // Last: what no other kind claims.
    add_file_kind(FileKind{
        "text",
        {".txt", ".csv"},
        is_text,
        [](const std::string& p) { return import_info(p, "text"); },
        [](const std::string& p) { return dump_file(p, DumpOf::import); },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    });
}

} // namespace kovra::tool

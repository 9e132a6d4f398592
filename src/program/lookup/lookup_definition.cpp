#include "program/lookup/lookup_definition.h"

#include "common/notation.h"

#include <algorithm>

namespace kovra {

namespace {

constexpr char lcd_empty = 127;

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool all_digits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), is_digit);
}

// The option letters run from after the kind letter to the first comma; a
// '?' ends them as well, since it begins the message wherever it stands.
std::size_t option_end(const std::string& d)
{
    if (d.empty())
        return 0;
    const std::size_t e = d.find_first_of(",?", 1);
    return e == std::string::npos ? d.size() : e;
}

// The first '?' after the kind letter begins the message.
std::size_t message_start(const std::string& d)
{
    return d.size() < 2 ? std::string::npos : d.find('?', 1);
}

std::string message_of(const std::string& d)
{
    const std::size_t q = message_start(d);
    return q == std::string::npos ? std::string() : d.substr(q + 1);
}

// The comma-separated items after the first comma: each ends at a comma,
// at a '?' or at the end; a trailing comma adds none; reading stops where
// an item would begin with '?'.
std::vector<LookupEntrySpan> item_spans(const std::string& d)
{
    std::vector<LookupEntrySpan> spans;
    const std::size_t opt = option_end(d);
    if (opt >= d.size() || d[opt] != ',')
        return spans;
    std::size_t pos = opt + 1;
    while (pos < d.size() && d[pos] != '?') {
        std::size_t e = d.find_first_of(",?", pos);
        if (e == std::string::npos)
            e = d.size();
        spans.push_back({pos, e});
        if (e >= d.size() || d[e] == '?')
            break;
        pos = e + 1;
    }
    return spans;
}

std::vector<std::string> entries_of(const std::string& d)
{
    std::vector<std::string> out;
    for (const LookupEntrySpan& s : item_spans(d))
        out.push_back(d.substr(s.start, s.size()));
    return out;
}

} // namespace

LookupKind lookup_kind(const std::string& definition)
{
    if (definition.empty())
        return LookupKind::none;
    switch (upper(definition[0])) {
    case 'T':
        return LookupKind::table;
    case 'F':
        return LookupKind::file;
    default:
        return LookupKind::none;
    }
}

unsigned lookup_number_value(const std::string& text)
{
    unsigned v = 0;
    for (char c : text) {
        if (!is_digit(c))
            break;
        v = std::min(9999u, v * 10 + static_cast<unsigned>(c - '0'));
    }
    return v;
}

LOOKUP_DEFINITION parse_lookup_definition(const std::string& d)
{
    LOOKUP_DEFINITION out;
    out.kind = lookup_kind(d);
    const std::size_t opt = option_end(d);
    if (out.kind == LookupKind::table) {
        LOOKUP_TABLE& t = out.table;
        for (std::size_t i = 1; i < opt; ++i) {
            const char c = upper(d[i]);
            if (c == 'A')
                t.accept_mismatches = true;
            else if (c == 'P')
                t.partial_matches = true;
        }
        t.entries = entries_of(d);
        t.message = message_of(d);
    } else if (out.kind == LookupKind::file) {
        LOOKUP_FILE& f = out.file;
        for (std::size_t i = 1; i < opt; ++i) {
            switch (upper(d[i])) {
            case 'D':
                // One or two digits follow; a letter after D is not taken
                // for a digit, so "FDS" still reads Auto Advance.
                f.add_display_field = true;
                f.target_field.clear();
                if (i + 1 < opt && is_digit(d[i + 1])) {
                    f.target_field += d[++i];
                    if (i + 1 < opt && is_digit(d[i + 1]))
                        f.target_field += d[++i];
                }
                break;
            case 'S':
                f.auto_advance = true;
                break;
            case 'A':
                f.accept_mismatches = true;
                break;
            case 'P':
                f.partial_matches = true;
                break;
            case 'O':
                f.file_optional = true;
                break;
            default:
                break;
            }
        }
        std::vector<std::string> items = entries_of(d);
        std::string* slots[6] = {&f.file_name,     &f.fields_per_record, &f.compare_field,
                                 &f.display_field, &f.start_row,         &f.end_row};
        for (std::size_t i = 0; i < 6 && i < items.size(); ++i)
            if (!items[i].empty())
                *slots[i] = items[i];
        f.message = message_of(d);
    }
    return out;
}

std::string build_lookup_definition(const LOOKUP_DEFINITION& d)
{
    std::string s;
    if (d.kind == LookupKind::table) {
        const LOOKUP_TABLE& t = d.table;
        s = "T";
        if (t.accept_mismatches)
            s += 'A';
        if (t.partial_matches)
            s += 'P';
        for (const std::string& e : t.entries)
            s += "," + e;
        if (!t.message.empty())
            s += ",?" + t.message;
        else if (!t.entries.empty() && t.entries.back().empty())
            s += ",";
    } else if (d.kind == LookupKind::file) {
        const LOOKUP_FILE& f = d.file;
        s = "F";
        if (f.add_display_field) {
            s += "D" + f.target_field;
            if (f.auto_advance)
                s += 'S';
        }
        if (f.accept_mismatches)
            s += 'A';
        if (f.partial_matches)
            s += 'P';
        if (f.file_optional)
            s += 'O';
        for (const std::string* item : {&f.file_name, &f.fields_per_record, &f.compare_field,
                                        &f.display_field, &f.start_row, &f.end_row})
            s += "," + *item;
        if (!f.message.empty())
            s += ",?" + f.message;
    }
    return s;
}

// ------------------------------------------------------------ table text

std::vector<LookupEntrySpan> lookup_table_entry_spans(const std::string& definition)
{
    return item_spans(definition);
}

int lookup_table_entry_count(const std::string& definition)
{
    return static_cast<int>(item_spans(definition).size());
}

std::optional<LookupEntrySpan> find_lookup_table_entry(const std::string& definition, int n)
{
    const std::vector<LookupEntrySpan> spans = item_spans(definition);
    if (n < 1 || n > static_cast<int>(spans.size()))
        return std::nullopt;
    return spans[static_cast<std::size_t>(n - 1)];
}

bool add_lookup_table_entry(std::string& definition)
{
    if (definition.size() + 2 >= lookup_definition_max_length)
        return false;
    const std::size_t q = message_start(definition);
    const std::size_t at = q == std::string::npos ? definition.size() : q;
    const bool comma_before = at > 0 && definition[at - 1] == ',';
    definition.insert(at, comma_before ? "," : ",,");
    return true;
}

bool insert_lookup_table_entry(std::string& definition, const LookupEntrySpan& entry)
{
    if (definition.size() + 2 >= lookup_definition_max_length)
        return false;
    if (entry.start == 0 || entry.start > definition.size())
        return false;
    definition.insert(entry.start, ",");
    return true;
}

bool delete_lookup_table_entry(std::string& definition, const LookupEntrySpan& entry)
{
    if (item_spans(definition).empty())
        return false;
    if (entry.start == 0 || entry.end < entry.start || entry.end > definition.size())
        return false;
    definition.erase(entry.start - 1, entry.end - entry.start + 1);
    return true;
}

void replace_lookup_table_entry(std::string& definition, LookupEntrySpan& entry,
                                const std::string& text)
{
    if (entry.start > definition.size() || entry.end < entry.start || entry.end > definition.size())
        return;
    definition.replace(entry.start, entry.size(), text);
    entry.end = entry.start + text.size();
}

std::string rebuild_lookup_table_definition(const std::string& definition, bool accept_mismatches,
                                            bool partial_matches, const std::string& message)
{
    std::string head = "T";
    if (accept_mismatches)
        head += 'A';
    if (partial_matches)
        head += 'P';

    // The entries part: from the first comma on, up to the old message.
    const std::size_t q = message_start(definition);
    const std::size_t opt = option_end(definition);
    std::string body;
    if (opt < definition.size() && definition[opt] == ',')
        body = definition.substr(opt, q == std::string::npos ? std::string::npos : q - opt);
    const std::vector<std::string> shown = entries_of(definition);
    auto keeps_entries = [&](const std::string& text) { return entries_of(text) == shown; };

    // Cutting the old message drops the comma before its '?'; where that
    // comma was the one that kept an empty last entry, it stays.
    if (q != std::string::npos && !body.empty() && body.back() == ',') {
        const std::string cut = body.substr(0, body.size() - 1);
        if (keeps_entries("T" + cut))
            body = cut;
    }
    if (message.empty())
        return head + body;
    // ",?" after the entries, unless the text already ends with the comma
    // that closes its last entry: a second one would add an empty entry.
    if (keeps_entries("T" + body + ",?" + message))
        return head + body + ",?" + message;
    return head + body + "?" + message;
}

// ------------------------------------------------------------ file boxes

LOOKUP_FILE_FORM lookup_file_form_from_definition(const std::string& definition)
{
    LOOKUP_FILE_FORM form;
    if (lookup_kind(definition) != LookupKind::file)
        return form;
    const LOOKUP_FILE f = parse_lookup_definition(definition).file;
    form.accept_mismatches = f.accept_mismatches;
    form.partial_matches = f.partial_matches;
    form.file_optional = f.file_optional;
    form.file_name = f.file_name;
    form.fields_per_record = f.fields_per_record;
    form.compare_field = f.compare_field;
    form.display_field = f.display_field;
    form.start_row = f.start_row;
    form.end_row = f.end_row;
    form.add_display_field = f.add_display_field;
    form.auto_advance = f.auto_advance;
    form.target_field = f.add_display_field ? f.target_field : std::string();
    form.message = f.message;
    return form;
}

namespace {

// A row box is written as typed when it holds a number, else as 1. The
// checks read an empty box as 0, and judge the value that is written as
// well, so that a confirmed definition never holds a start row beyond its
// end row (an empty start and an end of 0 would be written as 1 to 0).
unsigned row_value(const std::string& text)
{
    return all_digits(text) ? lookup_number_value(text) : 1;
}

std::string row_text(const std::string& text)
{
    return all_digits(text) ? text : std::string("1");
}

std::string count_text(const std::string& text)
{
    return all_digits(text) && lookup_number_value(text) > 0 ? text : std::string("1");
}

} // namespace

LookupRefusalText lookup_file_refusal_text(LookupFileRefusal refusal)
{
    switch (refusal) {
    case LookupFileRefusal::row_above_3:
        return {"Start Row/End Row Greater than 3", "Lookup File Definition"};
    case LookupFileRefusal::start_row_above_end:
        return {"Start Row is Greater than End Row", "Lookup File Definition"};
    case LookupFileRefusal::target_above_99:
        return {"Valid Target Field value is 0-99", "Target Field Error"};
    case LookupFileRefusal::target_field_not_given:
        return {"If Add Display Field is selected,\nTarget Field must be entered.", "Target Field"};
    case LookupFileRefusal::none:
        break;
    }
    return {"", ""};
}

LookupFileRefusal check_lookup_file_form(const LOOKUP_FILE_FORM& form)
{
    const unsigned start = lookup_number_value(form.start_row);
    const unsigned end = lookup_number_value(form.end_row);
    if (start >= 4 || end >= 4)
        return LookupFileRefusal::row_above_3;
    if (start > end || row_value(form.start_row) > row_value(form.end_row))
        return LookupFileRefusal::start_row_above_end;
    if (lookup_number_value(form.target_field) > 99)
        return LookupFileRefusal::target_above_99;
    if (form.add_display_field && form.target_field.empty())
        return LookupFileRefusal::target_field_not_given;
    return LookupFileRefusal::none;
}

std::string build_lookup_file_definition(const LOOKUP_FILE_FORM& form)
{
    LOOKUP_DEFINITION d;
    d.kind = LookupKind::file;
    LOOKUP_FILE& f = d.file;
    f.add_display_field = form.add_display_field;
    // The target as typed; a longer text (leading zeros) is written as its
    // number, since only two digits are read back after "D".
    f.target_field = form.target_field.size() <= 2
                         ? form.target_field
                         : std::to_string(lookup_number_value(form.target_field));
    f.auto_advance = form.auto_advance;
    f.accept_mismatches = form.accept_mismatches;
    f.partial_matches = form.partial_matches;
    f.file_optional = form.file_optional;
    f.file_name = form.file_name;
    f.fields_per_record = count_text(form.fields_per_record);
    f.compare_field = count_text(form.compare_field);
    f.display_field = count_text(form.display_field);
    f.start_row = row_text(form.start_row);
    f.end_row = row_text(form.end_row);
    f.message = form.message;
    return build_lookup_definition(d);
}

// ------------------------------------------------------- error preview

ErrorDisplayLines update_error_display(const std::string& message_notation,
                                       const std::string& default_text)
{
    std::string line(40, lcd_empty);
    const std::string shown =
        message_notation.empty() ? default_text : translate_string_to_hex(message_notation);
    for (std::size_t i = 0; i < shown.size() && i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(shown[i]);
        line[i] = (b < 32 || b > 127) ? lcd_empty : shown[i];
    }
    return {line.substr(0, 20), line.substr(20, 20)};
}

} // namespace kovra

#pragma once
// The lookup definition of a field: one text that gives the field either a
// lookup table (a short list of allowed entries) or a lookup file (the name
// of a lookup file on the terminal, with its search and display options).
//
// Syntax (the kind letter in either case on reading, upper case on writing):
//   table: T[A][P]{,entry}[,?message]          TA,RED,GREEN,BLUE
//   file:  F[D<target>[S]][A][P][O],name,fields,compare,display,start,end[,?message]
//                                               FD5SA,PARTS,3,1,2,1,3,?Part not on file
//
// Usage:
//   LOOKUP_DEFINITION d = parse_lookup_definition(text);
//   if (d.kind == LookupKind::table) for (auto& e : d.table.entries) ...;
//   std::string again = build_lookup_definition(d);
//
// The parser works byte by byte on the notation the entry fields show or on
// the stored form alike: the characters that carry the structure (the kind
// and option letters, ',' and '?') are the same in both. Nothing read is
// trusted: any text gives an answer.
//
// The dialogs edit a definition in place, as text, so that whatever the user
// did not touch stays as it was; the table operations below work that way.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kovra {

// Longest definition, in characters of the notation.
constexpr std::size_t lookup_definition_max_length = 250;
// Longest error message, in characters of the notation.
constexpr std::size_t lookup_message_max_length = 40;
// Longest lookup file name (without extension), as typed.
constexpr std::size_t lookup_file_name_max_length = 8;

enum class LookupKind { none, table, file };

struct LOOKUP_TABLE {
    bool accept_mismatches = false; // "A"
    bool partial_matches = false;   // "P"
    std::vector<std::string> entries;
    std::string message; // empty: the terminal's own text
};

struct LOOKUP_FILE {
    bool add_display_field = false; // "D" and the target field number
    std::string target_field;       // the number's digits as written, "" when none
    bool auto_advance = false;      // "S", written only after "D"
    bool accept_mismatches = false; // "A"
    bool partial_matches = false;   // "P"
    bool file_optional = false;     // "O"
    std::string file_name;
    std::string fields_per_record = "1";
    std::string compare_field = "1";
    std::string display_field = "1";
    std::string start_row = "1";
    std::string end_row = "1";
    std::string message;
};

struct LOOKUP_DEFINITION {
    LookupKind kind = LookupKind::none;
    LOOKUP_TABLE table; // kind table
    LOOKUP_FILE file;   // kind file
};

LookupKind lookup_kind(const std::string& definition);
LOOKUP_DEFINITION parse_lookup_definition(const std::string& definition);
// The written form: upper-case letters in their fixed order, every item,
// the message after ",?". An empty last table entry without a message gets
// a closing comma so that it is read back.
std::string build_lookup_definition(const LOOKUP_DEFINITION& definition);

// The leading decimal digits of a number box or item as a number; empty or
// no digits reads as 0. Values beyond 9999 stay 9999.
unsigned lookup_number_value(const std::string& text);

// ------------------------------------------------ lookup table, as text

// One entry of a table definition: the bytes [start, end) of the text.
struct LookupEntrySpan {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - start; }
};

// Where the entries lie: read after the first comma, each up to the next
// comma (or '?', or the end), stopping where an entry would begin with '?'.
std::vector<LookupEntrySpan> lookup_table_entry_spans(const std::string& definition);
int lookup_table_entry_count(const std::string& definition);
// The entry with number n (from 1), if there is one.
std::optional<LookupEntrySpan> find_lookup_table_entry(const std::string& definition, int n);

// "Add": an empty entry after the last one, before any message (one comma
// when the text before that point ends with a comma, else two). False, and
// nothing done, when the definition's length + 2 reaches 250.
bool add_lookup_table_entry(std::string& definition);
// "Insert": an empty entry before the entry starting at entry.start. Same
// length limit as Add.
bool insert_lookup_table_entry(std::string& definition, const LookupEntrySpan& entry);
// "Delete": removes the entry with the comma before it. False when the
// table has no entries.
bool delete_lookup_table_entry(std::string& definition, const LookupEntrySpan& entry);
// Puts text in place of the entry's old text; entry.end follows the new
// length. The rest of the definition stays as it was.
void replace_lookup_table_entry(std::string& definition, LookupEntrySpan& entry,
                                const std::string& text);

// The table definition confirmed with OK: "T", "A" and "P" for the check
// boxes, then the old text from its first comma on without its old message,
// then ",?" and the new message when there is one. The junction before the
// message is written so that the entries read back are exactly the entries
// the dialog showed.
std::string rebuild_lookup_table_definition(const std::string& definition, bool accept_mismatches,
                                            bool partial_matches, const std::string& message);

// ------------------------------------------------- lookup file, as boxes

// The Lookup File Definition dialog's controls, texts as typed.
struct LOOKUP_FILE_FORM {
    bool accept_mismatches = false;
    bool partial_matches = false;
    bool file_optional = false;
    std::string file_name;
    std::string fields_per_record = "1";
    std::string compare_field = "1";
    std::string display_field = "1";
    std::string start_row = "1";
    std::string end_row = "1";
    bool add_display_field = false;
    bool auto_advance = false;
    std::string target_field;
    std::string message;
};

// The boxes as the dialog fills them when it opens: the definition's items
// for a lookup file definition, the defaults (empty name, "1" in the five
// number boxes) for anything else.
LOOKUP_FILE_FORM lookup_file_form_from_definition(const std::string& definition);

// The first refusal of the confirmed boxes, in the order the dialog checks
// them; none when the definition can be built.
enum class LookupFileRefusal {
    none,
    row_above_3,            // "Start Row/End Row Greater than 3"
    start_row_above_end,    // "Start Row is Greater than End Row"
    target_above_99,        // "Valid Target Field value is 0-99"
    target_field_not_given, // Add Display Field without a Target Field
};
struct LookupRefusalText {
    const char* text;
    const char* caption;
};
LookupRefusalText lookup_file_refusal_text(LookupFileRefusal refusal);
LookupFileRefusal check_lookup_file_form(const LOOKUP_FILE_FORM& form);

// The definition written from the boxes: "F", "D" and the target, "S", "A",
// "P", "O", the file name, the three numbers ("1" unless above 0), the two
// rows ("1" when empty), ",?" and the message when there is one.
std::string build_lookup_file_definition(const LOOKUP_FILE_FORM& form);

// ---------------------------------------------- error message preview

inline constexpr const char* lookup_table_default_message = "Input Not Found In  Lookup Table";
inline constexpr const char* lookup_file_default_message = "Input Not Found In  Lookup File";

// update_error_display: the message (notation, as in the box) as the
// terminal's two 20-column rows. A 40-position line of byte 127 gets the
// message's stored bytes (at most 40) laid over its start, or the default
// text when the message is empty. Bytes the display cannot show (below 32,
// above 127) are 127 as well.
struct ErrorDisplayLines {
    std::string first;  // 20 bytes
    std::string second; // 20 bytes
};
ErrorDisplayLines update_error_display(const std::string& message_notation,
                                       const std::string& default_text);

} // namespace kovra

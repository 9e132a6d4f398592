#pragma once
// The one program in memory: its header, its ordered list of field records,
// the list state shared by the programming window and the field editor, and
// the eight global data options that travel inside the field records.
//
// Naming: every member keeps the name of the program's own data layout.
// References that the classic layout held as handles are plain C++ here:
//   - a text "..._handle" is a std::string in stored form (empty = absent);
//   - `field_start_handle` / `end_handle` are `program.fields.first()` /
//     `program.fields.last()`; `phandle` / `nhandle` of a field are
//     `program.fields.previous(f)` / `program.fields.next(f)`;
//   - `current_handle` and `current_field` are one pointer, `current_field`;
//     `temp_handle` and `temp_field` likewise `temp_field`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra {

// ---------------------------------------------------------------- limits

constexpr int max_fields = 250;        // fields of one program
constexpr std::size_t name_length = 9; // bytes of PROGRAM_HEADER::name
constexpr std::size_t lookup_string_capacity = 254;
// Longest texts the editors let the user type, in characters of the
// displayed (slash-hex) notation.
constexpr std::size_t prompt_max_length = 80;     // prompt, display pattern, mask, default data
constexpr std::size_t long_text_max_length = 250; // lookup definition, prefix, suffix
constexpr std::size_t sof_eof_max_length = 250;   // start-of-file and end-of-file texts

// ------------------------------------------------------- program header

// Bits of PROGRAM_HEADER::bit_values.
constexpr std::uint8_t PROG_NO_AUTO_ALPHA = 0x01;       // "Auto Alpha Switch" is off
constexpr std::uint8_t PROG_DISABLE_VIEW_LOOKUP = 0x02; // "Disable View Lookup"
constexpr std::uint8_t PROG_UNUSED_BITS = 0x1C;         // carried, never set
constexpr std::uint8_t PROG_ALLOW_APPEND = 0x20;        // "Allow Append To End Of File"
constexpr std::uint8_t PROG_RECEIVED_FILES_ONLY = 0x40; // "Use Received Data Files Only"
constexpr std::uint8_t PROG_CONVERTED = 0x80; // from an older-model program; cleared on save

struct PROGRAM_HEADER {
    std::uint32_t file_size = 0; // bytes before the checksum; set by load and save
    std::uint8_t file_type = 0;  // 'I' once the programming window opened or a save ran
    std::uint8_t header_count = 0;
    std::uint8_t stored_headers = 0;
    std::uint8_t interactive_headers = 0;
    std::uint8_t record_count = 0;
    std::uint8_t stored_records = 0;
    std::uint8_t interactive_records = 0;
    // Upper case; a shorter name is followed by a zero byte, a name of nine
    // characters has none. Bytes after the zero are kept as read so a file
    // can be written back unchanged. Use program_name / set_program_name.
    std::array<std::uint8_t, name_length> name{};
    std::uint8_t sof_delay = 0; // 0 to 99
    std::uint8_t eof_delay = 0; // 0 to 99
    std::uint8_t bit_values = 0;
    std::uint8_t num_data_files = 0; // not used; not in the file
    std::string sof_text_handle;     // start-of-file text, stored form
    std::string eof_text_handle;     // end-of-file text, stored form
};

// The name as text: up to the first zero byte, all nine bytes when none.
std::string program_name(const PROGRAM_HEADER& header);
// Stores a name cut to nine characters, in upper case, zero-filled.
void set_program_name(PROGRAM_HEADER& header, const std::string& name);

// --------------------------------------------------------- field record

// Codes of FIELD_DEFINITION::input_type.
constexpr std::uint8_t INPUT_DATA = 'D';
constexpr std::uint8_t INPUT_STAMP = 'S';
constexpr std::uint8_t INPUT_YES_NO = 'Y';
constexpr std::uint8_t INPUT_EXHIBIT = 'E';
constexpr std::uint8_t INPUT_NO_EDIT = 'N';
// Codes of FIELD_DEFINITION::input_source.
constexpr std::uint8_t SOURCE_KEYBOARD = 'K';
constexpr std::uint8_t SOURCE_BAR_CODE = 'B';
constexpr std::uint8_t SOURCE_SERIAL = 'S';
constexpr std::uint8_t SOURCE_LOOKUP_FILE = 'L';
// Codes of FIELD_DEFINITION::output_format.
constexpr std::uint8_t FORMAT_VARIABLE = 'V';
constexpr std::uint8_t FORMAT_LEFT_JUSTIFY = 'L';
constexpr std::uint8_t FORMAT_RIGHT_JUSTIFY = 'R';

// Bits of FIELD_DEFINITION::bit_values1.
constexpr std::uint8_t BV1_NO_DUPLICATES = 0x01;  // inverse of "Allow Duplicate Inputs"
constexpr std::uint8_t BV1_AUTO_ADVANCE = 0x02;   // "Auto Advance"
constexpr std::uint8_t BV1_HEADER_INPUT = 0x04;   // "Header Input"
constexpr std::uint8_t BV1_NEW_SCREEN = 0x08;     // "New Screen"
constexpr std::uint8_t BV1_INPUT_TRANSMIT = 0x10; // "Enable Input Transmit"
constexpr std::uint8_t BV1_UPPER_CASE = 0x20;     // "Shift Input to Upper Case"
constexpr std::uint8_t BV1_REQUIRE_INPUT = 0x40;  // "Require Input"
constexpr std::uint8_t BV1_NEW_FIELD_MARK = 0x80; // set in every new field, never changed
// Bits of FIELD_DEFINITION::bit_values2.
constexpr std::uint8_t BV2_AUTO_INCREMENT = 0x01;    // written by the save
constexpr std::uint8_t BV2_ALLOW_CALCULATION = 0x08; // "Allow Calculation"
constexpr std::uint8_t BV2_TRANSMIT_TOTAL = 0x10;    // "Transmit Total of Field"
// Bits of FIELD_DEFINITION::barcode_bit_values.
constexpr std::uint16_t BC_AUTO_ADVANCE = 0x0001; // "Bar Code Auto Advance"
constexpr std::uint16_t BC_APPEND = 0x0002;       // "Bar Code Append"
constexpr std::uint16_t BC_CODE_11 = 0x0010;
constexpr std::uint16_t BC_MSI_PLESSEY = 0x0020;
constexpr std::uint16_t BC_CODE_93 = 0x0040;
constexpr std::uint16_t BC_CODE_128 = 0x0080;
constexpr std::uint16_t BC_CODABAR = 0x0100;
constexpr std::uint16_t BC_INTERLEAVED_2_OF_5 = 0x0200;
constexpr std::uint16_t BC_EAN_8 = 0x0400;
constexpr std::uint16_t BC_EAN_13 = 0x0800;
constexpr std::uint16_t BC_UPC_E = 0x1000;
constexpr std::uint16_t BC_UPC_A = 0x2000;
constexpr std::uint16_t BC_CODE_39 = 0x4000;
constexpr std::uint16_t BC_ALL = 0x8000; // "All"; single-type bits keep their values beside it
// Bits of FIELD_DEFINITION::data_manip_source (the global data options).
constexpr std::uint8_t DMS_COMPARE = 0x01;        // the auto-increment compare field
constexpr std::uint8_t DMS_NO_DUP_WARNING = 0x02; // on the compare field
constexpr std::uint8_t DMS_MULT_FIELD_1 = 0x04;   // calculation field one
constexpr std::uint8_t DMS_MULT_FIELD_2 = 0x08;   // calculation field two
constexpr std::uint8_t DMS_MULT_RESULT = 0x10;    // receives the result
constexpr std::uint8_t DMS_OP_ADD = 0x20;         // on field two: operator 1
constexpr std::uint8_t DMS_OP_SUBTRACT = 0x40;    // on field two: operator 2
constexpr std::uint8_t DMS_OP_MULTIPLY = 0x80;    // on field two: operator 3; divide has none

// Defaults of a new field (init_field).
constexpr std::uint8_t new_field_bit_values1 = 0xDA;
constexpr std::uint16_t new_field_barcode_bit_values = 0x8001;

struct FIELD_DEFINITION {
    std::uint16_t barcode_bit_values = 0;
    std::uint16_t manip_barcode_bit_values = 0; // carried unchanged
    std::uint8_t bit_values1 = 0;
    std::uint8_t input_type = 0;    // INPUT_*
    std::uint8_t start_row = 0;     // 0 to 3
    std::uint8_t start_col = 0;     // 0 to 19
    std::uint8_t end_row = 0;       // 0 to 3
    std::uint8_t end_col = 0;       // 0 to 19
    std::uint8_t max_input = 0;     // 1 to 250
    std::uint8_t min_input = 0;     // 0 to max_input
    std::uint8_t input_source = 0;  // SOURCE_*
    std::uint8_t output_format = 0; // FORMAT_*
    std::uint8_t prefix_delay = 0;
    std::uint8_t suffix_delay = 0;
    std::uint8_t bit_values2 = 0;
    std::uint8_t strip_leading_chars = 0;  // carried unchanged
    std::uint8_t strip_trailing_chars = 0; // carried unchanged
    std::uint8_t data_manip_source = 0;    // DMS_*
    // The eleven texts in stored form, in file order. Empty = absent.
    std::string prompt_string_handle;
    std::string display_pattern_handle;
    std::string input_mask_handle;
    std::string default_data_handle;
    std::string lookup_filename_handle;
    std::string prefix_text_handle;
    std::string suffix_text_handle;
    std::string data_manip_condition_handle;
    std::string transmit_condition_handle; // carried unchanged
    std::string calculated_field_handle;   // carried unchanged
    std::string branch_condition_handle;   // carried unchanged

    bool operator==(const FIELD_DEFINITION&) const = default;
};

// The eleven texts of a field in file order, with the longest text the
// editors allow (0: no editor; carried unchanged). Readers, writers and
// dumps walk this table so the order is written down once.
struct FIELD_TEXT {
    const char* name; // member name, also the JSON key
    std::string FIELD_DEFINITION::*member;
    std::size_t max_length;
};
extern const std::array<FIELD_TEXT, 11> field_texts;

// ----------------------------------------------------------- field list

// The ordered field list. Positions count from 1; a field's position is its
// field number. Records live at stable addresses until removed, so list
// state may point at them.
class FIELD_LIST {
public:
    int count() const { return static_cast<int>(fields_.size()); }
    bool empty() const { return fields_.empty(); }

    // The field at position 1..count(), nullptr outside.
    FIELD_DEFINITION* at(int position) const;
    // The position of f (1-based), 0 when f is not in the list.
    int position_of(const FIELD_DEFINITION* f) const;

    FIELD_DEFINITION* first() const { return fields_.empty() ? nullptr : fields_.front().get(); }
    FIELD_DEFINITION* last() const { return fields_.empty() ? nullptr : fields_.back().get(); }
    // Neighbours of f; nullptr at either end or when f is not in the list.
    FIELD_DEFINITION* previous(const FIELD_DEFINITION* f) const;
    FIELD_DEFINITION* next(const FIELD_DEFINITION* f) const;

    // Links a new record before position (1..count()+1; count()+1 appends)
    // and returns it. nullptr when position is out of range or the list
    // already holds max_fields fields. The record is given as is: a new
    // field of the editor is zero, then passed to init_field.
    FIELD_DEFINITION* insert_before(int position, FIELD_DEFINITION field = {});
    FIELD_DEFINITION* append(FIELD_DEFINITION field = {});
    // Unlinks and releases the field at position (texts with it). False
    // when there is none.
    bool remove(int position);
    bool remove(const FIELD_DEFINITION* f) { return remove(position_of(f)); }
    void clear() { fields_.clear(); }

    // Walks the fields in order: for (FIELD_DEFINITION& f : program.fields).
    class iterator {
    public:
        using base = std::vector<std::unique_ptr<FIELD_DEFINITION>>::const_iterator;
        explicit iterator(base it) : it_(it) {}
        FIELD_DEFINITION& operator*() const { return **it_; }
        FIELD_DEFINITION* operator->() const { return it_->get(); }
        iterator& operator++()
        {
            ++it_;
            return *this;
        }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

    private:
        base it_;
    };
    iterator begin() const { return iterator(fields_.cbegin()); }
    iterator end() const { return iterator(fields_.cend()); }

private:
    std::vector<std::unique_ptr<FIELD_DEFINITION>> fields_;
};

// ------------------------------------------------- global data options

struct GLOBAL_DATA_OPTIONS {
    unsigned field_compare = 0; // auto-increment compare field; 0 = off
    unsigned field_to_inc = 0;  // field that is incremented; 0 = off
    unsigned amount_to_inc = 0; // 0 to 9999
    bool dup_warning = false;   // "Show duplicate warning message"
    unsigned mult_field_1 = 0;  // calculation field one; 0 = off
    unsigned mult_field_2 = 0;
    unsigned mult_field_result = 0;
    // 1 add, 2 subtract (one minus two), 3 multiply, 4 divide (one by two).
    unsigned mult_field_operator = 1;

    bool operator==(const GLOBAL_DATA_OPTIONS&) const = default;
};

// What the encoding found: which field numbers took which role. The save
// refusals judge the options by these notes.
struct ENCODE_NOTES {
    bool compare_found = false;
    bool increment_found = false;
    bool mult_field_1_found = false;
    bool mult_field_2_found = false;
    bool mult_result_found = false;
};

// ------------------------------------------------------- module state

struct PROGRAM_STATE {
    PROGRAM_HEADER program_header;
    FIELD_LIST fields; // field_start_handle = fields.first()

    // List state shared by the programming window and the field editor.
    FIELD_DEFINITION* current_field = nullptr; // selected field; nullptr on the end marker
    FIELD_DEFINITION* temp_field = nullptr;    // working reference of list walks
    int field_list_selection = 0;              // selected line, from 0
    int field_list_total = 1;                  // fields + the end marker line
    bool new_field = false;    // the selected field was just inserted, not yet confirmed
    bool file_changed = false; // differs from the file last read or written
    std::string lookup_string; // at most lookup_string_capacity bytes
    std::uint16_t current_barcode_bit_values = 0; // while the field editor is open

    GLOBAL_DATA_OPTIONS data_options;

    // Set by the Lookup File Definition dialog: a lookup adds its display
    // field to the data and no field has input source Lookup File yet.
    bool no_lookup_target = false;
    unsigned target = 0; // target field number of that lookup, 0 to 99
};

// The one program of the process. Tests reset it with
// `program = PROGRAM_STATE{}`.
extern PROGRAM_STATE program;

// ------------------------------------------------------------ operations

// Empties the program: header all zero (no fields, no texts, empty name,
// counts, delays and bits 0, file_type 0), no current field, global data
// options 0 with the operator 1.
void init_programming();

// Gives a zero field record its defaults: bit_values1 0xDA, type Data,
// row 0, columns 0 to 19, sizes 250 and 1, source Bar Code, format
// Variable, all bar-code types with Bar Code Auto Advance, mask "A",
// suffix CR LF, everything else empty or 0.
void init_field(FIELD_DEFINITION& field);

// Releases the start and end texts and every field with its texts; no
// current field. Always followed by init_programming.
void free_prog_memory();

// Writes the global data options into the fields' flags, the increment
// field's mask and its increment text (part of every save, before anything
// is written). The changes stay even when the save is then refused.
ENCODE_NOTES encode_global_data_options();

// Reads the global data options back from the fields' flags (every rebuild
// of the field list). With reset the eight values are set to 0 first (the
// operator too); without, an option no field carries keeps its value.
void decode_global_data_options(bool reset);

// Sets file_type to 'I', recounts the six header/record counters and clears
// PROG_CONVERTED (part of every save).
void count_header_and_record_fields();

} // namespace kovra

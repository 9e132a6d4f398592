#include "program_fixtures.h"

namespace kovra::test {

void make_rich_program()
{
    reset_program();
    PROGRAM_HEADER& h = program.program_header;
    set_program_name(h, "inventory");
    h.sof_delay = 12;
    h.eof_delay = 99;
    h.bit_values = PROG_NO_AUTO_ALPHA | PROG_DISABLE_VIEW_LOOKUP | PROG_RECEIVED_FILES_ONLY;
    h.sof_text_handle = std::string("START\x1b\xff", 7);
    h.eof_text_handle = "END/";

    // A header field, a stamp, an exhibit and two record fields, each on its
    // own screen so the program saves.
    FIELD_DEFINITION& head = add_default_field();
    head.bit_values1 |= BV1_HEADER_INPUT;
    head.input_source = SOURCE_KEYBOARD;
    head.prompt_string_handle = "OPERATOR";
    head.default_data_handle = "@";
    head.max_input = 8;
    head.min_input = 2;

    FIELD_DEFINITION& stamp = add_default_field();
    stamp.input_type = INPUT_STAMP;
    stamp.prompt_string_handle = "DT";

    FIELD_DEFINITION& exhibit = add_default_field();
    exhibit.input_type = INPUT_EXHIBIT;
    exhibit.prompt_string_handle = "SCAN ITEMS";
    exhibit.start_row = 1;
    exhibit.end_row = 2;

    FIELD_DEFINITION& item = add_default_field();
    item.barcode_bit_values = BC_CODE_39 | BC_UPC_A | BC_APPEND;
    item.manip_barcode_bit_values = 0xA55A;
    item.input_source = SOURCE_LOOKUP_FILE;
    item.output_format = FORMAT_RIGHT_JUSTIFY;
    item.prefix_delay = 3;
    item.suffix_delay = 250;
    item.bit_values2 = 0x06 | BV2_TRANSMIT_TOTAL;
    item.strip_leading_chars = 4;
    item.strip_trailing_chars = 5;
    item.start_row = 2;
    item.start_col = 4;
    item.end_row = 3;
    item.end_col = 19;
    item.prompt_string_handle = "ITEM";
    item.display_pattern_handle = "##-##";
    item.input_mask_handle = "NNNNDDI";
    item.lookup_filename_handle = "FA,ITEMS,3,1,2,1,3";
    item.prefix_text_handle = std::string("\x02", 1);
    item.suffix_text_handle = std::string("\x03\r\n\xff", 4);
    item.transmit_condition_handle = "T1";
    item.calculated_field_handle = "C2";
    item.branch_condition_handle = "B3";

    FIELD_DEFINITION& qty = add_default_field();
    qty.input_source = SOURCE_KEYBOARD;
    qty.input_mask_handle = "DDDD";
    qty.bit_values2 = BV2_ALLOW_CALCULATION;
    qty.prompt_string_handle = std::string(70, 'Q');
    qty.output_format = FORMAT_LEFT_JUSTIFY;
    qty.bit_values1 = static_cast<std::uint8_t>(qty.bit_values1 & ~BV1_NEW_FIELD_MARK);
}

} // namespace kovra::test

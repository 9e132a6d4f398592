#include "program/qt_programming_gallery.h"

#include "program/bar_code_types_dialog.h"
#include "program/field_definition_dialog.h"
#include "program/field_list_view.h"
#include "program/global_data_dialog.h"
#include "program/program_model.h"
#include "program/programming_window.h"
#include "program/qt_field_list.h"
#include "widgets/qt_gallery.h"

namespace kovra {

namespace {

FIELD_DEFINITION& add(std::uint8_t type, int row, int c0, int c1, const std::string& prompt)
{
    FIELD_DEFINITION* f = program.fields.append();
    init_field(*f);
    f->input_type = type;
    f->start_row = f->end_row = static_cast<std::uint8_t>(row);
    f->start_col = static_cast<std::uint8_t>(c0);
    f->end_col = static_cast<std::uint8_t>(c1);
    f->prompt_string_handle = prompt;
    f->bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
    return *f;
}

// A delivery note: a header of operator and date, then per record a part
// looked up in a file, a quantity, and a closing text.
void sample_program()
{
    init_programming();
    PROGRAM_HEADER& h = program.program_header;
    h.file_type = 'I';
    set_program_name(h, "DELIVERY");
    h.bit_values = PROG_ALLOW_APPEND;
    h.sof_text_handle = "START\r\n";
    h.sof_delay = 2;
    h.eof_text_handle = "\xFB\r\n";

    FIELD_DEFINITION& op = add(INPUT_DATA, 0, 0, 19, "OPERATOR:");
    op.bit_values1 |= BV1_HEADER_INPUT | BV1_NEW_SCREEN;
    op.input_source = SOURCE_KEYBOARD;
    op.max_input = 10;
    FIELD_DEFINITION& stamp = add(INPUT_STAMP, 1, 0, 19, "M/D/Y H:I");
    stamp.bit_values1 |= BV1_HEADER_INPUT;
    stamp.input_mask_handle = "AAIAAIAAAAIAAIAA";
    stamp.display_pattern_handle = "__/__/____ __:__";
    FIELD_DEFINITION& part = add(INPUT_DATA, 0, 0, 19, "PART:");
    part.bit_values1 |= BV1_NEW_SCREEN;
    part.input_source = SOURCE_LOOKUP_FILE;
    part.bit_values1 &= static_cast<std::uint8_t>(~BV1_REQUIRE_INPUT);
    part.max_input = 12;
    part.display_pattern_handle = "____________";
    part.lookup_filename_handle = "FD4SA,PARTS,3,1,2,1,3,?Part not on file";
    FIELD_DEFINITION& qty = add(INPUT_DATA, 1, 0, 9, "QTY:");
    qty.input_source = SOURCE_KEYBOARD;
    qty.output_format = FORMAT_RIGHT_JUSTIFY;
    qty.max_input = 5;
    qty.input_mask_handle = "DDDDD";
    qty.bit_values2 |= BV2_ALLOW_CALCULATION | BV2_TRANSMIT_TOTAL;
    qty.lookup_filename_handle = "T,1,5,10,?Use 1, 5 or 10";
    FIELD_DEFINITION& thanks = add(INPUT_EXHIBIT, 3, 0, 19, "THANK YOU");
    thanks.suffix_text_handle.clear();
    program.field_list_selection = 0;
    program.file_changed = false;
}

// The Field Definition dialog on field n (from 1).
void save_field(GalleryContext& ctx, QWidget& main, int n, const QString& what)
{
    program.field_list_selection = n - 1;
    program.current_field = program.fields.at(n);
    program.new_field = false;
    FieldDefinitionDialog d(&main);
    ctx.save(&d, d.windowTitle() + " - " + what);
}

} // namespace

void programming_gallery(GalleryContext& ctx, QWidget& main)
{
    {
        ProgrammingWindow w(&main);
        ctx.save(&w, w.windowTitle() + " - empty");
    }
    {
        ProgrammingWindow w(&main);
        sample_program();
        update_field_list(true);
        w.show_program();
        w.field_list()->setCurrentRow(2);
        ctx.save(&w);
    }
    sample_program();
    save_field(ctx, main, 1, "header data");
    save_field(ctx, main, 2, "stamp");
    save_field(ctx, main, 3, "lookup file");
    save_field(ctx, main, 4, "data");
    save_field(ctx, main, 5, "exhibit");
    {
        program.data_options.field_compare = 3;
        program.data_options.field_to_inc = 4;
        program.data_options.amount_to_inc = 1;
        program.data_options.dup_warning = true;
        program.data_options.mult_field_operator = 3;
        GlobalDataDialog d(&main);
        ctx.save(&d);
    }
    {
        program.current_barcode_bit_values = BC_CODE_39 | BC_UPC_A | BC_EAN_13 | BC_CODE_128;
        BarCodeTypesDialog d(&main);
        ctx.save(&d);
        program.current_barcode_bit_values |= BC_ALL;
        BarCodeTypesDialog all(&main);
        ctx.save(&all, all.windowTitle() + " - All");
    }
    init_programming();
    program.current_field = nullptr;
    program.field_list_selection = 0;
    program.field_list_total = 1;
    program.file_changed = false;
}

} // namespace kovra

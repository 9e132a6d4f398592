#include "program/program_model.h"

#include "program_fixtures.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

class ProgramModel : public ::testing::Test {
protected:
    void SetUp() override { test::reset_program(); }
    void TearDown() override { test::reset_program(); }

    // n default fields.
    static void make_fields(int n)
    {
        for (int i = 0; i < n; ++i)
            test::add_default_field();
    }
};

TEST_F(ProgramModel, InitProgrammingEmptiesEverythingAndSetsOperatorToAdd)
{
    test::make_rich_program();
    program.current_field = program.fields.at(2);
    program.data_options = {3, 4, 5, true, 1, 2, 6, 3};
    program.program_header.file_size = 999;
    program.program_header.header_count = 7;
    init_programming();
    const PROGRAM_HEADER& h = program.program_header;
    EXPECT_EQ(h.file_size, 0u);
    EXPECT_EQ(h.file_type, 0);
    EXPECT_EQ(h.header_count, 0);
    EXPECT_EQ(h.bit_values, 0);
    EXPECT_EQ(h.sof_delay, 0);
    EXPECT_TRUE(h.sof_text_handle.empty());
    EXPECT_EQ(program_name(h), "");
    EXPECT_TRUE(program.fields.empty());
    EXPECT_EQ(program.current_field, nullptr);
    GLOBAL_DATA_OPTIONS expected{0, 0, 0, false, 0, 0, 0, 1};
    EXPECT_EQ(program.data_options, expected);
}

TEST_F(ProgramModel, FreeProgMemoryReleasesTextsAndFields)
{
    test::make_rich_program();
    program.current_field = program.fields.at(1);
    free_prog_memory();
    EXPECT_TRUE(program.fields.empty());
    EXPECT_TRUE(program.program_header.sof_text_handle.empty());
    EXPECT_TRUE(program.program_header.eof_text_handle.empty());
    EXPECT_EQ(program.current_field, nullptr);
}

TEST_F(ProgramModel, NameOfNineCharactersHasNoTerminatorAndReadsWhole)
{
    PROGRAM_HEADER h;
    set_program_name(h, "abcdefghijk");
    EXPECT_EQ(program_name(h), "ABCDEFGHI");
    EXPECT_EQ(h.name[8], 'I');
    set_program_name(h, "Test");
    EXPECT_EQ(program_name(h), "TEST");
    for (std::size_t i = 4; i < name_length; ++i)
        EXPECT_EQ(h.name[i], 0) << i;
    // Bytes after the terminator never show in the name.
    h.name[6] = 'X';
    EXPECT_EQ(program_name(h), "TEST");
}

TEST_F(ProgramModel, FieldListKeepsOrderAndPositions)
{
    FIELD_LIST list;
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(list.insert_before(2, {}), nullptr) << "past the end";
    EXPECT_EQ(list.insert_before(0, {}), nullptr);
    auto tagged = [](std::uint8_t tag) {
        FIELD_DEFINITION f;
        f.prefix_delay = tag;
        return f;
    };
    FIELD_DEFINITION* b = list.append(tagged(2));
    FIELD_DEFINITION* a = list.insert_before(1, tagged(1));
    FIELD_DEFINITION* d = list.append(tagged(4));
    FIELD_DEFINITION* c = list.insert_before(3, tagged(3));
    ASSERT_EQ(list.count(), 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(list.at(i)->prefix_delay, i);
    EXPECT_EQ(list.first(), a);
    EXPECT_EQ(list.last(), d);
    EXPECT_EQ(list.previous(a), nullptr);
    EXPECT_EQ(list.next(a), b);
    EXPECT_EQ(list.previous(c), b);
    EXPECT_EQ(list.next(d), nullptr);
    EXPECT_EQ(list.position_of(c), 3);
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.at(5), nullptr);

    // Records keep their addresses across inserts and removals.
    EXPECT_TRUE(list.remove(b));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.next(a), c);
    EXPECT_EQ(list.position_of(d), 3);
    EXPECT_FALSE(list.remove(4));
    EXPECT_FALSE(list.remove(0));
    FIELD_DEFINITION outside;
    EXPECT_EQ(list.position_of(&outside), 0);
    EXPECT_EQ(list.next(&outside), nullptr);
    EXPECT_EQ(list.previous(&outside), nullptr);
    int walked = 0;
    for (FIELD_DEFINITION& f : list)
        walked += f.prefix_delay;
    EXPECT_EQ(walked, 1 + 3 + 4);
}

TEST_F(ProgramModel, FieldListHoldsAtMost250Fields)
{
    for (int i = 0; i < max_fields; ++i)
        ASSERT_NE(program.fields.append(), nullptr) << i;
    EXPECT_EQ(program.fields.append(), nullptr);
    EXPECT_EQ(program.fields.insert_before(1), nullptr);
    EXPECT_EQ(program.fields.count(), 250);
}

// ------------------------------------------------------------ encoding

TEST_F(ProgramModel, EncodingCompareAndIncrementFields)
{
    make_fields(3);
    program.fields.at(2)->input_mask_handle = "ANF";
    program.data_options.field_compare = 1;
    program.data_options.field_to_inc = 2;
    program.data_options.amount_to_inc = 12;
    program.data_options.dup_warning = false;
    const ENCODE_NOTES notes = encode_global_data_options();
    EXPECT_TRUE(notes.compare_found);
    EXPECT_TRUE(notes.increment_found);

    const FIELD_DEFINITION& compare = *program.fields.at(1);
    EXPECT_EQ(compare.data_manip_source, DMS_COMPARE | DMS_NO_DUP_WARNING);
    EXPECT_NE(compare.bit_values1 & BV1_NO_DUPLICATES, 0) << "duplicates refused";

    const FIELD_DEFINITION& inc = *program.fields.at(2);
    EXPECT_EQ(inc.bit_values2 & BV2_AUTO_INCREMENT, BV2_AUTO_INCREMENT);
    EXPECT_EQ(inc.input_mask_handle, "DDD");
    EXPECT_EQ(inc.data_manip_condition_handle, "0012");
    EXPECT_EQ(inc.data_manip_source, 0);

    EXPECT_EQ(program.fields.at(3)->data_manip_source, 0);
    EXPECT_EQ(program.fields.at(3)->bit_values2, 0);

    // Reading the options back gives the amount entered.
    program.data_options = {};
    decode_global_data_options(true);
    EXPECT_EQ(program.data_options.field_compare, 1u);
    EXPECT_FALSE(program.data_options.dup_warning);
    EXPECT_EQ(program.data_options.field_to_inc, 2u);
    EXPECT_EQ(program.data_options.amount_to_inc, 12u);
}

TEST_F(ProgramModel, EncodingAnEmptyMaskMakesOneDecimalLetter)
{
    make_fields(1);
    program.fields.at(1)->input_mask_handle.clear();
    program.data_options.field_to_inc = 1;
    program.data_options.amount_to_inc = 5;
    encode_global_data_options();
    EXPECT_EQ(program.fields.at(1)->input_mask_handle, "D");
    EXPECT_EQ(program.fields.at(1)->data_manip_condition_handle, "0005");
}

TEST_F(ProgramModel, AFieldGivenTwoRolesTakesOnlyTheFirst)
{
    make_fields(3);
    program.data_options.field_compare = 3;
    program.data_options.field_to_inc = 3;
    program.data_options.amount_to_inc = 1;
    program.data_options.mult_field_1 = 2;
    program.data_options.mult_field_2 = 2;
    program.data_options.mult_field_result = 2;
    const ENCODE_NOTES notes = encode_global_data_options();
    EXPECT_TRUE(notes.compare_found);
    EXPECT_FALSE(notes.increment_found);
    EXPECT_TRUE(notes.mult_field_1_found);
    EXPECT_FALSE(notes.mult_field_2_found);
    EXPECT_FALSE(notes.mult_result_found);
    EXPECT_EQ(program.fields.at(3)->bit_values2 & BV2_AUTO_INCREMENT, 0);
    EXPECT_EQ(program.fields.at(3)->input_mask_handle, "A") << "mask not touched";
    EXPECT_EQ(program.fields.at(2)->data_manip_source, DMS_MULT_FIELD_1);
}

TEST_F(ProgramModel, EncodingClearsRolesNoOptionNamesAnyMore)
{
    make_fields(2);
    for (FIELD_DEFINITION& f : program.fields) {
        f.data_manip_source = 0xFF;
        f.bit_values2 = 0xFF;
    }
    const ENCODE_NOTES notes = encode_global_data_options();
    EXPECT_FALSE(notes.compare_found || notes.increment_found || notes.mult_field_1_found ||
                 notes.mult_field_2_found || notes.mult_result_found);
    for (const FIELD_DEFINITION& f : program.fields) {
        EXPECT_EQ(f.data_manip_source, 0);
        EXPECT_EQ(f.bit_values2, 0xFE) << "only bit 0 of bit_values2 is the option's";
    }
}

TEST_F(ProgramModel, CalculationOperatorTravelsOnFieldTwo)
{
    struct Case {
        unsigned op;
        std::uint8_t bits;
        unsigned decoded;
    };
    const Case cases[] = {
        {1, DMS_OP_ADD, 1}, {2, DMS_OP_SUBTRACT, 2}, {3, DMS_OP_MULTIPLY, 3},
        {4, 0, 4},          {0, DMS_OP_ADD, 1},      {9, DMS_OP_ADD, 1},
    };
    for (const Case& c : cases) {
        test::reset_program();
        make_fields(3);
        program.data_options.mult_field_1 = 3;
        program.data_options.mult_field_2 = 1;
        program.data_options.mult_field_result = 2;
        program.data_options.mult_field_operator = c.op;
        const ENCODE_NOTES notes = encode_global_data_options();
        EXPECT_TRUE(notes.mult_field_1_found && notes.mult_field_2_found &&
                    notes.mult_result_found);
        EXPECT_EQ(program.fields.at(1)->data_manip_source, DMS_MULT_FIELD_2 | c.bits) << c.op;
        EXPECT_EQ(program.fields.at(2)->data_manip_source, DMS_MULT_RESULT);
        EXPECT_EQ(program.fields.at(3)->data_manip_source, DMS_MULT_FIELD_1);
        decode_global_data_options(true);
        EXPECT_EQ(program.data_options.mult_field_operator, c.decoded) << c.op;
        EXPECT_EQ(program.data_options.mult_field_1, 3u);
        EXPECT_EQ(program.data_options.mult_field_2, 1u);
        EXPECT_EQ(program.data_options.mult_field_result, 2u);
    }
}

// ------------------------------------------------------------ decoding

TEST_F(ProgramModel, DecodingWithResetClearsEvenTheOperator)
{
    make_fields(2);
    program.data_options = {5, 6, 7, true, 8, 9, 10, 2};
    decode_global_data_options(true);
    EXPECT_EQ(program.data_options, (GLOBAL_DATA_OPTIONS{0, 0, 0, false, 0, 0, 0, 0}));
}

TEST_F(ProgramModel, DecodingWithoutResetKeepsOptionsNoFieldCarries)
{
    make_fields(3);
    program.fields.at(2)->data_manip_source = DMS_COMPARE; // warning on
    program.data_options = {1, 3, 40, false, 1, 2, 3, 3};
    decode_global_data_options(false);
    // The compare role follows its field; the rest keeps the dialog's values.
    EXPECT_EQ(program.data_options.field_compare, 2u);
    EXPECT_TRUE(program.data_options.dup_warning);
    EXPECT_EQ(program.data_options.field_to_inc, 3u);
    EXPECT_EQ(program.data_options.amount_to_inc, 40u);
    EXPECT_EQ(program.data_options.mult_field_operator, 3u);

    // Inserting a field in front moves the role with its field.
    FIELD_DEFINITION* f = program.fields.insert_before(1);
    init_field(*f);
    decode_global_data_options(false);
    EXPECT_EQ(program.data_options.field_compare, 3u);
}

TEST_F(ProgramModel, DecodingLaterFieldOverridesAndAmountDefaultsToOne)
{
    make_fields(3);
    program.fields.at(1)->bit_values2 = BV2_AUTO_INCREMENT;
    program.fields.at(1)->data_manip_condition_handle = "0003";
    program.fields.at(3)->bit_values2 = BV2_AUTO_INCREMENT; // no amount text
    program.fields.at(1)->data_manip_source = DMS_MULT_FIELD_1 | DMS_MULT_FIELD_2;
    program.fields.at(2)->data_manip_source = DMS_MULT_FIELD_2 | DMS_MULT_RESULT;
    decode_global_data_options(true);
    EXPECT_EQ(program.data_options.field_to_inc, 3u);
    EXPECT_EQ(program.data_options.amount_to_inc, 1u);
    EXPECT_EQ(program.data_options.mult_field_1, 1u) << "field one wins over field two";
    EXPECT_EQ(program.data_options.mult_field_2, 2u);
    EXPECT_EQ(program.data_options.mult_field_operator, 4u);
    EXPECT_EQ(program.data_options.mult_field_result, 0u) << "field two wins over result";
}

TEST_F(ProgramModel, DecodingReadsTheAmountInDisplayedNotation)
{
    make_fields(1);
    program.fields.at(1)->bit_values2 = BV2_AUTO_INCREMENT;
    struct Case {
        std::string text;
        unsigned amount;
    };
    const Case cases[] = {{"0012", 12}, {"9999", 9999}, {"  7x", 7}, {"X1", 0}, {"/", 0}};
    for (const Case& c : cases) {
        program.fields.at(1)->data_manip_condition_handle = c.text;
        decode_global_data_options(true);
        EXPECT_EQ(program.data_options.amount_to_inc, c.amount) << c.text;
    }
}

// ------------------------------------------------------------ counting

TEST_F(ProgramModel, CountingHeaderAndRecordFields)
{
    const struct {
        bool header;
        std::uint8_t type;
    } fields[] = {
        {true, INPUT_DATA},   {true, INPUT_STAMP},    {true, INPUT_EXHIBIT},  {false, INPUT_YES_NO},
        {false, INPUT_STAMP}, {false, INPUT_EXHIBIT}, {false, INPUT_NO_EDIT}, {false, INPUT_DATA},
    };
    for (const auto& d : fields) {
        FIELD_DEFINITION& f = test::add_default_field();
        f.input_type = d.type;
        if (d.header)
            f.bit_values1 |= BV1_HEADER_INPUT;
    }
    program.program_header.bit_values = 0xFF;
    program.program_header.header_count = 77;
    count_header_and_record_fields();
    const PROGRAM_HEADER& h = program.program_header;
    EXPECT_EQ(h.file_type, 'I');
    EXPECT_EQ(h.header_count, 3);
    EXPECT_EQ(h.stored_headers, 2);
    EXPECT_EQ(h.interactive_headers, 1);
    EXPECT_EQ(h.record_count, 5);
    EXPECT_EQ(h.stored_records, 4);
    EXPECT_EQ(h.interactive_records, 3);
    EXPECT_EQ(h.bit_values, 0x7F) << "only bit 7 is cleared";
}

} // namespace
} // namespace kovra

// kovra-tool on program files, through the built binary.

#include "common/json.h"
#include "program/program_file.h"
#include "program/program_model.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

const std::vector<std::uint8_t> test_program = {
    0x00, 0x00, 0x00, 0x3B, 0x49, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x54, 0x45, 0x53, 0x54, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0xDA, 0x44, 0x00,
    0x00, 0x00, 0x13, 0xFA, 0x01, 0x42, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41,
    0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0xCD};

class ProgramTool : public ::testing::Test {
protected:
    void TearDown() override { program = PROGRAM_STATE{}; }

    test::CommandResult tool(const std::string& args)
    {
        return run_command(shell_quote(KOVRA_TOOL_PATH) + " " + args);
    }
    std::string q(const std::string& name) const { return shell_quote(dir.file(name)); }

    // dump IN > IN.json, convert IN.json OUT: OUT must equal IN.
    void expect_round_trip(const std::string& in)
    {
        auto r = tool("dump " + q(in));
        ASSERT_EQ(r.status, 0) << in << ": " << r.err;
        dir.write(in + ".json", r.out);
        r = tool("convert " + q(in + ".json") + " " + q(in + ".back.pgk"));
        ASSERT_EQ(r.status, 0) << in << ": " << r.err;
        EXPECT_EQ(dir.read_bytes(in + ".back.pgk"), dir.read_bytes(in)) << in;
        // Straight from file to file as well.
        r = tool("convert " + q(in) + " " + q(in + ".copy.pgk"));
        ASSERT_EQ(r.status, 0) << in << ": " << r.err;
        EXPECT_EQ(dir.read_bytes(in + ".copy.pgk"), dir.read_bytes(in)) << in;
    }

    // Saves the program in memory with the program's own writer.
    void save(const std::string& name)
    {
        test::ScriptedPrompts prompts;
        ASSERT_EQ(save_program_file(dir.file(name)), 1);
        program = PROGRAM_STATE{};
    }

    static FIELD_DEFINITION& field()
    {
        FIELD_DEFINITION* f = program.fields.append();
        init_field(*f);
        return *f;
    }

    test::TempDir dir;
};

TEST_F(ProgramTool, InfoTellsTheKindTheChecksumAndTheFields)
{
    dir.write("TEST.PGK", test_program);
    auto r = tool("info " + q("TEST.PGK"));
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"kind: program\n", "size: 61 bytes\n", "stated size: 59\n", "checksum: valid\n",
          "name: TEST\n", "header fields: 0", "record fields: 1 (1 stored, 1 interactive)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

    std::vector<std::uint8_t> bad = test_program;
    bad[30] = 'S';
    dir.write("BAD.PGK", bad);
    r = tool("info " + q("BAD.PGK"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("checksum: invalid"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Invalid Checksum in Program File!"), std::string::npos) << r.err;

    std::vector<std::uint8_t> padded = test_program;
    padded.resize(128, 0);
    dir.write("PAD.PGK", padded);
    r = tool("info " + q("PAD.PGK"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("zero padding: 67 bytes"), std::string::npos) << r.out;
}

TEST_F(ProgramTool, DumpShowsTheModelWithItsOwnNames)
{
    dir.write("TEST.PGK", test_program);
    auto r = tool("dump " + q("TEST.PGK"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_str(*json, "kind"), "program");
    const Json* header = json_find(*json, "program_header");
    ASSERT_TRUE(header);
    EXPECT_EQ(json_str(*header, "name"), "TEST");
    EXPECT_EQ(json_int(*header, "bit_values", 0, 255), 0x20);
    EXPECT_EQ(json_int(*header, "file_size", 0, 1000), 59);
    const Json* fields = json_find(*json, "fields");
    ASSERT_TRUE(fields && fields->is_array());
    ASSERT_EQ(fields->size(), 1u);
    const Json& f = (*fields)[0];
    EXPECT_EQ(json_int(f, "bit_values1", 0, 255), 0xDA);
    EXPECT_EQ(json_int(f, "barcode_bit_values", 0, 65535), 0x8001);
    EXPECT_EQ(json_str(f, "input_type"), "D");
    EXPECT_EQ(json_str(f, "input_mask_handle"), "A");
    EXPECT_EQ(json_str(f, "suffix_text_handle"), "/0D/0A");
    const Json* options = json_find(*json, "data_options");
    ASSERT_TRUE(options);
    EXPECT_EQ(json_int(*options, "mult_field_operator", 0, 4), 0) << "decoded as after a load";
}

TEST_F(ProgramTool, DumpThenConvertGivesTheFileBackByteForByte)
{
    dir.write("TEST.PGK", test_program);
    expect_round_trip("TEST.PGK");

    // Every value, key codes and the byte 255 in texts, header fields,
    // global data options on the fields, a name with bytes after its end.
    PROGRAM_HEADER& h = program.program_header;
    set_program_name(h, "ORDERS");
    h.name[7] = 'Q';
    h.sof_delay = 5;
    h.eof_delay = 7;
    h.bit_values = PROG_NO_AUTO_ALPHA | PROG_ALLOW_APPEND;
    h.sof_text_handle = std::string("\x1b[S/\xff", 6);
    h.eof_text_handle = "E";
    FIELD_DEFINITION& head = field();
    head.bit_values1 |= BV1_HEADER_INPUT;
    head.prompt_string_handle = "CLERK";
    FIELD_DEFINITION& item = field();
    item.input_type = INPUT_YES_NO;
    item.manip_barcode_bit_values = 0x1234;
    item.strip_leading_chars = 2;
    item.bit_values2 = 0xE6;
    item.lookup_filename_handle = "FD1S,PARTS,3,1,2,1,3,?No";
    item.input_source = SOURCE_LOOKUP_FILE;
    item.branch_condition_handle = std::string("\x01\x02\xfe", 3);
    FIELD_DEFINITION& count = field();
    count.input_source = SOURCE_KEYBOARD;
    FIELD_DEFINITION& a = field();
    FIELD_DEFINITION& b = field();
    FIELD_DEFINITION& c = field();
    a.input_type = b.input_type = c.input_type = INPUT_DATA;
    program.data_options = {3, 4, 25, true, 5, 6, 2, 3};
    program.lookup_string = "FD1S,PARTS,3,1,2,1,3,?No";
    program.target = 1;
    save("ORDERS.PGK");
    expect_round_trip("ORDERS.PGK");

    auto r = tool("dump " + q("ORDERS.PGK"));
    auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    const Json* options = json_find(*json, "data_options");
    ASSERT_TRUE(options);
    EXPECT_EQ(json_int(*options, "field_to_inc", 0, 250), 4);
    EXPECT_EQ(json_int(*options, "amount_to_inc", 0, 9999), 25);
    EXPECT_EQ(json_int(*options, "mult_field_operator", 0, 4), 3);
    EXPECT_TRUE(json_find(*json_find(*json, "program_header"), "name_bytes"));
    EXPECT_EQ(json_str(*json_find(*json, "program_header"), "sof_text_handle"), "/1B[S///00");

    // An increment text beyond what the dialog takes (a file from elsewhere)
    // is dumped as the amount it reads as, and that dump converts back.
    program = PROGRAM_STATE{};
    field();
    FIELD_DEFINITION& counted = field();
    counted.start_row = counted.end_row = 1;
    program.data_options = {1, 2, 70000, false, 0, 0, 0, 1};
    save("BIG.PGK");
    expect_round_trip("BIG.PGK");
}

TEST_F(ProgramTool, PaddingIsNotedAndDroppedByConvert)
{
    std::vector<std::uint8_t> padded = test_program;
    padded.resize(128, 0);
    dir.write("PAD.PGK", padded);
    auto r = tool("dump " + q("PAD.PGK"));
    EXPECT_EQ(r.status, 0);
    dir.write("pad.json", r.out);
    EXPECT_NE(r.err.find("zero padding"), std::string::npos) << r.err;
    r = tool("convert " + q("pad.json") + " " + q("OUT.PGK"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read_bytes("OUT.PGK"), test_program);
}

TEST_F(ProgramTool, ConvertWritesEditedJsonThroughTheSave)
{
    dir.write("TEST.PGK", test_program);
    auto r = tool("dump " + q("TEST.PGK"));
    std::string text = r.out;
    // Edit the size limit and the mask; the rest comes out as before.
    text.replace(text.find("\"max_input\": 250"), 16, "\"max_input\": 12");
    text.replace(text.find("\"input_mask_handle\": \"A\""), 24, "\"input_mask_handle\": \"N\"");
    dir.write("edit.json", text);
    r = tool("convert " + q("edit.json") + " " + q("EDIT.PGK"));
    ASSERT_EQ(r.status, 0) << r.err;
    program = PROGRAM_STATE{};
    test::ScriptedPrompts prompts;
    ASSERT_EQ(open_program_file(dir.file("EDIT.PGK")), 1);
    EXPECT_EQ(program.fields.first()->max_input, 12);
    EXPECT_EQ(program.fields.first()->input_mask_handle, "N");

    // A short, hand-written program: keys left out take a new field's values.
    dir.write("hand.json", std::string(R"({"kind": "program",
        "program_header": {"name": "HAND", "bit_values": 32},
        "fields": [{}]})"));
    r = tool("convert " + q("hand.json") + " " + q("HAND.PGK"));
    ASSERT_EQ(r.status, 0) << r.err;
    program = PROGRAM_STATE{};
    set_program_name(program.program_header, "HAND");
    program.program_header.bit_values = 0x20;
    init_field(*program.fields.append());
    count_header_and_record_fields();
    EXPECT_EQ(dir.read_bytes("HAND.PGK"), build_program_image());
}

TEST_F(ProgramTool, ConvertRefusesWhatAProgramCannotHold)
{
    struct Case {
        const char* what;
        std::string json;
        const char* message;
    };
    const std::string many_fields = [] {
        std::string s = R"({"kind": "program", "fields": [)";
        for (int i = 0; i < 251; ++i)
            s += i ? ",{}" : "{}";
        return s + "]}";
    }();
    const Case cases[] = {
        {"unknown key", R"({"kind": "program", "fields": [{"max_inptu": 3}]})",
         "unknown key fields[0].max_inptu"},
        {"byte out of range", R"({"kind": "program", "fields": [{"max_input": 256}]})",
         "fields[0].max_input"},
        {"text too long",
         R"({"kind": "program", "fields": [{"prefix_text_handle": ")" + std::string(256, 'x') +
             R"("}]})",
         "longer than 255 bytes"},
        {"too many fields", many_fields, "at most 250 fields"},
        {"wrong kind", R"({"kind": "setup"})", "\"kind\" must be \"program\""},
        {"name too long", R"({"kind": "program", "program_header": {"name": "ABCDEFGHIJ"}})",
         "at most 9 characters"},
        {"lower-case name", R"({"kind": "program", "program_header": {"name": "Abc"}})",
         "a program name holds upper-case letters"},
        {"control byte in the name", R"({"kind": "program", "program_header": {"name": "A/01"}})",
         "a program name holds upper-case letters"},
        {"name bytes spelling a bad name",
         R"({"kind": "program", "program_header": {"name_bytes": [97, 0, 0, 0, 0, 0, 0, 0, 0]}})",
         "a program name holds upper-case letters"},
        {"not JSON", "{\"kind\": ", "parse error"},
    };
    for (const Case& c : cases) {
        dir.write("in.json", c.json);
        auto r = tool("convert " + q("in.json") + " " + q("OUT.PGK"));
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(dir.exists("OUT.PGK")) << c.what;
    }

    // A save refusal is the program's own message.
    dir.write("empty.json", std::string(R"({"kind": "program", "fields": []})"));
    auto r = tool("convert " + q("empty.json") + " " + q("OUT.PGK"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No User Input Fields Defined!"), std::string::npos) << r.err;

    // A program whose checksum fails is not given a new, sound one.
    std::vector<std::uint8_t> bad = test_program;
    bad[20] = 9;
    dir.write("BAD.PGK", bad);
    r = tool("convert " + q("BAD.PGK") + " " + q("OUT.PGK"));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.exists("OUT.PGK"));
}

TEST_F(ProgramTool, CheckListsEveryFailingRuleAndRefusal)
{
    dir.write("TEST.PGK", test_program);
    auto r = tool("check " + q("TEST.PGK"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "all field rules and save checks pass\n");

    // Field 1 too small for its prompt and with a bad mask; field 2 drawn
    // over field 1; an auto-increment option left incomplete. The writer
    // itself does not judge field rules, so a file can hold such fields.
    FIELD_DEFINITION& one = field();
    one.end_col = 3;
    one.prompt_string_handle = "QTY:";
    one.input_mask_handle = "AX";
    FIELD_DEFINITION& two = field();
    two.bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
    two.start_col = 2;
    one.data_manip_source = DMS_COMPARE;
    set_program_name(program.program_header, "BAD");
    count_header_and_record_fields();
    const std::vector<std::uint8_t> image = build_program_image();
    dir.write("BAD.PGK", image);
    r = tool("check " + q("BAD.PGK"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "field 1: rule 11: Prompt and data will not fit within start/end range\n"
                     "field 1: rule 13: Input Mask field can only contain the letters 'A', 'D', "
                     "'F', 'I', and 'N'.\n"
                     "save: refusal 2: Cannot Save Program File. Overlapping fields at Field "
                     "#2!\n"
                     "save: refusal 5: Cannot Save Program File. Global Data Options "
                     ">> Autoincrement Fields not Complete.\n");

    // Converting it is refused with the first refusal, as a save would be.
    r = tool("convert " + q("BAD.PGK") + " " + q("OUT.PGK"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Overlapping fields at Field #2!"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.exists("OUT.PGK"));
}

TEST_F(ProgramTool, CheckJudgesTheLookupTargetTheDefinitionNames)
{
    // One header field, then the lookup field as field 2: its definition
    // must name target 1 (header fields excluded).
    for (const char* target : {"1", "2"}) {
        program = PROGRAM_STATE{};
        field().bit_values1 |= BV1_HEADER_INPUT;
        FIELD_DEFINITION& lookup = field();
        lookup.input_source = SOURCE_LOOKUP_FILE;
        lookup.lookup_filename_handle = std::string("FD") + target + ",PARTS,3,1,2,1,3";
        count_header_and_record_fields();
        dir.write("L.PGK", build_program_image());
        auto r = tool("check " + q("L.PGK"));
        if (std::string(target) == "1") {
            EXPECT_EQ(r.status, 0) << r.out;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.out.find("save: refusal 4: Cannot Save Program File. Lookup Data Dump"),
                      std::string::npos)
                << r.out;
        }
    }
}

} // namespace
} // namespace kovra

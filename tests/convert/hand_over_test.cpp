// The converters plugged into the readers of this system's files the way the
// application wires them, so a file opened through the ordinary reader
// reaches the conversion.

#include "common/hand_over.h"
#include "convert/luvan_frame.h"
#include "convert/luvan_program.h"
#include "convert/luvan_setup.h"
#include "luvan_builder.h"
#include "program/program_file.h"
#include "setup/setup_model.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;

class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = hand_overs;
        hand_overs = HAND_OVERS{};
        reset();
    }
    void TearDown() override
    {
        reset();
        hand_overs = saved_;
    }
    static void reset()
    {
        program = PROGRAM_STATE{};
        init_programming();
        setup = SETUP_OPTIONS{};
    }

    HAND_OVERS saved_;

    test::ScriptedPrompts prompts_;
    test::TempDir dir_;
};

Bytes small_program(const std::string& name)
{
    const Bytes descriptor = test::plain_bytes({0x02, 'D', 0x00, 0x13, 0x05, 0x01});
    Bytes field = descriptor + test::plain("QTY");
    for (int i = 0; i < 5; ++i)
        field = field + test::empty_text();
    field = field + test::single('N') + test::single('V') + test::empty_text() + test::single('0') +
            test::empty_text() + test::single('0');
    return test::luvan_file(test::single('I'), test::plain(name) +
                                                   test::plain_bytes({0, 0, 0, 1, 1, 1, 0}) +
                                                   test::empty_text() + test::single('0') +
                                                   test::empty_text() + test::single('0') + field);
}

TEST_F(HandOver, TheProgramReaderHandsAnOlderModelProgramToTheConversion)
{
    hand_overs.convert_older_program = [](void*, const std::string& file) {
        return open_luvan_program_file(file);
    };
    dir_.write("COUNT.PRG", small_program("COUNT"));
    ASSERT_EQ(open_program_file(dir_.file("COUNT.PRG")), 1);
    EXPECT_EQ(program_name(program.program_header), "COUNT");
    ASSERT_EQ(program.fields.count(), 1);
    EXPECT_EQ(program.fields.at(1)->prompt_string_handle, "QTY");
}

TEST_F(HandOver, ANameThatBeginsWithAKindLetterNeedsTheFrameFirst)
{
    // Byte 4 of this program is the I of its name: by the reader's rules
    // alone it is taken for a library. Recognised by its frame first, it
    // converts.
    const Bytes file = small_program("INVENTORY");
    ASSERT_EQ(file[4], 'I');
    int offered_as_library = 0;
    hand_overs.choose_library_member = [&](void*, const std::string&, char,
                                           std::optional<TempFile>&) {
        ++offered_as_library;
        return -1;
    };
    dir_.write("INV.PRG", file);
    EXPECT_EQ(open_program_file(dir_.file("INV.PRG")), -1);
    EXPECT_EQ(offered_as_library, 1);

    ASSERT_TRUE(is_luvan_program_file(file));
    program.fields.clear();
    EXPECT_EQ(open_luvan_program_file(dir_.file("INV.PRG")), 1);
    EXPECT_EQ(program_name(program.program_header), "INVENTORY");
}

TEST_F(HandOver, TheSetupReaderHandsALuvanSetupToTheConversion)
{
    hand_overs.convert_older_setup = &open_luvan_setup_file;
    Bytes record(luvan_setup_record_size, 0);
    record[124] = 3; // LF
    dir_.write("OLD.CFG", test::luvan_file(test::single('S'), record));
    dir_.write("OLD.XMT",
               test::luvan_file(test::single('X'), test::plain("GO") + test::single('4') +
                                                       test::empty_text() + test::single('0')));
    ASSERT_EQ(open_setup_file(dir_.file("OLD.CFG")), 1);
    EXPECT_EQ(setup.BTERM, 3);
    EXPECT_EQ(setup.SOT_TEXT, "GO");
    EXPECT_EQ(setup.SOT_DELAY, 4);
}

} // namespace
} // namespace kovra

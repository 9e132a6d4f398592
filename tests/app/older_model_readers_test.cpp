// The older model's files opened through the ordinary commands of the
// windows (Open in the programming window, Open Setup, the lookup editor's
// reader), with the hand-overs wired as the programs wire them.

#include "app/hand_overs.h"
#include "common/hand_over.h"
#include "convert/luvan_builder.h"
#include "program/program_model.h"
#include "program/programming_commands.h"
#include "records/edit_file.h"
#include "records/record_file_state.h"
#include "records/record_store.h"
#include "setup/setup_file_commands.h"
#include "setup/setup_model.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;
using test::operator+;

class OlderModelReaders : public ::testing::Test {
protected:
    void SetUp() override { wire_core_hand_overs(); }
    void TearDown() override
    {
        hand_overs = HAND_OVERS{};
        reset_record_store_state();
    }
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs dialogs_;
    test::TempDir dir_;
};

TEST_F(OlderModelReaders, ProgrammingOpenConvertsAProgramWhoseNameBeginsWithR)
{
    const Bytes descriptor = test::plain_bytes({0x02, 'D', 0x00, 0x13, 0x05, 0x01});
    Bytes field = descriptor + test::plain("BIN");
    for (int i = 0; i < 5; ++i)
        field = field + test::empty_text();
    field = field + test::single('N') + test::single('V') + test::empty_text() + test::single('0') +
            test::empty_text() + test::single('0');
    const Bytes old = test::luvan_file(
        test::single('I'), test::plain("RESTOCK") + test::plain_bytes({0, 0, 0, 1, 1, 1, 0}) +
                               test::empty_text() + test::single('0') + test::empty_text() +
                               test::single('0') + field);
    ASSERT_EQ(old[4], 'R');
    dir_.write("RESTOCK.PRG", old);
    dialogs_.answer(dir_.file("RESTOCK.PRG"));
    const OpenOutcome o = programming_open();
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(program_name(program.program_header), "RESTOCK");
    EXPECT_EQ(program.fields.count(), 1);
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(OlderModelReaders, OpenSetupConvertsASetupAndItsTransmitTexts)
{
    Bytes record(160, 0);
    record[124] = 3;
    dir_.write("SHOP.CFG", test::luvan_file(test::single('S'), record));
    dir_.write("SHOP.XMT",
               test::luvan_file(test::single('X'), test::plain("GO") + test::single('4') +
                                                       test::empty_text() + test::single('0')));
    dialogs_.answer(dir_.file("SHOP.CFG"));
    std::string title;
    EXPECT_TRUE(open_setup_command([&](const std::string& t) { title = t; }));
    EXPECT_EQ(title, "Kovra Programmer V1.17 (SHOP.CFG)");
    EXPECT_EQ(setup.BTERM, 3);
    EXPECT_EQ(setup.SOT_TEXT, "GO");
}

TEST_F(OlderModelReaders, LookupEditorReadsALookupWhoseFirstByteLooksLikeDbase)
{
    // 260 bytes: the frame's first byte is 3, a dBase version byte.
    Bytes body = test::plain("PARTS") + Bytes{0xFD};
    Bytes old;
    while ((old = test::luvan_file(test::single('R'), body + Bytes{0xFF})).size() < 260)
        body = body + test::single('A');
    ASSERT_EQ(old[0], 3);
    dir_.write("PARTS.LKP", old);
    initialize_memory();
    const int n = read_edit_file(dir_.file("PARTS.LKP"), lookup_file_type);
    EXPECT_GT(n, 0);
    EXPECT_EQ(record_file.sys_file_name, "PARTS");
    EXPECT_EQ(record_text(goto_first_record()), "A");
}

} // namespace
} // namespace kovra

// The conversion between the program's strings and Qt's: stored bytes keep
// every byte, UTF-8 text keeps every character, and the windows use the
// right one for what they show.

#include "program/program_model.h"
#include "program/programming_window.h"
#include "support/scripted_prompts.h"
#include "widgets/qt_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra {
namespace {

TEST(QtText, StoredBytesKeepEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString shown = stored_to_qstring(all);
    ASSERT_EQ(shown.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(shown[b].unicode(), b);
    EXPECT_EQ(qstring_to_stored(shown), all);
    // A character no byte stands for cannot be stored.
    EXPECT_EQ(qstring_to_stored(QString::fromUtf8("a\u20ACb\u00FF")), "a?b\xFF");
}

TEST(QtText, Utf8TextKeepsEveryCharacter)
{
    const std::string path = "/home/m\xC3\xBCller/\xE2\x82\xAC.pgk"; // /home/müller/€.pgk
    const QString shown = utf8_to_qstring(path);
    EXPECT_EQ(shown, QString::fromUtf8("/home/m\u00FCller/\u20AC.pgk"));
    EXPECT_EQ(qstring_to_utf8(shown), path);
    // The same bytes read as stored bytes are other characters.
    EXPECT_NE(stored_to_qstring(path), shown);
}

TEST(QtText, AsciiIsTheSameEitherWay)
{
    const std::string ascii = "ORDERS/0D Prompt: ~";
    EXPECT_EQ(stored_to_qstring(ascii), utf8_to_qstring(ascii));
    EXPECT_EQ(qstring_to_stored(utf8_to_qstring(ascii)), ascii);
    EXPECT_EQ(qstring_to_utf8(stored_to_qstring(ascii)), ascii);
}

TEST(QtText, TheProgrammingTitleShowsTheProgramNameAsStoredBytes)
{
    test::ScriptedPrompts prompts;
    ProgrammingWindow w;
    // A name read from a file may hold any byte; one that is not UTF-8
    // must not turn into a replacement character.
    set_program_name(program.program_header, "CAF\xC9");
    w.show_program();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Programming (CAF\u00C9)"));
}

} // namespace
} // namespace kovra

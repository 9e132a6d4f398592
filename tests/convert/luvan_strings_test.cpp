#include "convert/luvan_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra {
namespace {

struct LookupCase {
    std::string luvan;
    std::string converted;
};

class LookupDefinition : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupDefinition, BecomesThisSystemsDefinition)
{
    std::string text = GetParam().luvan;
    convert_lookup_string(text);
    EXPECT_EQ(text, GetParam().converted);
}

INSTANTIATE_TEST_SUITE_P(Tables, LookupDefinition,
                         ::testing::Values(LookupCase{"", ""}, LookupCase{"TC,abc", "T,abc"},
                                           // Only the first segment loses its C letters.
                                           LookupCase{"Tc,CAT,cow", "T,CAT,cow"},
                                           LookupCase{"TAC,C?Cancel", "TA,C?Cancel"},
                                           // A message right after the kind is not part of it.
                                           LookupCase{"TC?Cancel", "T?Cancel"},
                                           LookupCase{"T2,A", "T2,A"}));

INSTANTIATE_TEST_SUITE_P(Files, LookupDefinition,
                         ::testing::Values(
                             // k = 0
                             LookupCase{"F", "F,,1,1,1,1,1"}, LookupCase{"F2", "F,,1,1,1,1,2"},
                             LookupCase{"FC?NO", "F,,1,1,1,1,1,?NO"},
                             // k = 1: the second segment is the file's name and stays.
                             LookupCase{"F,ITEMS?NOT FOUND", "F,ITEMS,1,1,1,1,1,?NOT FOUND"},
                             LookupCase{"F2,ITEMS", "F,ITEMS,1,1,1,1,2"},
                             // k = 2: the third segment goes.
                             LookupCase{"FC2,ITEMS,X", "F,ITEMS,1,1,1,1,2"},
                             LookupCase{"F,ITEMS,X?E", "F,ITEMS,1,1,1,1,1,?E"},
                             // k = 3
                             LookupCase{"F,ITEMS,3,X", "F,ITEMS,3,1,1,1,1"},
                             LookupCase{"F,ITEMS,3,X?E", "F,ITEMS,3,1,1,1,1,?E"},
                             // k = 4
                             LookupCase{"F2,ITEMS,3,1,2", "F,ITEMS,3,1,1,1,2"},
                             LookupCase{"F,ITEMS,3,1,X?E", "F,ITEMS,3,1,1,1,1,?E"},
                             // k = 5
                             LookupCase{"F,A,3,1,2,X", "F,A,3,1,2,1,1"},
                             LookupCase{"F2,A,3,1,2,X?E", "F,A,3,1,2,1,2,?E"},
                             // k = 6: the end row is the start row, or the row after it.
                             LookupCase{"F2,A,3,1,2,1,ERR", "F,A,3,1,2,1,2,?ERR"},
                             LookupCase{"F,A,3,1,2,3,ERR", "F,A,3,1,2,3,3,?ERR"},
                             LookupCase{"F,A,3,1,2,3,", "F,A,3,1,2,3,3"},
                             LookupCase{"F2,A,3,1,2,,E", "F,A,3,1,2,,2,?E"},
                             // k = 6 with a "?": the message after it is kept, S7 goes.
                             LookupCase{"F,A,3,1,2,1,X?MSG", "F,A,3,1,2,1,1,?MSG"},
                             // k of 7 or more: everything after the sixth comma is the message.
                             LookupCase{"F,A,3,1,2,1,NOT,FOUND", "F,A,3,1,2,1,1,?NOT,FOUND"},
                             LookupCase{"F,A,3,1,2,1,X,Y?MSG", "F,A,3,1,2,1,1,?MSG"},
                             // The kind letter keeps its case; C and 2 go wherever they stand.
                             LookupCase{"f,items", "f,items,1,1,1,1,1"},
                             LookupCase{"2FC,X", "2F,X"}, LookupCase{"FCc22,N", "F,N,1,1,1,1,2"}));

TEST(LookupDefinitionLength, AGrowingDefinitionIsCutAtEightyCharacters)
{
    std::string table = "TC," + std::string(100, 'x');
    convert_lookup_string(table);
    EXPECT_EQ(table, "T," + std::string(78, 'x'));

    std::string file = "F," + std::string(60, 'N') + "?" + std::string(30, 'M');
    convert_lookup_string(file);
    EXPECT_EQ(file.size(), luvan_converted_text_max_length);
    EXPECT_EQ(file.substr(0, 63), "F," + std::string(60, 'N') + ",");
}

struct StampCase {
    std::string stamp;
    std::string mask;
    std::string pattern;
};

TEST(Stamp, LettersBecomeMaskAndPattern)
{
    const StampCase cases[] = {
        {"M/D/Y", "AAIAAIAAAA", "__/__/____"},
        {"m/d/y", "AAIAAIAAAA", "__/__/____"},
        {"H:I:S", "AAIAAIAA", "__:__:__"},
        {"h.i.s", "AAIAAIAA", "__.__.__"},
        {"W", "A", "_"},
        {"w-Y", "AIAAAA", "_-____"},
        {"Q X", "III", "Q X"},
        {"", "", ""},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(convert_stamp_inputmask(c.stamp), c.mask) << c.stamp;
        EXPECT_EQ(convert_stamp_displaypattern(c.stamp), c.pattern) << c.stamp;
    }
}

TEST(Stamp, ResultsStopAtEightyCharacters)
{
    const std::string years(30, 'Y');
    EXPECT_EQ(convert_stamp_inputmask(years), std::string(80, 'A'));
    EXPECT_EQ(convert_stamp_displaypattern(years), std::string(80, '_'));
}

} // namespace
} // namespace kovra

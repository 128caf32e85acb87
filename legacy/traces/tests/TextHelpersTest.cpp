// The text and unit helpers that every routine handling a text relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "LegacyShared/FreeFormat.h"
#include "Text.h"

using namespace TraceMath;

TEST(TextHelpers, TrimmedLengthIgnoresTrailingBlanksAndTabs)
{
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {{"ABC  ", 3}, {"A B\t \t", 3}, {"   ", 0}, {"\t", 0}, {"", 0}, {" X", 2}};
    for (const auto& c : cases) {
        // Starts at a value no case wants, so a call that leaves the result alone also fails in
        // the rows that expect 0.
        int32_t got = -1;
        GetTrimmedLength(c.text, static_cast<int32_t>(std::strlen(c.text)), got);
        EXPECT_EQ(got, c.want) << '"' << c.text << '"';
    }
}

TEST(TextHelpers, StripBlanksInPlaceKeepsTabsAndTheRest)
{
    char text[] = " a b\tc  ";
    int32_t count = -1;
    // Source and target are the same buffer, so the kept characters move forward over the blanks.
    // Of the eight places, a, b, the tab and c are kept, which makes 4.
    StripBlanks(text, 8, text, 8, count);
    EXPECT_EQ(count, 4);
    // The first four places take the kept characters; the others keep theirs.
    EXPECT_EQ(std::string(text, 8), "ab\tc\tc  ");
    // Only blanks: the count stays.
    char blanks[] = "    ";
    // Four characters cannot give a count of 9, so finding it again shows that the call did not
    // write it.
    count = 9;
    StripBlanks(blanks, 4, blanks, 4, count);
    EXPECT_EQ(count, 9);
}

TEST(TextHelpers, UpperCaseAndCString)
{
    char text[] = "abz{Ä1 ";
    // The length counts bytes. The brace, which follows z in ASCII, and the bytes of the umlaut
    // must come out unchanged.
    UpperCase(text, 7);
    EXPECT_EQ(std::string(text, 7), std::string("ABZ{Ä1 ").substr(0, 7));
    char target[16];
    ToCString("name.dt   ", 10, target);
    EXPECT_STREQ(target, "name.dt");
}

TEST(TextHelpers, NextUnitCountsFrom101To500ThenFrom100)
{
    int32_t unit = 0;
    NextUnit(unit);
    EXPECT_EQ(unit, 101);
    // 399 steps lead from 101 to 500, the last unit before the count goes back.
    for (int i = 0; i < 399; ++i)
        NextUnit(unit);
    EXPECT_EQ(unit, 500);
    NextUnit(unit);
    EXPECT_EQ(unit, 100);
    NextUnit(unit);
    EXPECT_EQ(unit, 101);
}

TEST(FreeFormat, ReadsTheFamilysNumberForms)
{
    namespace FF = Legacy::FreeFormat;
    float v[4] = {-1, -1, -1, -1};
    // The count of 4 includes the empty third item. In the last item +100 is an exponent without
    // its letter, and 0.1E100 is too large for a float, hence the infinity.
    EXPECT_EQ(FF::readReals(" 1.5D3, -2 ,,0.1+100 ", v, 4), 4);
    EXPECT_FLOAT_EQ(v[0], 1500.0f);
    EXPECT_FLOAT_EQ(v[1], -2.0f);
    EXPECT_FLOAT_EQ(v[2], -1.0f);  // a null item keeps its value
    EXPECT_TRUE(std::isinf(v[3]));
    // Reading stops at the x, so only the 7 counts and the 8 is not reached.
    EXPECT_EQ(FF::readReals("7 x 8", v, 3), 1);
    float f = 0;
    EXPECT_TRUE(FF::fixedReal("         1234567", f));
    EXPECT_FLOAT_EQ(f, 1.234567f);  // six implied decimals
    EXPECT_TRUE(FF::fixedReal("    0.500000D-07", f));
    EXPECT_FLOAT_EQ(f, 5e-8f);
    EXPECT_TRUE(FF::fixedReal("                ", f));
    EXPECT_EQ(f, 0.0f);
    // The mantissa lies between 0.1 and 1, so 5e-8 is written as 0.5 with exponent -07.
    EXPECT_EQ(FF::fixedReal16(5e-8f), "    0.500000D-07");
    EXPECT_EQ(FF::fixedReal16(-123.4567f), "   -0.123457D+03");
    EXPECT_EQ(FF::fixedReal16(0.0f), "    0.000000D+00");
    EXPECT_EQ(FF::fixedInteger5(400), "  400");
    // Six digits do not fit the width of five, and the field is filled with asterisks.
    EXPECT_EQ(FF::fixedInteger5(123456), "*****");
    EXPECT_EQ(FF::real(0.000305176f), " 3.051760E-04");
    EXPECT_EQ(FF::real(12.5f), " 12.50000");
}

// The texts and mappings of the map stack's result numbers.
#include <BurnKit/ErrorCode.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Library errors are printed with their number inside the range: 1004 becomes 4 and 2017 becomes
// 17. Codes without a text of their own, such as -1, 46, 999 or 3003, fall back to the generic
// warning.
TEST(ErrorCode, TextsByRange)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "No error"},
        {1, "Out of memory"},
        {2, "WrongParameterErr"},
        {35, "Layer index is not valid"},
        {37, "Generic warning"},
        {38, "Generic warning"},
        {43, "Initialization error:  The dimension of the cache is not enough"},  // two blanks
        {45, "Initialization error: Error initializing the Mercaton, verify nad folder"},
        {46, "Generic warning"},
        {47, "Generic warning"},
        {-1, "Generic warning"},
        {999, "Generic warning"},
        {1004, "vgs::Error : 4"},
        {2017, "pxs::Error : 17"},
        {3000, "Generic warning"},
        {3001, "Warning: Projection missing"},
        {3002, "Warning: performing IPP image operation"},
        {3003, "Generic warning"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brn::GetErrorText(c.code), c.text) << c.code;
}

TEST(ErrorCode, FormattedTextsAreOwned)
{
    // Two texts of one range asked in turn stay what they were.
    const std::string first = brn::GetErrorText(1004);
    const std::string second = brn::GetErrorText(1007);
    EXPECT_EQ(first, "vgs::Error : 4");
    EXPECT_EQ(second, "vgs::Error : 7");
}

// Raster results are moved up by 2000 and vector results by 1000, while 0 stays 0. A negative
// compose status becomes error 40 and a positive one warning 3002. IsError turns false again at
// 3000, so a caller that tests it goes on after a warning.
TEST(ErrorCode, Mappings)
{
    EXPECT_EQ(brn::FromRasterResult(0), 0);
    EXPECT_EQ(brn::FromRasterResult(1), 1);  // out of memory passes as it is
    EXPECT_EQ(brn::FromRasterResult(5), 2005);
    EXPECT_EQ(brn::FromVectorResult(0), 0);
    EXPECT_EQ(brn::FromVectorResult(4), 1004);
    EXPECT_EQ(brn::FromComposeStatus(0), 0);
    EXPECT_EQ(brn::FromComposeStatus(-5), 40);
    EXPECT_EQ(brn::FromComposeStatus(3), 3002);
    EXPECT_FALSE(brn::IsError(0));
    EXPECT_TRUE(brn::IsError(2999));
    EXPECT_FALSE(brn::IsError(3000));
}

}  // namespace

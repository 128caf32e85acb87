// The height-shift grid: read from its folder, answered bilinearly; a file
// that cannot be a grid is refused before any memory is taken for it, and the
// grid read before stays.
#include <Vertcon/Vertcon.h>

#include <TestSupport/AddressSpaceLimit.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <string>

namespace {

int initialize(const std::string& folder)
{
    std::string text = folder;
    return INITIALIZE(text.data(), static_cast<int>(text.size()));
}

}  // namespace

TEST(Vertcon, GridsAndFilesThatAreNone)
{
    TestSupport::TempFolder folder("vertcon");
    double lon = 281.25, lat = 40.5, shift = 0.0;
    EXPECT_EQ(VERTCON(&lon, &lat, &shift), 1) << "before any grid";
    // 2 rows, 3 columns from (40 N, 281 E) in steps of 1 degree.
    folder.write("good/vertcon.grid", "40 281 1 1 2 3\n0.1 0.2 0.3\n0.5 0.6 0.7\n");
    ASSERT_EQ(initialize(folder.path() + "/good"), 0);
    ASSERT_EQ(VERTCON(&lon, &lat, &shift), 0);
    EXPECT_NEAR(shift, 0.1 + 0.25 * 0.1 + 0.5 * 0.4, 1e-12);

    struct Case {
        const char* name;
        const char* text;
        int result;
    };
    const Case cases[] = {
        {"21 bytes asking for 20000 x 20000 shifts", "0 0 1 1 20000 20000\n", 2},
        {"a header naming more shifts than the file has room for", "0 0 1 1 4000 4000\n1 2 3\n", 2},
        {"one shift fewer than the header names", "40 281 1 1 3 3\n1 2 3 4 5 6 7 8\n", 3},
        {"a word among the shifts", "40 281 1 1 2 2\n1 2 three 4\n", 3},
        {"no step", "40 281 0 1 2 2\n1 2 3 4\n", 2},
        {"a header cut short", "40 281 1", 2},
    };
    const TestSupport::AddressSpaceLimit limit;
    for (const Case& c : cases) {
        folder.write(std::string("bad/vertcon.grid"), c.text);
        EXPECT_EQ(initialize(folder.path() + "/bad"), c.result) << c.name;
    }
    EXPECT_EQ(initialize(folder.path() + "/none"), 1);
    // The grid read before still answers.
    ASSERT_EQ(VERTCON(&lon, &lat, &shift), 0);
    EXPECT_NEAR(shift, 0.325, 1e-12);
}

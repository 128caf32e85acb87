// The national geoid stand-in: its grid read from the folder it is given and
// answered bilinearly; a file that cannot be a grid is refused before any
// memory is taken for it, and no exception leaves the module.
#include "MeridiaxModule.h"

#include <TestSupport/AddressSpaceLimit.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <string>

TEST(Meridiax, GridsAndFilesThatAreNone)
{
    const MeridiaxModule module;
    ASSERT_TRUE(module.ready()) << ::dlerror();
    TestSupport::TempFolder folder("meridiax");
    EXPECT_EQ(module.load(), -1) << "no folder yet";
    EXPECT_EQ(module.setPath("/nonexistent/meridiax"), 0);
    // 2 rows, 3 columns from (45 N, 7 E) in steps of 1 degree.
    folder.write("good/meridiax.grid", "45 7 1 1 2 3\n40 41 42\n44 45 46\n");
    ASSERT_EQ(module.setPath((folder.path() + "/good").c_str()), 1);
    ASSERT_EQ(module.load(), 1);
    double n = 0.0;
    ASSERT_EQ(module.height(45.5, 7.25, 0.0, 0, 0, &n), 2);
    EXPECT_NEAR(n, 40.25 + 0.5 * 4.0, 1e-12);

    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"22 bytes asking for 100000 x 100000 undulations", "0 0 1 1 100000 100000\n"},
        {"a header naming more undulations than the file has room for", "0 0 1 1 4000 4000\n1 2 3\n"},
        {"one undulation fewer than the header names", "45 7 1 1 3 3\n1 2 3 4 5 6 7 8\n"},
        {"a word among the undulations", "45 7 1 1 2 2\n1 2 three 4\n"},
        {"no step", "45 7 1 0 2 2\n1 2 3 4\n"},
    };
    const TestSupport::AddressSpaceLimit limit;
    ASSERT_EQ(module.setPath(folder.path().c_str()), 1);
    for (const Case& c : cases) {
        folder.write("meridiax.grid", c.text);
        EXPECT_EQ(module.load(), -3) << c.name;
    }
    EXPECT_EQ(module.height(45.5, 7.25, 0.0, 0, 0, nullptr), 0);
    // The grid read before still answers.
    ASSERT_EQ(module.height(45.5, 7.25, 0.0, 0, 0, &n), 2);
    EXPECT_NEAR(n, 42.25, 1e-12);
    EXPECT_EQ(module.height(50.0, 7.25, 0.0, 0, 0, &n), 1) << "outside the grid";
}

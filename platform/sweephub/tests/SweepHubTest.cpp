#include <DataManager/ScalarField.h>
#include <DataManager/Sweep.h>

#include <gtest/gtest.h>

using DataManager::ScalarField;

// The display reads cells by raw index and copies them by value: the layout
// is part of the contract.
TEST(ScalarField, CellsLieSampleFirstAndAre32Bytes)
{
    static_assert(sizeof(ScalarField<double, short>::Cell) == 32, "cell layout");
    ScalarField<double, short> grid(3, 2);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            grid.cell(i, j).value = static_cast<short>(10 * j + i);
            grid.cell(i, j).position = {double(i), double(j), 0.5};
        }
    EXPECT_EQ(grid.elementCount(), 6u);
    EXPECT_EQ(grid.elements()[4].value, 11);  // i = 1, j = 1 -> 1 + 1 x 3
    auto c = grid.cellAt(2, 1);
    EXPECT_EQ(c.value, 12);
    EXPECT_EQ(c.position.x, 2.0);
    EXPECT_EQ(c.position.z, 0.5);

    grid.resize(-1, 4);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.firstSize(), 0);
}

TEST(Sweep, DefaultIsInvalidAndEmpty)
{
    DataManager::Sweep none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.samples(), nullptr);
    EXPECT_EQ(none.sweepSize(), 0);

    DataManager::Sweep s(3, 8, 1000, 42, {10, -20, 30});
    EXPECT_TRUE(s.isValid());
    EXPECT_EQ(s.idChannel(), 3);
    EXPECT_EQ(s.sweepSize(), 3);
    EXPECT_EQ(s.samples()[1], -20);
}

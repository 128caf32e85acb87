#include <algorithm>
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

// A page moving on along a swath: whatever the room behind the grid holds
// and whenever the kept cells move, cell (i, j) is what was (i, j + n) and
// the new columns are default cells.
TEST(ScalarField, ShiftingColumnsKeepsTheRestInOrder)
{
    ScalarField<double, short> grid(3, 8);
    int next = 0;  // value of the next column appended
    auto fillColumn = [&](int j) {
        for (int i = 0; i < 3; ++i) {
            grid.cell(i, j).value = static_cast<short>(10 * next + i);
            grid.cell(i, j).position = {double(next), double(i), 0.0};
        }
        ++next;
    };
    for (int j = 0; j < 8; ++j)
        fillColumn(j);
    // Shifts that use the room up, wrap it and take the whole grid.
    const int shifts[] = {1, 3, 2, 4, 7, 1, 1, 5, 8, 12, 2};
    for (int n : shifts) {
        SCOPED_TRACE(n);
        const int oldest = next - 8;  // value of column 0 before the shift
        grid.shiftSecond(n);
        ASSERT_EQ(grid.firstSize(), 3);
        ASSERT_EQ(grid.secondSize(), 8);
        const int kept = std::max(0, 8 - n);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 3; ++i) {
                const auto& c = grid.cell(i, j);
                if (j < kept) {
                    ASSERT_EQ(c.value, 10 * (oldest + n + j) + i) << "cell " << i << ", " << j;
                    ASSERT_EQ(c.position.x, double(oldest + n + j));
                } else {
                    ASSERT_EQ(c.value, 0) << "new cell " << i << ", " << j;
                    ASSERT_EQ(c.position.x, 0.0);
                }
            }
        EXPECT_EQ(&grid.cell(2, 7) - &grid.cell(0, 0), 23);  // still one block
        for (int j = kept; j < 8; ++j)
            fillColumn(j);
    }
    // A resize after shifts keeps the index of the cells and makes new
    // cells default, whatever the room behind held.
    const short first = grid.cell(0, 0).value;
    grid.resize(3, 20);
    EXPECT_EQ(grid.cell(0, 0).value, first);
    for (int j = 8; j < 20; ++j)
        EXPECT_EQ(grid.cell(1, j).value, 0) << j;
    grid.shiftSecond(0);
    grid.shiftSecond(-2);
    EXPECT_EQ(grid.cell(0, 0).value, first);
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

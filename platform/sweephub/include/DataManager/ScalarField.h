#pragma once
// A two-dimensional grid of cells, each a position and a value, stored
// contiguously: cell (i, j) lies at index i + j x firstSize(). For a channel
// page the first size counts the samples of a sweep and the second the
// sweeps; other grids say what their sizes count.
//
// ScalarField<double, short> cells are 32 bytes: three doubles and a 16-bit
// value (with padding). cellAt() does no bounds check; the caller keeps
// i < firstSize() and j < secondSize().

#include <DataManager/Position.h>

#include <cstddef>
#include <vector>

namespace DataManager {

template <class T, class V>
class ScalarField {
public:
    struct Cell {
        Position<T> position;
        V value = V();
    };

    ScalarField() = default;
    ScalarField(int first, int second) { resize(first, second); }

    int firstSize() const { return _first; }
    int secondSize() const { return _second; }
    std::size_t elementCount() const { return _cells.size(); }
    bool isEmpty() const { return _cells.empty(); }

    // Sizes below 0 count as 0. Existing cells keep their index, not their
    // (i, j): callers refill the grid after a resize.
    void resize(int first, int second)
    {
        _first = first > 0 ? first : 0;
        _second = second > 0 ? second : 0;
        _cells.resize(static_cast<std::size_t>(_first) * static_cast<std::size_t>(_second));
    }
    void clear()
    {
        _first = 0;
        _second = 0;
        _cells.clear();
    }

    Cell cellAt(int i, int j) const { return _cells[index(i, j)]; }
    Cell& cell(int i, int j) { return _cells[index(i, j)]; }
    const Cell& cell(int i, int j) const { return _cells[index(i, j)]; }

    Cell* elements() { return _cells.data(); }
    const Cell* elements() const { return _cells.data(); }

private:
    std::size_t index(int i, int j) const
    {
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(_first);
    }

    int _first = 0;
    int _second = 0;
    std::vector<Cell> _cells;
};

}  // namespace DataManager

#pragma once
// A two-dimensional grid of cells, each a position and a value, stored
// contiguously: cell (i, j) lies at index i + j x firstSize(). For a channel
// page the first size counts the samples of a sweep and the second the
// sweeps; other grids say what their sizes count.
//
// ScalarField<double, short> cells are 32 bytes: three doubles and a 16-bit
// value (with padding). cellAt() does no bounds check; the caller keeps
// i < firstSize() and j < secondSize().
//
// shiftSecond() drops leading columns and adds as many at the end: the
// storage keeps room behind the grid so that a page moving on along a
// swath moves its kept cells only once that room is used up.

#include <DataManager/Position.h>

#include <algorithm>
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
    std::size_t elementCount() const { return static_cast<std::size_t>(_first) * static_cast<std::size_t>(_second); }
    bool isEmpty() const { return elementCount() == 0; }

    // Sizes below 0 count as 0. Existing cells keep their index, not their
    // (i, j): callers refill the grid after a resize.
    void resize(int first, int second)
    {
        const std::size_t kept = elementCount();
        if (_offset > 0) {
            std::move(_cells.begin() + static_cast<std::ptrdiff_t>(_offset),
                      _cells.begin() + static_cast<std::ptrdiff_t>(_offset + kept), _cells.begin());
            _offset = 0;
        }
        _first = first > 0 ? first : 0;
        _second = second > 0 ? second : 0;
        const std::size_t count = elementCount();
        // Cells beyond the old ones are new, whatever the room held.
        if (count > kept)
            std::fill(_cells.begin() + static_cast<std::ptrdiff_t>(kept),
                      _cells.begin() + static_cast<std::ptrdiff_t>(std::min(count, _cells.size())), Cell());
        _cells.resize(count);
    }
    void clear()
    {
        _first = 0;
        _second = 0;
        _offset = 0;
        _cells.clear();
    }

    // Drops the first n columns (second index) and appends n columns of
    // default cells, the sizes unchanged: cell (i, j) becomes what was
    // (i, j + n). n <= 0 leaves the grid alone; n >= secondSize() resets
    // every cell.
    void shiftSecond(int n)
    {
        if (n <= 0 || isEmpty())
            return;
        const std::size_t live = elementCount();
        if (n >= _second) {
            std::fill(elements(), elements() + live, Cell());
            return;
        }
        const std::size_t dropped = static_cast<std::size_t>(_first) * static_cast<std::size_t>(n);
        if (_offset + dropped + live > _cells.size()) {
            // Room for half the columns again: the kept cells move once
            // every secondSize() / 2 columns the grid moves on.
            const std::size_t room = static_cast<std::size_t>(_first) * static_cast<std::size_t>(std::max(n, _second / 2));
            if (_cells.size() < live + room)
                _cells.resize(live + room);
            std::move(_cells.begin() + static_cast<std::ptrdiff_t>(_offset + dropped),
                      _cells.begin() + static_cast<std::ptrdiff_t>(_offset + live), _cells.begin());
            _offset = 0;
        } else {
            _offset += dropped;
        }
        std::fill(elements() + (live - dropped), elements() + live, Cell());
    }

    Cell cellAt(int i, int j) const { return elements()[index(i, j)]; }
    Cell& cell(int i, int j) { return elements()[index(i, j)]; }
    const Cell& cell(int i, int j) const { return elements()[index(i, j)]; }

    Cell* elements() { return _cells.data() + _offset; }
    const Cell* elements() const { return _cells.data() + _offset; }

private:
    std::size_t index(int i, int j) const
    {
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(_first);
    }

    int _first = 0;
    int _second = 0;
    std::size_t _offset = 0;  // index in _cells of cell (0, 0)
    std::vector<Cell> _cells;
};

}  // namespace DataManager

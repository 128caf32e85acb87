#pragma once
// An append-only list whose copies share their items: copying one costs a
// pointer, and the owner appending to it never moves or changes an item
// that a copy sees. So a reader that took a copy under the owner's lock
// reads it afterwards without any lock while the owner goes on appending.
//
// Items live in blocks of growing capacity; an append that finds its block
// full (or appended to by another copy) starts a new block with the items
// copied, and the copies keep the old one. replaceAll() also starts a new
// block: an item once seen by a copy never changes.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace AppSteward {

template <class T>
class SharedList {
public:
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const T& operator[](std::size_t i) const { return _block->items[i]; }
    const T& front() const { return _block->items[0]; }
    const T& back() const { return _block->items[_size - 1]; }
    const T* begin() const { return _block ? _block->items.get() : nullptr; }
    const T* end() const { return begin() + _size; }

    void push_back(T value)
    {
        // Only the copy that appended last may write into the block.
        if (!_block || _size != _block->used || _size == _block->capacity)
            regrow(std::max<std::size_t>(16, 2 * _size));
        _block->items[_size] = std::move(value);
        _block->used = ++_size;
    }
    // Every item set to `value`, in a block of its own.
    void replaceAll(const T& value)
    {
        regrow(std::max<std::size_t>(16, _size));
        std::fill(_block->items.get(), _block->items.get() + _size, value);
    }
    void clear()
    {
        _block.reset();
        _size = 0;
    }

private:
    struct Block {
        explicit Block(std::size_t n) : items(new T[n]), capacity(n) {}
        std::unique_ptr<T[]> items;
        std::size_t capacity;
        std::size_t used = 0;
    };

    void regrow(std::size_t capacity)
    {
        auto fresh = std::make_shared<Block>(capacity);
        if (_block) std::copy(_block->items.get(), _block->items.get() + _size, fresh->items.get());
        fresh->used = _size;
        _block = std::move(fresh);
    }

    std::shared_ptr<Block> _block;
    std::size_t _size = 0;
};

}  // namespace AppSteward

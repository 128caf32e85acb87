#pragma once
// An ordered list of managed objects, owned by the object that has it as a
// field. Elements are shared references; indices run from 0 to Count() - 1.

#include <Managed/Object.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Managed {

template <class T>
class ArrayList {
public:
    // Appends the object (null is kept as a null element) and returns its index.
    int Add(std::shared_ptr<T> item)
    {
        if (item)
            ++item->_listMemberships;
        _items.push_back(std::move(item));
        return static_cast<int>(_items.size() - 1);
    }

    int Count() const { return static_cast<int>(_items.size()); }

    // Throws std::out_of_range for an index outside the list.
    const std::shared_ptr<T>& operator[](int index) const { return _items.at(static_cast<std::size_t>(index)); }

    typename std::vector<std::shared_ptr<T>>::const_iterator begin() const { return _items.begin(); }
    typename std::vector<std::shared_ptr<T>>::const_iterator end() const { return _items.end(); }

private:
    std::vector<std::shared_ptr<T>> _items;
};

}  // namespace Managed

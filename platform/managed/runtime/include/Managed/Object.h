#pragma once
// The base of every object of the managed stand-ins: a reference type, held
// through std::shared_ptr, that strong handles (GCHandle) can keep alive.
//
// It also counts how often it was added to an ArrayList, so that a test can
// tell whether a call on the object came before or after the object joined
// its list.

#include <Managed/ManagedRuntimeExport.h>

namespace Managed {

template <class T>
class ArrayList;

class MANAGEDRUNTIME_EXPORT Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Number of ArrayList::Add calls that took this object.
    int listMemberships() const { return _listMemberships; }

private:
    template <class T>
    friend class ArrayList;

    int _listMemberships = 0;
};

}  // namespace Managed

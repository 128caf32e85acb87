#pragma once
// A window of the managed window system. Visible tells whether it shows.

#include <Managed/ManagedRuntimeExport.h>
#include <Managed/Object.h>

namespace Managed {
namespace Forms {

class MANAGEDRUNTIME_EXPORT Form : public Object {
public:
    Form() = default;
    ~Form() override;

    bool Visible = false;
};

}  // namespace Forms
}  // namespace Managed

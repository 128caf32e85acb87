#pragma once
// The process-wide application class of the managed window system. Here it
// only records that the visual styles were asked for.

#include <Managed/ManagedRuntimeExport.h>

namespace Managed {
namespace Forms {

class MANAGEDRUNTIME_EXPORT Application {
public:
    // Thread-safe; each call is counted.
    static void EnableVisualStyles();

    // Number of EnableVisualStyles calls made in the process.
    static int visualStylesRequests();

private:
    Application() = delete;
};

}  // namespace Forms
}  // namespace Managed

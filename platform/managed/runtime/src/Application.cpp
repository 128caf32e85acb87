/*
 * Keeps one atomic count for the process, which SystemDiagnostic::InitSystem copies into its
 * record.
 */
#include <Managed/Forms/Application.h>

#include <atomic>

namespace Managed {
namespace Forms {

namespace {

std::atomic<int>& requests()
{
    // Initialised on first use, whatever the order of static initialisers.
    static std::atomic<int> count{0};
    return count;
}

}  // namespace

void Application::EnableVisualStyles() { ++requests(); }

int Application::visualStylesRequests() { return requests().load(); }

}  // namespace Forms
}  // namespace Managed

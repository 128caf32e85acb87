/*
 * Passes radar data to the diagnostic window, which is held through a managed handle. Each public
 * operation takes the lock, turns the handle into a window pointer, leaves early when there is
 * none, and only then converts its arguments and calls the window. The constructor fills the
 * handle and the destructor frees it, both under the same lock.
 */
#include <DiagBridge/DiagnosticTool.h>

#include <Managed/Forms/Application.h>
#include <Managed/GCHandle.h>
#include <RadarSetupNET/GPR_System_Configuration.h>
#include <VoltmereNET/SystemDiagnostic.h>

#include <Poco/Mutex.h>

#include <algorithm>
#include <cstddef>

namespace DiagBridge {

namespace {

using Managed::GCHandle;
using VoltmereNET::SystemDiagnostic;

// The low 16 bits, as the window's int16 arrays hold them.
int16_t low16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// One-based layout: element 0 unused, values from 1; empty stays empty.
std::vector<int16_t> oneBased(const std::vector<int>& values)
{
    std::vector<int16_t> array;
    if (values.empty())
        return array;
    array.reserve(values.size() + 1);
    array.push_back(0);
    // Values are cut, not clamped: 70000 is 65536 + 4464 and is stored as 4464, while 40000
    // becomes -25536.
    for (int v : values)
        array.push_back(low16(v));
    return array;
}

std::vector<bool> oneBased(const std::vector<bool>& values)
{
    std::vector<bool> array;
    if (values.empty())
        return array;
    array.reserve(values.size() + 1);
    array.push_back(false);
    array.insert(array.end(), values.begin(), values.end());
    return array;
}

// Handle 0 has to come back as null, because the operations detect a missing window by this result
// alone.
std::shared_ptr<SystemDiagnostic> windowOf(intptr_t handle)
{
    return GCHandle::TargetAs<SystemDiagnostic>(handle);
}

}  // namespace

DiagnosticTool::DiagnosticTool() : _lock(new Poco::Mutex)
{
    Poco::Mutex::ScopedLock guard(*_lock);
    try {
        _window = GCHandle::Alloc(std::make_shared<SystemDiagnostic>());
    } catch (...) {
        // No window: every operation does nothing.
        _window = 0;
    }
}

DiagnosticTool::~DiagnosticTool()
{
    // The guard is a local, so it unlocks before the member _lock is destroyed.
    Poco::Mutex::ScopedLock guard(*_lock);
    GCHandle::Free(_window);
    _window = 0;
}

bool DiagnosticTool::setRadarConfiguration(const std::string& first, const std::string& second,
                                           RadarSetup::RadarConfiguration* configuration)
{
    Poco::Mutex::ScopedLock guard(*_lock);
    const auto window = windowOf(_window);
    if (!window || !configuration || !configuration->isValid())
        return false;
    // Comes after the checks, so a refused configuration changes nothing, and before InitSystem,
    // so the request is already made when the window initialises.
    Managed::Forms::Application::EnableVisualStyles();
    // The window keeps the copy itself; the handle is needed only to get it.
    Managed::ScopedHandle copy(reinterpret_cast<intptr_t>(configuration->toManaged()));
    const auto managed = GCHandle::TargetAs<RadarSetupNET::GPR_System_Configuration>(copy.get());
    if (!managed)
        return false;
    // Texts stay UTF-8: no code-page conversion on this side.
    window->InitSystem(first, second, managed);
    return true;
}

int32_t DiagnosticTool::addSweep(int32_t channelId, int32_t code, int32_t timeStamp, int32_t wheelStepCounter,
                                 const int16_t* samples, int32_t count)
{
    Poco::Mutex::ScopedLock guard(*_lock);
    const auto window = windowOf(_window);
    if (!window || count < 0 || (count > 0 && !samples))
        return -1;
    // The checks above keep a negative count out of this cast, and widening before the + 1 avoids
    // int overflow. A count of 0 gives one element here, unlike oneBased, which keeps empty input
    // empty.
    std::vector<int16_t> array(static_cast<std::size_t>(count) + 1, 0);
    // Starting at begin() + 1 leaves element 0 at 0: samples 10, -20, 30 arrive as 0, 10, -20, 30.
    std::copy(samples, samples + count, array.begin() + 1);
    return window->AddSweep(channelId, code, timeStamp, wheelStepCounter, array);
}

void DiagnosticTool::setError(const std::vector<bool>& acus, const std::vector<int>& antennas,
                              const std::vector<int>& channels)
{
    Poco::Mutex::ScopedLock guard(*_lock);
    const auto window = windowOf(_window);
    if (!window)
        return;
    std::vector<bool> acuArray = oneBased(acus);
    std::vector<int16_t> antennaArray = oneBased(antennas);
    std::vector<int16_t> channelArray = oneBased(channels);
    window->SetError(acuArray, antennaArray, channelArray);
}

void DiagnosticTool::setVisible(bool visible)
{
    Poco::Mutex::ScopedLock guard(*_lock);
    const auto window = windowOf(_window);
    if (!window)
        return;
    if (visible)
        window->View();
    else
        window->Hide();
}

bool DiagnosticTool::isVisible() const
{
    Poco::Mutex::ScopedLock guard(*_lock);
    const auto window = windowOf(_window);
    // A window without a form counts as hidden.
    return window && window->FormDiagnostic && window->FormDiagnostic->Visible;
}

}  // namespace DiagBridge

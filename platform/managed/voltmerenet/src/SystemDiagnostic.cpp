/*
 * Records the calls made on a diagnostic window and fails them on request. Each public operation
 * opens a Call guard, which notes overlap and the call's name, then stores its arguments if it has
 * any, and last asks the guard whether to throw. View and Hide change the form only after that
 * check. Living windows are also listed in a process-wide registry with its own mutex, which does
 * not protect the records.
 */
#include <VoltmereNET/SystemDiagnostic.h>

#include <Managed/Forms/Application.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace VoltmereNET {

namespace {

std::atomic<bool>& constructionFails()
{
    static std::atomic<bool> on{false};
    return on;
}

// Holds plain pointers and owns nothing; each window adds itself when constructed and removes
// itself when destroyed.
struct Registry {
    std::mutex lock;
    std::vector<SystemDiagnostic*> windows;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

// Marks one call: counts an overlap with another call in progress, records the
// call's name and, when the window is failing, throws once it is recorded.
class SystemDiagnostic::Call {
public:
    Call(SystemDiagnostic& window, const char* name) : _window(window)
    {
        // The counter was 0 if no call was in progress; a second call entering before the first
        // ends sees 1 and is counted as an overlap.
        if (_window._inCall.fetch_add(1) != 0)
            ++_window._overlaps;
        _window._calls.push_back(name);
    }
    // Runs during a throw from failIfAsked too, so a failed call does not make the next one look
    // overlapping.
    ~Call() { --_window._inCall; }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    void failIfAsked() const
    {
        if (_window._failing)
            throw std::runtime_error("diagnostic window failure in " + _window._calls.back());
    }

private:
    SystemDiagnostic& _window;
};

SystemDiagnostic::SystemDiagnostic()
{
    // Checked before registration, because a constructor that throws gets no destructor call to
    // take the pointer out again.
    if (constructionFails())
        throw std::runtime_error("diagnostic window cannot be created");
    FormDiagnostic = std::make_shared<Managed::Forms::Form>();
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.windows.push_back(this);
}

SystemDiagnostic::~SystemDiagnostic()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // std::remove keeps the order of the remaining windows, so the list stays oldest first.
    r.windows.erase(std::remove(r.windows.begin(), r.windows.end(), this), r.windows.end());
}

void SystemDiagnostic::InitSystem(const std::string& first, const std::string& second,
                                  std::shared_ptr<RadarSetupNET::GPR_System_Configuration> configuration)
{
    Call call(*this, "InitSystem");
    _inits.push_back({first, second, std::move(configuration), Managed::Forms::Application::visualStylesRequests()});
    call.failIfAsked();
}

void SystemDiagnostic::View()
{
    Call call(*this, "View");
    // Throws before the form is touched, so a failing View leaves Visible as it was.
    call.failIfAsked();
    FormDiagnostic->Visible = true;
}

void SystemDiagnostic::Hide()
{
    Call call(*this, "Hide");
    call.failIfAsked();
    FormDiagnostic->Visible = false;
}

void SystemDiagnostic::SetError(std::vector<bool>& acus, std::vector<int16_t>& antennas,
                                std::vector<int16_t>& channels)
{
    Call call(*this, "SetError");
    // Copies the three arrays, so later changes by the caller do not alter the record.
    _errors.push_back({acus, antennas, channels});
    call.failIfAsked();
}

int32_t SystemDiagnostic::AddSweep(int32_t channel, int32_t code, int32_t timeStamp, int32_t wheelStep,
                                   std::vector<int16_t>& samples)
{
    Call call(*this, "AddSweep");
    _sweeps.push_back({channel, code, timeStamp, wheelStep, samples});
    call.failIfAsked();
    // The sweep is already stored, so the first call returns 1; a sweep whose call threw still
    // counts in later results.
    return static_cast<int32_t>(_sweeps.size());
}

void SystemDiagnostic::failConstruction(bool on) { constructionFails() = on; }

std::vector<SystemDiagnostic*> SystemDiagnostic::live()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Returns a copy made under the lock; its pointers do not keep the windows alive.
    return r.windows;
}

}  // namespace VoltmereNET

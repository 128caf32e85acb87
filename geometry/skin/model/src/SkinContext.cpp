// The host callbacks (process-wide, shared by every skin, never null) and the
// skin of a tolerance record. The callbacks live in the runtime object;
// SkinContext's static members (read as QRNSkin's) forward to it.

#include <SkinForge/SkinContext.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <SurfKit/QRNSkinParameters.h>

#include <atomic>

namespace {

bool answerYes(const char*, SkinContext::MessageType)
{
  return true;
}

void noProgress(int) {}

void noLog(const char*) {}

using AnyCallback = SkinForgeRuntime::AnyCallback;

// The runtime keeps each callback as a plain function pointer; the type it
// was installed with is restored here before the call.
template <class Callback>
Callback installed(const std::atomic<AnyCallback>& slot, Callback fallback)
{
  const AnyCallback any = slot.load(std::memory_order_acquire);
  return any ? reinterpret_cast<Callback>(any) : fallback;
}

template <class Callback>
void install(std::atomic<AnyCallback>& slot, Callback callback)
{
  slot.store(callback ? reinterpret_cast<AnyCallback>(callback) : nullptr, std::memory_order_release);
}

SkinForgeRuntime::HostCallbacks& host()
{
  return skinForgeRuntime().host();
}

}  // namespace

const SkinContext::ProgressHook SkinContext::showProgress{};
const SkinContext::LogHook SkinContext::showLog{};

void SkinContext::ProgressHook::operator()(int percentage) const
{
  installed(host().progress, noProgress)(percentage);
}

void SkinContext::LogHook::operator()(const char* line) const
{
  installed(host().log, noLog)(line);
}

bool SkinContext::Message(const char* text, MessageType type)
{
  return installed(host().message, answerYes)(text, type);
}

bool SkinContext::MessageYesNo(const char* text)
{
  return Message(text, QuestionYesNo);
}

bool SkinContext::MessageOKCancel(const char* text)
{
  return Message(text, QuestionOkCancel);
}

void SkinContext::setMessage(MessageCallback callback)
{
  install(host().message, callback);
}

bool SkinContext::setProgressCB(ProgressCallback callback)
{
  install(host().progress, callback);
  return true;
}

bool SkinContext::setLogCB(LogCallback callback)
{
  install(host().log, callback);
  return true;
}

SkinContext::~SkinContext() = default;

QRNSkin* SkinContext::skinOf(QRNSkinParameters* record)
{
  SkinContext* context = of(record);
  return context ? context->skin() : nullptr;
}

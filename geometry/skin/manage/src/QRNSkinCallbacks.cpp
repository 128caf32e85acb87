// The host callbacks: process-wide, shared by every skin, never null. They
// live in the runtime object; QRNSkin's static members forward to it.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/SkinForgeRuntime.h>

#include <atomic>

namespace {

bool answerYes(const char*, QRNSkin::MessageType)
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

const QRNSkin::ProgressHook QRNSkin::showProgress{};
const QRNSkin::LogHook QRNSkin::showLog{};

void QRNSkin::ProgressHook::operator()(int percentage) const
{
  installed(host().progress, noProgress)(percentage);
}

void QRNSkin::LogHook::operator()(const char* line) const
{
  installed(host().log, noLog)(line);
}

bool QRNSkin::Message(const char* text, MessageType type)
{
  return installed(host().message, answerYes)(text, type);
}

bool QRNSkin::MessageYesNo(const char* text)
{
  return Message(text, QuestionYesNo);
}

bool QRNSkin::MessageOKCancel(const char* text)
{
  return Message(text, QuestionOkCancel);
}

void QRNSkin::setMessage(MessageCallback callback)
{
  install(host().message, callback);
}

bool QRNSkin::setProgressCB(ProgressCallback callback)
{
  install(host().progress, callback);
  return true;
}

bool QRNSkin::setLogCB(LogCallback callback)
{
  install(host().log, callback);
  return true;
}

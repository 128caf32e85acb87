// The host callbacks (process-wide, shared by every skin, never null) and the
// skin of a tolerance record.

#include <SkinForge/SkinContext.h>
#include <SurfKit/QRNSkinParameters.h>

namespace {

bool answerYes(const char*, SkinContext::MessageType)
{
  return true;
}

void noProgress(int) {}

void noLog(const char*) {}

SkinContext::MessageCallback g_message = answerYes;

}  // namespace

SkinContext::ProgressCallback SkinContext::showProgress = noProgress;
SkinContext::LogCallback SkinContext::showLog = noLog;

bool SkinContext::Message(const char* text, MessageType type)
{
  return g_message(text, type);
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
  g_message = callback ? callback : answerYes;
}

bool SkinContext::setProgressCB(ProgressCallback callback)
{
  showProgress = callback ? callback : noProgress;
  return true;
}

bool SkinContext::setLogCB(LogCallback callback)
{
  showLog = callback ? callback : noLog;
  return true;
}

SkinContext* SkinContext::of(QRNSkinParameters* record)
{
  return dynamic_cast<SkinContext*>(record);
}

QRNSkin* SkinContext::skinOf(QRNSkinParameters* record)
{
  SkinContext* context = of(record);
  return context ? context->skin() : nullptr;
}

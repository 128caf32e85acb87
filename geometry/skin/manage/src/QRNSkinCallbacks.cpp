// The host callbacks: process-wide, shared by every skin, never null.

#include <SkinForge/QRNSkin.h>

namespace {

// Stands in until a host sets a callback: true for any text and type, so yes/no and OK/cancel
// questions count as confirmed.
bool answerYes(const char*, QRNSkin::MessageType)
{
  return true;
}

void noProgress(int) {}

void noLog(const char*) {}

QRNSkin::MessageCallback g_message = answerYes;

}  // namespace

QRNSkin::ProgressCallback QRNSkin::showProgress = noProgress;
QRNSkin::LogCallback QRNSkin::showLog = noLog;

bool QRNSkin::Message(const char* text, MessageType type)
{
  return g_message(text, type);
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
  // Null puts the default back, which lets Message call through the pointer without a test. The
  // other two setters follow the same rule.
  g_message = callback ? callback : answerYes;
}

bool QRNSkin::setProgressCB(ProgressCallback callback)
{
  showProgress = callback ? callback : noProgress;
  return true;
}

bool QRNSkin::setLogCB(LogCallback callback)
{
  showLog = callback ? callback : noLog;
  return true;
}

#pragma once
// The logger's process-wide state, shared by Log and LogSettings.

#include <Basics/CriticalSection.h>
#include <Basics/Log.h>
#include <Basics/LogSettings.h>

#include <log4cxx/fileappender.h>
#include <log4cxx/layout.h>
#include <log4cxx/logger.h>

#include <string>

namespace QRN {
namespace Lumeno {

struct LogState
{
  Threads::CriticalSection lock;  // over every field and every call into log4cxx
  Log* instance = nullptr;        // set once the back end was configured
  std::wstring folder;
  log4cxx::LoggerPtr logger;
  log4cxx::LayoutPtr layout;          // null while logging is off
  log4cxx::FileAppenderPtr appender;  // null while logging is off
  bool rolloverPending = true;
  LogSettings settings;
};

// Created on first use and never destroyed, so records written while the process
// ends still find it.
LogState& logState();

// Rebuilds layout and appender from the settings; the caller holds the lock.
// False when log4cxx failed; the failure goes no further.
bool configure(LogState& state);

}  // namespace Lumeno
}  // namespace QRN

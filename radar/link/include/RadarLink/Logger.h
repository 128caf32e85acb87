#pragma once
// The radar link's debug log: one process-wide logger with levels 0 to 8
// (2 socket exceptions, 3 errors, 4 lost sweeps, 5 milestones, 6 information,
// 7 command traffic). A line reads "-HH:MM:SS.mmm LEV: text".
//
// While no process-wide logger is set, logMessage does nothing. The logger is
// replaced and read atomically, so a thread that logs during a replacement
// writes to the old or the new one.

#include <RadarLink/RadarLinkExport.h>

#include <Poco/Mutex.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace GPR {

class RADARLINK_EXPORT Logger {
public:
    // out is not owned and may be null; toConsole also writes to stdout.
    Logger(const std::string& name, int level, bool toConsole, std::ostream* out);
    virtual ~Logger();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Writes the line when level is at most the logger's level. A level
    // outside 0..8 is named as the nearest level of that range.
    void log(const std::string& text, int level);

    std::string name() const { return _name; }
    int level() const { return _level; }

    // The logger level of a host verbosity: 0 -> 3, 1 -> 4, 2 -> 5, 3 -> 7,
    // any other value -> 3.
    static int levelForVerbosity(int verbosity);

private:
    std::string _name;
    int _level;
    bool _toConsole;
    std::ostream* _out;
    Poco::FastMutex _lock;
    std::ostringstream _line;
};

// The process-wide logger; an empty pointer switches logging off.
RADARLINK_EXPORT void setDebugLogger(const std::shared_ptr<Logger>& logger);
RADARLINK_EXPORT std::shared_ptr<Logger> debugLogger();

// log(text, level) on the process-wide logger when there is one; returns 0.
RADARLINK_EXPORT int logMessage(const std::string& text, int level);

// Local time of day "HH:MM:SS" followed by "." and the milliseconds since the
// first call, modulo 1000, in three digits; "Error in NowTime()" when the
// time cannot be formatted.
RADARLINK_EXPORT std::string NowTime();

}  // namespace GPR

#include <RadarLink/Logger.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <locale>

namespace GPR {

namespace {

const char* const kLevelNames[] = {"NON ", "FAT", "CRI", "ERR", "WAR", "NOT", "INF", "DEB", "TRA"};
const int kLastLevel = 8;

std::shared_ptr<Logger> processLogger;

}  // namespace

Logger::Logger(const std::string& name, int level, bool toConsole, std::ostream* out)
    : _name(name), _level(level), _toConsole(toConsole), _out(out)
{
    _line.imbue(std::locale::classic());
}

Logger::~Logger()
{
    if (_toConsole)
        std::cout.flush();
    if (_out && _out->good())
        _out->flush();
}

void Logger::log(const std::string& text, int level)
{
    Poco::FastMutex::ScopedLock guard(_lock);
    if (_level < level)
        return;
    const int index = level < 0 ? 0 : (level > kLastLevel ? kLastLevel : level);
    _line.str(std::string());
    _line.clear();
    _line << "-" << NowTime() << " " << kLevelNames[index] << ": " << text << std::endl;
    const std::string line = _line.str();
    if (_toConsole) {
        std::cout << line;
        std::cout.flush();
    }
    if (_out && _out->good()) {
        *_out << line;
        _out->flush();
    }
}

int Logger::levelForVerbosity(int verbosity)
{
    switch (verbosity) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 7;
    default: return 3;
    }
}

void setDebugLogger(const std::shared_ptr<Logger>& logger) { std::atomic_store(&processLogger, logger); }

std::shared_ptr<Logger> debugLogger() { return std::atomic_load(&processLogger); }

int logMessage(const std::string& text, int level)
{
    if (std::shared_ptr<Logger> logger = debugLogger())
        logger->log(text, level);
    return 0;
}

std::string NowTime()
{
    typedef std::chrono::steady_clock Clock;
    static const Clock::time_point firstCall = Clock::now();

    const std::time_t now = std::time(nullptr);
    std::tm local;
    char clock[200];
    if (!localtime_r(&now, &local) || std::strftime(clock, sizeof clock, "%H:%M:%S", &local) == 0)
        return "Error in NowTime()";

    const long elapsed = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - firstCall).count());
    char result[220];
    std::snprintf(result, sizeof result, "%s.%03ld", clock, elapsed % 1000);
    return result;
}

}  // namespace GPR

/*
 * Plays one acquisition unit on a UDP socket, with a background thread that both answers host
 * commands and sends synthetic traces on a schedule. run() waits on the socket no longer than
 * until the next trace is due, hands a request to handle(), then lets emitDue() send what has come
 * due. handle() speaks the protocol of the configured generation; programming commands change the
 * sample counts, and a start copies them into the acquisition that emitDue() works from. Other
 * threads reach the faults, the command log, the sample counts and the master link only under the
 * unit's lock.
 */
#include <RadarSimulator/SimulatedUnit.h>

#include <RadarSimulator/TraceEncoder.h>

#include <Poco/Exception.h>
#include <Poco/Net/DatagramSocket.h>
#include <Poco/Timespan.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace GPRSim {

namespace {

// Monotonic, so setting the system time neither halts the trace schedule nor makes it jump.
typedef std::chrono::steady_clock Clock;

// The log loses its oldest entry beyond this, so a host that polls for hours does not grow it
// without bound.
const std::size_t kCommandsKept = 10000;
// Longest catch-up after a stall, in traces of every channel.
const uint64_t kMostCyclesAtOnce = 200;
const std::size_t kOversize = 600;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool matchesAny(const std::string& text, const std::vector<std::string>& prefixes)
{
    // An empty prefix is passed over, since it would match every command.
    for (const std::string& prefix : prefixes)
        if (!prefix.empty() && startsWith(text, prefix))
            return true;
    return false;
}

std::string withoutLineEnd(std::string text)
{
    // Takes off CR and LF in any order and number, so "START\r\n" and "START" compare equal.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Keeps the words that are decimal integers as a whole: "WSQ 2 1 1 0 0" gives 2 1 1 0 0. A word
// such as "12a" is dropped and later values move up a place.
std::vector<long> numbers(const std::string& text)
{
    std::vector<long> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (end && *end == '\0')
            out.push_back(value);
    }
    return out;
}

// The number of channels of a sequence command: its (rx, tx) pairs that are
// not the interleaving filler 0 0.
int sequenceChannels(const std::vector<long>& values)
{
    int count = 0;
    // Pairs begin at index 1, after a leading value. 3 1 1 0 0 2 2 holds the pairs (1,1), (0,0)
    // and (2,2), so two channels; a single value left at the end is not counted.
    for (std::size_t k = 1; k + 1 < values.size(); k += 2)
        if (values[k] != 0 || values[k + 1] != 0)
            ++count;
    return count;
}

std::tm utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    return utc;
}

std::string hexDigit(unsigned int value)
{
    // Only the low four bits count: 10 gives "a", 16 gives "0".
    const char digits[] = "0123456789abcdef";
    return std::string(1, digits[value & 0xF]);
}

// The multiplexer's reply to a frame; false when it sends none (its first
// generation never answers).
bool multiplexerReply(const std::string& frame, std::string& reply)
{
    // The kind of frame is read from its fourth byte, so shorter frames get no reply. On false the
    // reply string is left as it was.
    if (frame.size() < 4)
        return false;
    const unsigned char start = static_cast<unsigned char>(frame[0]);
    if (start != 1)
        return false;
    const char ack = 0x06;
    // The braces build the string from single characters, so its zero bytes stay in it; a C string
    // would end at the first one.
    if (frame[3] == 'S')
        reply = std::string{ack, 0, 0, 'R', 0};
    else
        reply = std::string(1, ack);
    return true;
}

}  // namespace

// The constructor binds the socket, so an address that cannot be bound throws out of the
// SimulatedUnit constructor before any thread exists.
struct SimulatedUnit::State {
    explicit State(const UnitSettings& settings)
        : socket(Poco::Net::SocketAddress(settings.host, settings.port)), encoder(settings.generation)
    {
    }

    Poco::Net::DatagramSocket socket;
    TraceEncoder encoder;
    // Guarded by the unit's lock.
    Faults faults;
    std::vector<std::string> commands;
    // One count per channel as last programmed. Changes during an acquisition show only after the
    // next start.
    std::vector<int> samples;

    // The unit's thread only.
    bool hasPending = false;
    // A single slot, not a queue: the answer to a second command replaces one that has not been
    // polled yet.
    std::string pending;
    bool hasHost = false;
    // Where traces go. Replies go to the sender of each request instead.
    Poco::Net::SocketAddress hostAddress;
    // Cleared by NORESET and not set again, so it holds for all later starts of this unit.
    bool wheelResetOnStart = true;
    uint32_t wheel = 0;
    // Zero point of the stamped time. A reset command moves it, START does not.
    Clock::time_point clockReference = Clock::now();
    Clock::time_point started;
    // Place in the schedule: cycle k is due k / (traceRate * timeScale) seconds after the start,
    // so at 200 traces per second and scale 1 cycle 100 is due after 0.5 s.
    uint64_t cycle = 0;
    // Traces of every channel sent in this acquisition, and counts the
    // pushed cart has moved.
    uint64_t tracesThisRun = 0;
    uint64_t pushedCounts = 0;
    // One number per trace across the channels. It runs on from one acquisition to the next and
    // wraps from 65535 to 0.
    uint16_t sequence = 0;
    // This and the next counter also run on across acquisitions; the faults that hit every N-th
    // trace or datagram count by them.
    uint64_t longTraces = 0;
    uint64_t datagrams = 0;
    std::vector<int> running;  // sample counts of this acquisition
    // Short traces waiting, per channel, for a full datagram. Stamps and traces pair up by index,
    // so both lists must grow and be cleared together.
    std::vector<std::vector<TraceStamp>> packStamps;
    std::vector<std::vector<std::vector<int16_t>>> packTraces;
};

SimulatedUnit::SimulatedUnit(const UnitSettings& settings)
    : _settings(settings),
      _scene(settings.windowNs, settings.frequencyMHz),
      _state(new State(settings))
{
    // Read back from the socket, because with port 0 the system has chosen the port.
    _address = _state->socket.address();
    _state->samples = settings.channelSamples;
    _state->faults = settings.faults;
    _state->wheel = settings.wheelStart;
    // Started last: run() uses the state set above as soon as it begins.
    _thread = std::thread(&SimulatedUnit::run, this);
}

SimulatedUnit::~SimulatedUnit()
{
    // The thread looks at this flag on each pass and waits at most 20 ms in one, so the join
    // follows soon.
    _stop = true;
    if (_thread.joinable())
        _thread.join();
}

// Holds the master's acquiring flag rather than the master, so the flag outlives a master
// destroyed first. It matters only while this unit is set as a slave.
void SimulatedUnit::followMaster(const SimulatedUnit& master)
{
    std::lock_guard<std::mutex> guard(_lock);
    _master = master._acquiringFlag;
}

// handle() and emitDue() each copy the faults once at their beginning, so a change applies from
// the next request or batch, not in the middle of one.
void SimulatedUnit::setFaults(const Faults& faults)
{
    std::lock_guard<std::mutex> guard(_lock);
    _state->faults = faults;
}

// For this time the unit neither answers nor sends. A later call replaces the end time, even by an
// earlier one. Traces that came due meanwhile are caught up afterwards, within the limit of
// emitDue().
void SimulatedUnit::stall(std::chrono::milliseconds duration)
{
    const auto until = Clock::now() + duration;
    _stalledUntil = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
}

std::vector<std::string> SimulatedUnit::commands() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _state->commands;
}

// Matches a whole logged request without its line end, so for generations 1 and 2 the "TX " in
// front belongs to the command.
bool SimulatedUnit::received(const std::string& command) const
{
    std::lock_guard<std::mutex> guard(_lock);
    return std::find(_state->commands.begin(), _state->commands.end(), command) != _state->commands.end();
}

std::vector<int> SimulatedUnit::channelSamples() const
{
    // The mutex is not recursive, so callers such as handle() must not hold it when they ask for
    // the counts.
    std::lock_guard<std::mutex> guard(_lock);
    return _state->samples;
}

void SimulatedUnit::run()
{
    pthread_setname_np(pthread_self(), "SimulatedUnit");
    // Larger than any UDP payload, so no request is cut on reading.
    std::vector<char> buffer(65536);
    while (!_stop) {
        const Clock::time_point stalled{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(_stalledUntil.load()))};
        if (Clock::now() < stalled) {
            // Sleeps in slices of 20 ms, so that a stop or a changed stall is noticed in time.
            std::this_thread::sleep_for(std::min<Clock::duration>(stalled - Clock::now(), std::chrono::milliseconds(20)));
            continue;
        }
        long waitUs = 20000;
        // Once the trace limit is reached the next cycle stays overdue. Without this test the wait
        // would be 0 on every pass and the thread would spin.
        const bool spent = _settings.traceLimit > 0 && _state->tracesThisRun >= _settings.traceLimit;
        if (_acquiring && !spent) {
            const double due = static_cast<double>(_state->cycle) / (_settings.traceRate * _settings.timeScale);
            const Clock::time_point next =
                _state->started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
            // Kept within 0 and 20000 us: an overdue trace gives a negative difference, and a
            // longer wait would delay the stop flag. With the next trace 5 ms away the wait is
            // about 5000 us.
            waitUs = std::max<long>(0, std::min<long>(waitUs, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                                                   next - Clock::now())
                                                                                   .count())));
        }
        try {
            // Even with a wait of 0 the socket is looked at, so commands, STOP among them, still
            // get through while traces are behind.
            if (_state->socket.poll(Poco::Timespan(waitUs), Poco::Net::Socket::SELECT_READ)) {
                Poco::Net::SocketAddress sender;
                const int n = _state->socket.receiveFrom(buffer.data(), static_cast<int>(buffer.size()), sender);
                if (n >= 0)
                    handle(std::string(buffer.data(), static_cast<std::size_t>(n)), sender);
            }
        } catch (const Poco::Exception&) {
            // A refused earlier datagram and the like; the unit keeps going.
        }
        // Runs after the request, so an accepted START is answered before its first trace, which
        // is due at once and leaves in the same pass.
        if (_acquiring)
            emitDue();
    }
}

void SimulatedUnit::handle(const std::string& request, const Poco::Net::SocketAddress& sender)
{
    State& s = *_state;
    // Both forms are needed: commands compare without the line end, but a multiplexer frame is
    // binary and may end in a byte that looks like one.
    const std::string text = withoutLineEnd(request);
    Faults faults;
    {
        // The lock is let go before anything is answered, since learn(), start() and
        // channelSamples() take it again below.
        std::lock_guard<std::mutex> guard(_lock);
        if (s.commands.size() >= kCommandsKept)
            s.commands.erase(s.commands.begin());
        s.commands.push_back(text);
        faults = s.faults;
    }
    // An ignored command has no effect besides its log entry: START, for instance, starts nothing.
    if (faults.silent || matchesAny(text, faults.ignore))
        return;
    // Compared with the whole request, so for generations 1 and 2 the prefix "TX WSQ" refuses a
    // sequence, "WSQ" does not.
    const bool refused = matchesAny(text, faults.refuse);

    auto reply = [&](const std::string& bytes) {
        try {
            s.socket.sendTo(bytes.data(), static_cast<int>(bytes.size()), sender);
        } catch (const Poco::Exception&) {
        }
    };
    // Sample counts given in the settings win; programming commands then change nothing.
    auto learn = [&](std::vector<int> samples) {
        std::lock_guard<std::mutex> guard(_lock);
        if (_settings.channelSamples.empty())
            s.samples = samples;
    };
    // Traces go to the host that started the acquisition: a stray datagram
    // from elsewhere (another program, a test) does not take them.
    auto start = [&] {
        std::lock_guard<std::mutex> guard(_lock);
        s.hostAddress = sender;
        s.hasHost = true;
        // A copy, so reprogramming during the acquisition cannot put the channels out of step with
        // the pack lists sized below. With nothing programmed, one channel of 512 samples runs.
        s.running = s.samples.empty() ? std::vector<int>{512} : s.samples;
        // Also drops traces left in a partly filled pack by the previous acquisition.
        s.packStamps.assign(s.running.size(), std::vector<TraceStamp>());
        s.packTraces.assign(s.running.size(), std::vector<std::vector<int16_t>>());
        // Generation 3 keeps its wheel count over a start; there RESETENCODER sets it back.
        if (_settings.generation != 3 && s.wheelResetOnStart)
            s.wheel = _settings.wheelStart;
        s.started = Clock::now();
        s.cycle = 0;
        s.tracesThisRun = 0;
        s.pushedCounts = 0;
        _acquiring = true;
    };
    auto stop = [&] { _acquiring = false; };

    if (_settings.generation == 3) {
        if (text == "RX") {
            if (s.hasPending) {
                // The third byte is the length of the reply that follows: a five-byte multiplexer
                // reply makes a record of eight bytes. A poll with nothing pending gets no answer.
                std::string record{5, 1, static_cast<char>(s.pending.size())};
                reply(record + s.pending);
                s.hasPending = false;
            }
            return;
        }
        if (startsWith(request, "TX,")) {
            if (refused) {
                reply("ER");
                return;
            }
            // The answer below confirms only that the frame was taken; the multiplexer's own reply
            // waits for the RX poll. A frame without a reply also discards an older one.
            s.hasPending = multiplexerReply(request.substr(3), s.pending);
            reply(std::string{4, 1});
            return;
        }
        const std::string keyword = text.substr(0, text.find(' '));
        const std::vector<long> values = numbers(text);
        if (refused) {
            reply("ER");
            return;
        }
        if (keyword == "START") {
            start();
            reply("OK");
        } else if (keyword == "STOP") {
            stop();
            reply("OK");
        } else if (keyword == "STATUS") {
            // Bytes not set stay 0. The battery goes high byte first, so 614 (0x0266) is sent as
            // 0x02 0x66.
            std::string record(14, '\0');
            record[1] = static_cast<char>(_settings.fwMajor);
            record[2] = static_cast<char>(_settings.fwMinor);
            record[3] = static_cast<char>(_settings.fpgaMajor);
            record[4] = static_cast<char>(_settings.fpgaMinor);
            record[9] = static_cast<char>(_settings.battery >> 8);
            record[10] = static_cast<char>(_settings.battery & 0xFF);
            reply(record);
        } else if (keyword == "POWEROUT") {
            reply(std::string{6, 1});
        } else if (keyword == "RESETENCODER") {
            s.wheel = _settings.wheelStart;
            reply(std::string{7, 1});
        } else if (keyword == "RESETTIMER") {
            s.clockReference = Clock::now();
            reply(std::string{8, 1});
        } else if (keyword == "RESET") {
            reply(std::string{9, 1});
        } else if (keyword == "TIMESYNC") {
            const std::tm utc = utcNow();
            // tm_year counts from 1900 and tm_mon from 0, so January 2024 is sent as 24 and 1.
            reply(std::string{10, 1, static_cast<char>(utc.tm_year - 100), static_cast<char>(utc.tm_mon + 1),
                              static_cast<char>(utc.tm_mday), static_cast<char>(utc.tm_hour),
                              static_cast<char>(utc.tm_min), static_cast<char>(utc.tm_sec)});
        } else {
            // Keywords not known here are answered OK as well, without effect.
            if (keyword == "HVON" || keyword == "HVOFF")
                _highVoltage = keyword == "HVON";
            else if (keyword == "WSQ" || keyword == "IWSQ")
                learn(std::vector<int>(static_cast<std::size_t>(sequenceChannels(values)),
                                       s.samples.empty() ? 512 : s.samples.front()));
            else if (keyword == "SAMPLES" && !values.empty()) {
                // One count for all channels, and the order of programming does not matter:
                // SAMPLES 1024 before a sequence of three channels leaves one entry, which WSQ
                // then repeats three times.
                std::vector<int> samples = channelSamples();
                std::fill(samples.begin(), samples.end(), static_cast<int>(values.front()));
                learn(samples.empty() ? std::vector<int>{static_cast<int>(values.front())} : samples);
            } else if (keyword == "BURST")
                _wheelTriggered = true;
            else if (keyword == "TIMER")
                _wheelTriggered = false;
            reply("OK");
        }
        return;
    }

    // Generations 1 and 2: "TX " commands answered on the "RX" poll; START
    // and STOP answered at once with the status record.
    if (text == "RX") {
        if (s.hasPending) {
            reply("RX " + s.pending);
            s.hasPending = false;
        }
        return;
    }
    if (startsWith(text, "START") || startsWith(text, "STOP")) {
        // Here the battery goes low byte first, the reverse of generation 3: 614 is sent as 0x66
        // 0x02.
        std::string record(10, '\0');
        record[7] = static_cast<char>(_settings.status);
        record[8] = static_cast<char>(_settings.battery & 0xFF);
        record[9] = static_cast<char>(_settings.battery >> 8);
        if (refused) {
            // A refusal shows by its length, nine bytes instead of ten, and leaves the acquisition
            // as it was.
            reply(record.substr(0, 9));
            return;
        }
        if (startsWith(text, "START")) {
            start();
        } else {
            const std::vector<long> values = numbers(text);
            // Only a first number of 0 switches the high voltage off: "STOP 0" does, "STOP" and
            // "STOP 1" set it on.
            _highVoltage = values.empty() || values.front() != 0;
            stop();
        }
        reply(record);
        return;
    }
    if (!startsWith(request, "TX "))
        return;
    const std::string body = request.substr(3);
    // A control character in front marks a binary multiplexer frame; text commands begin with a
    // printable character.
    if (!body.empty() && static_cast<unsigned char>(body[0]) < 0x20) {
        s.hasPending = multiplexerReply(body, s.pending);
        if (refused) {
            s.pending = "ER\r\n";
            s.hasPending = true;
        }
        return;
    }
    const std::string command = text.substr(3);
    const std::string keyword = command.substr(0, command.find(' '));
    const std::vector<long> values = numbers(command);
    // OK is the answer unless a branch below replaces it, also for commands that are not known
    // here.
    s.hasPending = true;
    s.pending = "OK\r\n";
    if (refused) {
        s.pending = "ER\r\n";
        return;
    }
    if (keyword == "VER") {
        s.pending = "FIRMWARE " + hexDigit(_settings.fwMajor) + "." + hexDigit(_settings.fwMinor) + "\r";
    } else if (keyword == "FW") {
        s.pending = hexDigit(_settings.fpgaMajor) + "." + std::to_string(_settings.fpgaMinor) + "\r\n";
    } else if (keyword == "TIMESYNC") {
        const std::tm utc = utcNow();
        char clock[64];
        std::snprintf(clock, sizeof clock, "OK,UTC %02d.%02d.%02d %02d:%02d:%02d\r\n", utc.tm_year % 100,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        s.pending = clock;
    } else if (keyword == "WSQ" || keyword == "IWSQ") {
        std::vector<int> samples = channelSamples();
        // Channels keep their counts and added ones take the last: 512 1024 grown to four channels
        // becomes 512 1024 1024 1024.
        samples.resize(static_cast<std::size_t>(sequenceChannels(values)), samples.empty() ? 512 : samples.back());
        learn(samples);
    } else if (keyword == "VSAMPLES") {
        std::vector<int> samples(values.begin(), values.end());
        // Too few counts are filled up with the last one: 512 1024 for three channels gives 512
        // 1024 1024. More counts than channels add channels.
        const std::size_t channels = std::max(channelSamples().size(), samples.size());
        if (!samples.empty())
            samples.resize(channels, samples.back());
        learn(samples);
    } else if (keyword == "RESET") {
        s.clockReference = Clock::now();
    } else if (keyword == "NORESET") {
        s.wheelResetOnStart = false;
    } else if (keyword == "BURST" && !values.empty()) {
        _wheelTriggered = values.front() > 0;
    } else if (keyword == "SYNC" && !values.empty()) {
        _slave = values.front() == 1;
    }
}

void SimulatedUnit::emitDue()
{
    State& s = *_state;
    if (!s.hasHost || s.running.empty())
        return;
    Faults faults;
    std::shared_ptr<const std::atomic<bool>> master;
    {
        std::lock_guard<std::mutex> guard(_lock);
        faults = s.faults;
        master = _master;
    }
    // The cycle counter stands still meanwhile, so when the silence ends the missed cycles are
    // overdue and fall under the catch-up limit.
    if (faults.silent)
        return;
    // A slave's traces wait for its master's trigger, a held cart's for the
    // cart: the schedule runs on, nothing is sent.
    const bool triggered = (!_slave || !master || master->load()) && !faults.holdTraces;

    // Takes the datagram by value, so cutting or padding it leaves the caller's copy whole for a
    // duplicate.
    auto send = [&](std::vector<char> datagram) {
        ++s.datagrams;
        // One fault a datagram: a cut datagram padded again would be a
        // whole one of other contents.
        if (faults.truncateEvery > 0 && s.datagrams % static_cast<uint64_t>(faults.truncateEvery) == 0)
            datagram.resize(datagram.size() / 2);
        else if (faults.oversizeEvery > 0 && s.datagrams % static_cast<uint64_t>(faults.oversizeEvery) == 0)
            datagram.resize(datagram.size() + kOversize, 0);
        try {
            s.socket.sendTo(datagram.data(), static_cast<int>(datagram.size()), s.hostAddress);
            ++_datagramsSent;
        } catch (const Poco::Exception&) {
        }
    };

    // Read once, so traces that come due during sending wait for the next pass and requests get
    // their turn in between.
    const Clock::time_point now = Clock::now();
    uint64_t emitted = 0;
    for (;;) {
        // Worked out from the cycle number instead of adding up intervals, so rounding errors do
        // not build up.
        const std::chrono::duration<double> due(static_cast<double>(s.cycle) / (_settings.traceRate * _settings.timeScale));
        const Clock::time_point at = s.started + std::chrono::duration_cast<Clock::duration>(due);
        if (at > now)
            break;
        // After a stall of 3 s at 200 traces per second about 600 cycles are due: 200 are sent,
        // the others are skipped, and the time stamps jump accordingly.
        if (emitted == kMostCyclesAtOnce) {
            // Far behind (a stalled machine): start the schedule afresh.
            s.started = now;
            s.cycle = 0;
            break;
        }
        // An untriggered cycle uses up no sequence number, wheel count or part of the trace limit.
        if (!triggered) {
            ++s.cycle;
            ++emitted;
            continue;
        }
        if (_settings.traceLimit > 0 && s.tracesThisRun >= _settings.traceLimit)
            break;
        // Stamped with the due time, not the sending time, so the spacing stays even when traces
        // go out late. At 200 per second and scale 4 they are due 1.25 ms apart and stamped 5 ms
        // apart. The lower bound of 0 covers a clock reset later than the due time, as a negative
        // value must not be converted to unsigned.
        const uint64_t clock =
            _settings.clockStart +
            static_cast<uint64_t>(std::max<double>(
                0.0, std::chrono::duration<double, std::micro>(at - s.clockReference).count() * _settings.timeScale));
        for (std::size_t c = 0; c < s.running.size(); ++c) {
            TraceStamp stamp;
            stamp.sequence = s.sequence++;
            stamp.wheel = s.wheel;
            stamp.channel = static_cast<uint8_t>(c);
            stamp.status = _settings.status;
            stamp.battery = _settings.battery;
            stamp.clockMicroseconds = clock;
            std::vector<int16_t> trace = _scene.trace(static_cast<int>(c), s.wheel, s.running[c]);
            const TraceEncoder::Layout shape = TraceEncoder::layout(_settings.generation, s.running[c]);
            // Counted before it goes out: a host that has the trace sees
            // it counted.
            ++_tracesSent;
            if (shape.fragments > 0) {
                std::vector<std::vector<char>> parts = s.encoder.fragments(stamp, trace);
                ++s.longTraces;
                // Takes out fragment 1, the second. Done before the reversal, so the same fragment
                // is missing in either order.
                if (faults.dropFragmentEvery > 0 && s.longTraces % static_cast<uint64_t>(faults.dropFragmentEvery) == 0)
                    parts.erase(parts.begin() + (parts.size() > 1 ? 1 : 0));
                if (faults.reverseFragments)
                    std::reverse(parts.begin(), parts.end());
                for (std::vector<char>& part : parts) {
                    if (faults.duplicateFragments)
                        send(part);
                    send(std::move(part));
                }
            } else {
                // A sample count that layout() does not carry has 0 traces per datagram and goes
                // out one by one.
                const std::size_t perDatagram = static_cast<std::size_t>(std::max(1, shape.traces));
                s.packStamps[c].push_back(stamp);
                s.packTraces[c].push_back(std::move(trace));
                // With four to a datagram a channel sends on every fourth cycle only, so the trace
                // count can run ahead of what has left.
                if (s.packTraces[c].size() >= perDatagram) {
                    send(s.encoder.pack(s.packStamps[c], s.packTraces[c]));
                    s.packStamps[c].clear();
                    s.packTraces[c].clear();
                }
            }
        }
        if (_wheelTriggered) {
            s.wheel += _settings.countsPerTrace;
        } else if (_settings.pushCountsPerTrace != 0 &&
                   (_settings.pushCounts == 0 || s.pushedCounts < _settings.pushCounts)) {
            // Widened before abs(), because the most negative 32-bit value has no positive
            // counterpart in 32 bits.
            uint64_t step = static_cast<uint64_t>(std::abs(static_cast<int64_t>(_settings.pushCountsPerTrace)));
            // The last step is shortened to end exactly on the total: 10 per trace and 25 in all
            // moves 10, 10 and 5.
            if (_settings.pushCounts > 0)
                step = std::min<uint64_t>(step, _settings.pushCounts - s.pushedCounts);
            s.pushedCounts += step;
            if (_settings.pushCountsPerTrace > 0)
                s.wheel += static_cast<uint32_t>(step);
            else
                s.wheel -= static_cast<uint32_t>(step);
        }
        ++s.tracesThisRun;
        ++s.cycle;
        ++emitted;
    }
}

}  // namespace GPRSim

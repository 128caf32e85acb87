// gpr-simulator: one simulated acquisition unit on a UDP port, until
// interrupted. Run several for a master and its slaves.

#include <RadarSimulator/SimulatedUnit.h>

#include <Poco/Exception.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The type a signal handler may write to; volatile makes the loop in main() read it afresh each
// time.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

// The values in brackets are plain text, not tied to the defaults in UnitSettings that apply when
// an option is absent, so the two must be changed together.
void usage(std::ostream& out)
{
    out << "usage: gpr-simulator [options]\n"
           "  --generation N        protocol generation 1, 2 or 3 (2)\n"
           "  --host ADDRESS        address to listen on (127.0.0.1)\n"
           "  --port N              UDP port; 0 lets the system choose (0)\n"
           "  --rate R              traces per second of each channel (200)\n"
           "  --time-scale S        simulated seconds per real second (1): traces S times faster, stamped in\n"
           "                        simulated time\n"
           "  --window NS           time window of a trace in ns (100)\n"
           "  --frequency MHZ       centre frequency of the pulse (400)\n"
           "  --samples A,B,...     sample counts of the channels (learned from the programming)\n"
           "  --firmware A.B        firmware version (6.0)\n"
           "  --fpga C.D            FPGA version (2.13)\n"
           "  --status N            status byte reported (0)\n"
           "  --battery N           battery reading, volts x 1024 / 20 (614)\n"
           "  --wheel-start N       wheel counter after a reset (0)\n"
           "  --push N              wheel counts per trace while time-triggered (0: the cart stands)\n"
           "  --push-total N        counts the pushed cart moves, then it stands (0: no end)\n"
           "  --trace-limit N       traces of each channel per acquisition (0: no limit)\n"
           "  --silent              answer nothing, send nothing\n"
           "  --refuse TEXT         refuse commands beginning with TEXT (repeatable)\n"
           "  --ignore TEXT         leave commands beginning with TEXT unanswered (repeatable)\n"
           "  --drop-fragment N     drop one fragment of every N-th long trace\n"
           "  --duplicate-fragments send every fragment twice\n"
           "  --reverse-fragments   send the fragments of a trace last first\n"
           "  --truncate N          cut every N-th trace datagram to half\n"
           "  --oversize N          make every N-th trace datagram 600 bytes longer\n";
}

// Both parts are whole numbers, not a decimal fraction: "2.13" gives 2 and 13. "1.2.3" fails
// because reading the second part stops at the second dot. The major number may already be written
// when this returns false.
bool parseVersion(const std::string& text, unsigned int& major, unsigned int& minor)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return false;
    char* end = nullptr;
    major = static_cast<unsigned int>(std::strtoul(text.substr(0, dot).c_str(), &end, 10));
    if (*end != '\0')
        return false;
    minor = static_cast<unsigned int>(std::strtoul(text.substr(dot + 1).c_str(), &end, 10));
    return *end == '\0';
}

bool parseNumber(const std::string& text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // strtol() reads an empty text as 0 with the end pointer on the terminator, so emptiness needs
    // its own test. A text like "12a" fails on the character left over.
    return !text.empty() && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    GPRSim::UnitSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        // The next argument is taken as it stands, even with a dash in front, so "--push -5"
        // works.
        const std::string value = hasValue ? argv[i + 1] : std::string();
        long number = 0;
        bool ok = true;
        if (option == "--help") {
            usage(std::cout);
            return 0;
        } else if (option == "--silent") {
            // Options without a value come before the test for a missing one, so that they may
            // stand last on the command line.
            settings.faults.silent = true;
        } else if (option == "--duplicate-fragments") {
            settings.faults.duplicateFragments = true;
        } else if (option == "--reverse-fragments") {
            settings.faults.reverseFragments = true;
        } else if (!hasValue) {
            ok = false;
        } else {
            // Steps over the value, already copied above, so the loop goes on with the next
            // option.
            ++i;
            // In these conditions the comma expression stores the number and yields true, so a
            // valid 0, as in "--port 0", does not count as a failure. The && in front keeps a
            // number out of the settings until its range is checked. The options read with atof()
            // need no separate check of the text: what is not a number gives 0 and fails the test
            // for more than 0.
            if (option == "--generation")
                ok = parseNumber(value, number) && number >= 1 && number <= 3 && (settings.generation = static_cast<int>(number), true);
            else if (option == "--host")
                settings.host = value;
            else if (option == "--port")
                ok = parseNumber(value, number) && number >= 0 && number <= 65535 &&
                     (settings.port = static_cast<uint16_t>(number), true);
            else if (option == "--rate")
                ok = (settings.traceRate = std::atof(value.c_str())) > 0;
            else if (option == "--time-scale")
                ok = (settings.timeScale = std::atof(value.c_str())) > 0;
            else if (option == "--window")
                ok = (settings.windowNs = std::atof(value.c_str())) > 0;
            else if (option == "--frequency")
                ok = (settings.frequencyMHz = std::atof(value.c_str())) > 0;
            else if (option == "--samples") {
                // "512,1024" makes two channels. Counts given here are fixed: the unit then
                // ignores those from programming commands. The list is appended to, so a repeated
                // option adds channels, just as repeated --refuse and --ignore add prefixes.
                std::istringstream in(value);
                std::string item;
                while (ok && std::getline(in, item, ','))
                    ok = parseNumber(item, number) && number > 0 &&
                         (settings.channelSamples.push_back(static_cast<int>(number)), true);
            } else if (option == "--firmware")
                ok = parseVersion(value, settings.fwMajor, settings.fwMinor);
            else if (option == "--fpga")
                ok = parseVersion(value, settings.fpgaMajor, settings.fpgaMinor);
            else if (option == "--status")
                ok = parseNumber(value, number) && number >= 0 && number <= 255 &&
                     (settings.status = static_cast<uint8_t>(number), true);
            else if (option == "--battery")
                ok = parseNumber(value, number) && number >= 0 && number <= 65535 &&
                     (settings.battery = static_cast<uint16_t>(number), true);
            else if (option == "--wheel-start")
                ok = parseNumber(value, number) && number >= 0 && (settings.wheelStart = static_cast<uint32_t>(number), true);
            else if (option == "--push")
                ok = parseNumber(value, number) && number >= -65535 && number <= 65535 &&
                     (settings.pushCountsPerTrace = static_cast<int32_t>(number), true);
            else if (option == "--push-total")
                ok = parseNumber(value, number) && number >= 0 &&
                     (settings.pushCounts = static_cast<uint32_t>(number), true);
            else if (option == "--trace-limit")
                ok = parseNumber(value, number) && number >= 0 &&
                     (settings.traceLimit = static_cast<uint64_t>(number), true);
            else if (option == "--refuse")
                settings.faults.refuse.push_back(value);
            else if (option == "--ignore")
                settings.faults.ignore.push_back(value);
            else if (option == "--drop-fragment")
                ok = parseNumber(value, number) && number >= 0 && (settings.faults.dropFragmentEvery = static_cast<int>(number), true);
            else if (option == "--truncate")
                ok = parseNumber(value, number) && number >= 0 && (settings.faults.truncateEvery = static_cast<int>(number), true);
            else if (option == "--oversize")
                ok = parseNumber(value, number) && number >= 0 && (settings.faults.oversizeEvery = static_cast<int>(number), true);
            else
                ok = false;
        }
        // Checked after each option, so the first bad one ends the program before any socket is
        // opened. Status 2 tells a wrong command line from the 1 of a failure while running.
        if (!ok) {
            std::cerr << "gpr-simulator: bad option " << option << "\n";
            usage(std::cerr);
            return 2;
        }
    }

    // Installed before the unit exists, so an interrupt during its construction also leads to an
    // orderly end.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        // The constructor binds the port and starts the unit's thread; a port in use throws and
        // ends in the handler below. The unit lives inside the try block, so its destructor joins
        // the thread on either way out.
        GPRSim::SimulatedUnit unit(settings);
        // Prints the address really bound, which with port 0 is the only way to learn the port.
        // endl flushes, so a script reading the output through a pipe sees it at once.
        std::cout << "gpr-simulator: generation " << settings.generation << " unit on "
                  << unit.address().toString() << std::endl;
        while (!interrupted) {
            // 100 ms. A signal that arrives in this thread cuts the sleep short; one handled
            // elsewhere is noticed at the end of the pause.
            struct timespec pause = {0, 100000000};
            nanosleep(&pause, nullptr);
        }
        // Read while the unit is still running, so the numbers are a snapshot. They count
        // different things: a trace of 2048 samples is 1 trace in 4 datagrams, while four traces
        // of 128 samples share one.
        std::cout << "gpr-simulator: " << unit.tracesSent() << " traces in " << unit.datagramsSent()
                  << " datagrams" << std::endl;
    } catch (const Poco::Exception& e) {
        std::cerr << "gpr-simulator: " << e.displayText() << std::endl;
        return 1;
    }
    return 0;
}

// Sweeps per second from trace datagrams to the sweep buffer, for one
// second-generation unit with 16 channels of 512 samples (one trace per
// datagram, 16 + 1024 bytes):
//   ParseAndBuffer    - parse, push and pop in one thread, no socket;
//   RawLoopback       - the baseline: three sender threads, and a plain
//                       recvmmsg loop on a loopback socket that only counts
//                       the datagrams (nothing parsed, nothing queued);
//   LoopbackReception - the same three sender threads, the receiving thread
//                       on a real loopback socket, the benchmark thread
//                       popping. "vsRaw" is its rate over RawLoopback's of
//                       the same run, "vsLine" over the 1 GbE line rate
//                       (about 113,000 of these datagrams a second).
//   WholePath         - the whole path as a host sees it: a simulated unit
//                       (programmed through the radar system) sends its
//                       traces at the argument's rate per channel, the
//                       receiving thread fills the buffer, the benchmark
//                       thread takes them with GPRSystem::getSweep(true).
// items_per_second is sweeps per second; "CPU/sweep" the CPU time of the
// reception per sweep (for the loopback case: the whole process minus the
// sender thread; for the whole path: the whole process, simulator
// included). "drops" counts the sweeps missing from the unit's sequence
// numbers at the host, "drop%" their share of all that were sent, and
// "bufferFull" those of them that the full sweep buffer refused.

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/GPRSystem.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/RadarInterface.h>
#include <RadarLink/SweepBuffer.h>

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarConfigurationEditor.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <Poco/Net/DatagramSocket.h>

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <time.h>

#include <chrono>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kChannels = 16;
const int kSamples = 512;

std::shared_ptr<RadarSetup::RadarConfiguration> configuration(uint16_t unitPort)
{
    auto c = std::make_shared<RadarSetup::RadarConfiguration>();
    RadarSetup::RadarConfigurationEditor editor(*c);
    RadarSetup::ACU unit(1);
    unit.setType(2);
    unit.setIP("127.0.0.1");
    unit.setPort(unitPort);
    editor.addACU(unit);
    for (int k = 1; k <= kChannels; ++k) {
        RadarSetup::Channel channel(k, 1);
        channel.setSamples(kSamples);
        editor.addChannel(channel);
    }
    RadarSetup::Encoder encoder;
    encoder.setStep(0.01f);
    editor.addEncoder(encoder);
    return c;
}

// One trace datagram per channel: header (channel, wheel, time stamp) and a
// ramp of samples, little-endian.
std::vector<std::vector<char>> datagrams()
{
    std::vector<std::vector<char>> out;
    for (int channel = 0; channel < kChannels; ++channel) {
        std::vector<char> d(16 + 2 * kSamples, 0);
        d[4] = 0x10;
        d[6] = static_cast<char>(channel);
        d[10] = 0x64;
        d[12] = static_cast<char>(channel);
        for (int i = 0; i < kSamples; ++i) {
            d[16 + 2 * i] = static_cast<char>(i & 0xFF);
            d[17 + 2 * i] = static_cast<char>((i >> 8) & 0xFF);
        }
        out.push_back(std::move(d));
    }
    return out;
}

const double kLineRate = 113000.0;
const int kSenders = 3;
// Datagrams a second of RawLoopback in this run; 0 before it ran.
double rawRate = 0.0;

// The receive buffer the radar interface asks for its socket (the system
// may grant less); the raw loop's socket asks for the same.
const int kReceiveBufferBytes = 8 << 20;

// Datagrams on their way from the senders to the receiving side, kept below
// what the socket's buffer holds (a 1040-byte datagram takes about 2 KB of
// it), so that both loops measure reception, not the senders flooding the
// socket and starving the receiving thread. Both benchmarks pace their
// senders with it alike. The window is wider than the receiving thread's
// batch of 64 datagrams: a narrower one would stop the senders while the
// thread works through a batch and measure the round trip instead.
class InFlight {
public:
    // The window for a socket whose buffer the system granted as `granted`
    // bytes (Linux reports twice what it counts against).
    explicit InFlight(int granted) : _limit(std::max<int64_t>(16, std::min<int64_t>(1024, granted / 4096))) {}
    int64_t limit() const { return _limit; }
    // Whether one more may go; `queued` are taken but not yet counted.
    bool open(int64_t queued = 0) const { return _sent.load() - _taken.load() - queued < _limit; }
    void sent() { _sent.fetch_add(1); }
    void taken(int64_t count) { _taken.fetch_add(count); }
    // A datagram the socket dropped would close the window for good.
    void forgive() { _taken.store(_sent.load()); }

private:
    const int64_t _limit;
    std::atomic<int64_t> _sent{0};
    std::atomic<int64_t> _taken{0};
};

// Waits while the window is closed; false when the wait is over because
// `stop` was set.
bool waitForWindow(InFlight& window, const std::atomic<bool>& stop, const std::function<int64_t()>& queued)
{
    const auto start = std::chrono::steady_clock::now();
    while (!stop) {
        if (window.open(queued ? queued() : 0))
            return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(50))
            window.forgive();
        std::this_thread::yield();
    }
    return false;
}

// Three threads that send the datagrams to host while the window is open.
class Senders {
public:
    Senders(const Poco::Net::SocketAddress& host, InFlight& window) : _host(host)
    {
        for (int t = 0; t < kSenders; ++t)
            _threads.emplace_back([this, &window] {
                Poco::Net::DatagramSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
                const std::vector<std::vector<char>> input = datagrams();
                std::size_t k = 0;
                while (waitForWindow(window, _stop, nullptr)) {
                    const std::vector<char>& datagram = input[k];
                    k = (k + 1) % input.size();
                    window.sent();
                    socket.sendTo(datagram.data(), static_cast<int>(datagram.size()), _host);
                }
            });
    }
    ~Senders()
    {
        _stop = true;
        for (std::thread& t : _threads)
            t.join();
    }

private:
    Poco::Net::SocketAddress _host;
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

double cpuSeconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void ParseAndBuffer(benchmark::State& state)
{
    auto c = configuration(5000);
    GPR::setCurrentConfiguration(c.get());
    GPR::DeviceProtocolType2 protocol(c.get(), 1);
    GPR::SweepBuffer buffer(kChannels * 1024);
    const std::vector<std::vector<char>> input = datagrams();
    const std::string host = "127.0.0.1";
    std::size_t k = 0;
    int64_t sweeps = 0;
    for (auto _ : state) {
        const std::vector<char>& datagram = input[k];
        k = (k + 1) % input.size();
        for (std::unique_ptr<GPR::Sweep>& sweep : protocol.parseTraces(host, 5000, datagram.data(), datagram.size())) {
            GPR::Sweep* raw = sweep.release();
            if (!buffer.push(raw))
                delete raw;
            ++sweeps;
        }
        delete buffer.pop();
    }
    state.SetItemsProcessed(sweeps);
    state.counters["CPU/sweep"] = benchmark::Counter(static_cast<double>(sweeps),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GPR::setCurrentConfiguration(nullptr);
}
BENCHMARK(ParseAndBuffer);

void RawLoopback(benchmark::State& state)
{
    Poco::Net::DatagramSocket host(Poco::Net::SocketAddress("127.0.0.1", 0));
    host.setReceiveTimeout(Poco::Timespan(1, 0));
    host.setReceiveBufferSize(kReceiveBufferBytes);
    const int fd = host.impl()->sockfd();
    const std::size_t size = 16 + 2 * kSamples;
    const unsigned int batch = 64;
    std::vector<char> storage(size * batch);
    std::vector<iovec> vectors(batch);
    std::vector<mmsghdr> messages(batch);
    std::vector<sockaddr_in> senders(batch);
    InFlight window(host.getReceiveBufferSize());
    Senders sending(host.address(), window);
    int64_t datagrams = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (unsigned int i = 0; i < batch; ++i) {
            vectors[i] = iovec{storage.data() + i * size, size};
            messages[i] = mmsghdr{};
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::recvmmsg(fd, messages.data(), batch, MSG_WAITFORONE, nullptr);
        if (n > 0) {
            datagrams += n;
            window.taken(n);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(datagrams);
    rawRate = seconds > 0.0 ? static_cast<double>(datagrams) / seconds : 0.0;
    state.counters["vsLine"] = benchmark::Counter(rawRate / kLineRate);
    state.counters["window"] = benchmark::Counter(static_cast<double>(window.limit()));
}
BENCHMARK(RawLoopback)->MinTime(2.0)->UseRealTime();

void LoopbackReception(benchmark::State& state)
{
    Poco::Net::DatagramSocket unit(Poco::Net::SocketAddress("127.0.0.1", 0));
    auto c = configuration(unit.address().port());
    GPR::SweepBuffer buffer(kChannels * 1024);
    GPR::RadarInterface radar;
    radar.setLocalPort(0);
    radar.setConfiguration(c.get());
    radar.setBuffer(&buffer);
    if (!radar.openConnection() || !radar.testStartReceiver(1000)) {
        state.SkipWithError(radar.lastError().c_str());
        return;
    }
    const Poco::Net::SocketAddress host = radar.boundAddress();

    double receivingCpu = 0.0;
    double seconds = 0.0;
    int64_t sweeps = 0;
    int64_t windowLimit = 0;
    {
        // The receiver takes datagrams of known units only, so the three
        // threads send through the unit's one socket.
        std::atomic<bool> stop(false);
        std::atomic<double> senderCpu(0.0);
        // The radar interface's socket is not at hand: a socket asking for
        // the same buffer tells what the system grants.
        Poco::Net::DatagramSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
        probe.setReceiveBufferSize(kReceiveBufferBytes);
        InFlight window(probe.getReceiveBufferSize());
        windowLimit = window.limit();
        // Taken off the socket: popped, or still in the sweep buffer.
        const std::function<int64_t()> queued = [&buffer] { return static_cast<int64_t>(buffer.size()); };
        std::vector<std::thread> senders;
        for (int t = 0; t < kSenders; ++t)
            senders.emplace_back([&] {
                const double start = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                const std::vector<std::vector<char>> input = datagrams();
                std::size_t k = 0;
                while (waitForWindow(window, stop, queued)) {
                    const std::vector<char>& datagram = input[k];
                    k = (k + 1) % input.size();
                    window.sent();
                    unit.sendTo(datagram.data(), static_cast<int>(datagram.size()), host);
                }
                double expected = senderCpu.load();
                const double mine = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
                while (!senderCpu.compare_exchange_weak(expected, expected + mine)) {
                }
            });

        const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            std::unique_ptr<GPR::Sweep> sweep(buffer.pop());
            if (sweep) {
                ++sweeps;
                window.taken(1);
            }
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        for (std::thread& t : senders)
            t.join();
        receivingCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart - senderCpu.load();
    }
    radar.testStopReceiver();
    const double rate = seconds > 0.0 ? static_cast<double>(sweeps) / seconds : 0.0;
    state.SetItemsProcessed(sweeps);
    state.counters["CPU/sweep"] = benchmark::Counter(sweeps > 0 ? receivingCpu / static_cast<double>(sweeps) : 0.0);
    state.counters["vsRaw"] = benchmark::Counter(rawRate > 0.0 ? rate / rawRate : 0.0);
    state.counters["vsLine"] = benchmark::Counter(rate / kLineRate);
    state.counters["window"] = benchmark::Counter(static_cast<double>(windowLimit));
}
BENCHMARK(LoopbackReception)->MinTime(2.0)->UseRealTime();

void WholePath(benchmark::State& state)
{
    GPRSim::UnitSettings settings;
    settings.traceRate = static_cast<double>(state.range(0));
    settings.channelSamples = std::vector<int>(kChannels, kSamples);
    GPRSim::SimulatedUnit unit(settings);
    auto c = configuration(unit.port());
    // Level 4: errors and lost sweeps (a full buffer) only.
    std::ostringstream log;
    GPR::GPRSystem system;
    system.enableDebugLog(true, false, 1, &log);
    system.setLocalPort(0);
    if (!system.setRadarConfiguration(c) || !system.configure() || !system.startAcquisition(1000)) {
        state.SkipWithError(system.getLastError().c_str());
        return;
    }

    const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    int64_t sweeps = 0;
    int64_t drops = 0;
    bool first = true;
    uint16_t expected = 0;
    for (auto _ : state) {
        std::unique_ptr<GPR::Sweep> sweep(system.getSweep(true));
        if (!sweep)
            continue;
        ++sweeps;
        const uint16_t sequence = static_cast<uint16_t>(sweep->header.word0);
        if (!first)
            drops += static_cast<uint16_t>(sequence - expected);
        first = false;
        expected = static_cast<uint16_t>(sequence + 1);
    }
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    system.stopAcquisition();
    state.SetItemsProcessed(sweeps);
    state.counters["CPU/sweep"] = benchmark::Counter(sweeps > 0 ? cpu / static_cast<double>(sweeps) : 0.0);
    state.counters["drops"] = benchmark::Counter(static_cast<double>(drops));
    // Of the drops, those the full sweep buffer refused; the rest never
    // reached the receiving thread (the socket's buffer overflowed).
    const std::string text = log.str();
    int64_t bufferFull = 0;
    for (std::size_t at = text.find("Sweep LOST"); at != std::string::npos; at = text.find("Sweep LOST", at + 1))
        ++bufferFull;
    state.counters["bufferFull"] = benchmark::Counter(static_cast<double>(bufferFull));
    state.counters["drop%"] =
        benchmark::Counter(sweeps + drops > 0 ? 100.0 * static_cast<double>(drops) / static_cast<double>(sweeps + drops)
                                              : 0.0);
}
// Iterations for about three seconds of sweeps at each rate; the set-up
// (programming the unit) runs once per rate.
BENCHMARK(WholePath)->Arg(200)->Iterations(200 * kChannels * 3)->UseRealTime();
BENCHMARK(WholePath)->Arg(2000)->Iterations(2000 * kChannels * 3)->UseRealTime();
BENCHMARK(WholePath)->Arg(10000)->Iterations(10000 * kChannels * 3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Sweeps per second from trace datagrams to the sweep buffer, for one
// second-generation unit with 16 channels of 512 samples (one trace per
// datagram, 16 + 1024 bytes):
//   ParseAndBuffer    - parse, push and pop in one thread, no socket;
//   LoopbackReception - three sender threads (at the niceness of the
//                       argument) send as fast as they can, in
//                       alternating turns of a quarter of a second, to two
//                       loopback sockets: the baseline's, a plain recvmmsg
//                       loop that only counts the datagrams (nothing parsed,
//                       nothing queued), and the radar interface's, whose
//                       receiving thread parses and buffers while a consumer
//                       thread pops. Turns of both sides alternate so that a
//                       change of the machine's load falls on both alike.
//                       items_per_second is the reception's rate, "raw/s"
//                       the baseline's, "vsRaw" their ratio, "vsLine" and
//                       "rawVsLine" each over the 1 GbE line rate (about
//                       113,000 of these datagrams a second). "CPU/sweep" is
//                       the CPU time of the receiving thread per sweep,
//                       "consumerCPU/sweep" the consumer's, "rawCPU/dgram"
//                       the baseline loop's per datagram; "busy" and
//                       "rawBusy" the share of the turns' time that the
//                       receiving thread ran; "offered" and "rawOffered"
//                       the datagrams sent over those taken (above 1: the
//                       socket overflowed, the receiving side set the rate;
//                       1: the senders did).
//   WholePath         - the whole path as a host sees it: a simulated unit
//                       (programmed through the radar system) sends its
//                       traces at the argument's rate per channel, the
//                       receiving thread fills the buffer, the benchmark
//                       thread takes them with GPRSystem::getSweep(true).
//                       "CPU/sweep" is the whole process's, simulator
//                       included. "drops" counts the sweeps missing from the
//                       unit's sequence numbers at the host, "drop%" their
//                       share of all that were sent, and "bufferFull" those
//                       of them that the full sweep buffer refused.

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

#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <time.h>

#include <chrono>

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
// Receive buffer of both loopback sockets: the radar interface's own size.
const int kSocketBuffer = 8388608;
const unsigned int kBatch = 64;

double cpuSeconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double threadCpuSeconds(std::thread& thread)
{
    clockid_t clock;
    return pthread_getcpuclockid(thread.native_handle(), &clock) == 0 ? cpuSeconds(clock) : 0.0;
}

// Three threads that send the datagrams through one socket, as fast as they
// can, to the address that `target` picks; what a socket cannot hold the
// kernel drops, so that the receiving side alone sets the rate.
class Senders {
public:
    // nice: the senders' niceness; above 0 they fill the time that the
    // receiving side leaves instead of taking it away.
    Senders(Poco::Net::DatagramSocket& socket, std::vector<Poco::Net::SocketAddress> targets, int nice)
        : _targets(std::move(targets))
    {
        for (int t = 0; t < kSenders; ++t)
            _threads.emplace_back([this, &socket, nice] {
                if (nice != 0)
                    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
                const std::vector<std::vector<char>> input = datagrams();
                std::size_t k = 0;
                while (!_stop) {
                    const std::vector<char>& datagram = input[k];
                    k = (k + 1) % input.size();
                    socket.sendTo(datagram.data(), static_cast<int>(datagram.size()), _targets[_target.load()]);
                    _sent.fetch_add(1, std::memory_order_relaxed);
                }
            });
    }
    ~Senders()
    {
        _stop = true;
        for (std::thread& t : _threads)
            t.join();
    }
    void aim(std::size_t target) { _target = target; }
    int64_t sent() const { return _sent.load(); }
    double cpuSeconds()
    {
        double sum = 0.0;
        for (std::thread& t : _threads)
            sum += threadCpuSeconds(t);
        return sum;
    }

private:
    std::vector<Poco::Net::SocketAddress> _targets;
    std::atomic<std::size_t> _target{0};
    std::atomic<int64_t> _sent{0};
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

// The baseline: a plain recvmmsg loop on its own thread that only counts
// the datagrams (nothing parsed, nothing queued).
class RawLoop {
public:
    RawLoop() : _socket(Poco::Net::SocketAddress("127.0.0.1", 0))
    {
        _socket.setReceiveBufferSize(kSocketBuffer);
        _socket.setReceiveTimeout(Poco::Timespan(0, 100000));
        _thread = std::thread([this] { run(); });
    }
    ~RawLoop()
    {
        _stop = true;
        _thread.join();
    }
    Poco::Net::SocketAddress address() const { return _socket.address(); }
    int64_t count() const { return _count.load(); }
    double cpuSeconds() { return threadCpuSeconds(_thread); }

private:
    void run()
    {
        const int fd = _socket.impl()->sockfd();
        const std::size_t size = 16 + 2 * kSamples;
        std::vector<char> storage(size * kBatch);
        std::vector<iovec> vectors(kBatch);
        std::vector<mmsghdr> messages(kBatch);
        std::vector<sockaddr_in> senders(kBatch);
        while (!_stop) {
            for (unsigned int i = 0; i < kBatch; ++i) {
                vectors[i] = iovec{storage.data() + i * size, size};
                messages[i] = mmsghdr{};
                messages[i].msg_hdr.msg_name = &senders[i];
                messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
                messages[i].msg_hdr.msg_iov = &vectors[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            const int n = ::recvmmsg(fd, messages.data(), kBatch, MSG_WAITFORONE, nullptr);
            if (n > 0)
                _count.fetch_add(n, std::memory_order_relaxed);
        }
    }

    Poco::Net::DatagramSocket _socket;
    std::atomic<bool> _stop{false};
    std::atomic<int64_t> _count{0};
    std::thread _thread;
};

// The host's side of the reception: a thread that takes every sweep as the
// radar system's getSweeps does (all that is queued at once, a
// millisecond's more when few are).
class Consumer {
public:
    explicit Consumer(GPR::SweepBuffer& buffer) : _buffer(buffer)
    {
        _thread = std::thread([this] {
            std::vector<std::unique_ptr<GPR::Sweep>> sweeps;
            while (!_stop) {
                sweeps.clear();
                const int taken =
                    _buffer.popAll(sweeps, GPR::SweepBuffer::kGatherSweeps, GPR::SweepBuffer::kGatherPause);
                _count.fetch_add(taken, std::memory_order_relaxed);
            }
        });
    }
    ~Consumer()
    {
        _stop = true;
        _buffer.close();
        _thread.join();
    }
    int64_t count() const { return _count.load(); }
    double cpuSeconds() { return threadCpuSeconds(_thread); }

private:
    GPR::SweepBuffer& _buffer;
    std::atomic<bool> _stop{false};
    std::atomic<int64_t> _count{0};
    std::thread _thread;
};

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

    struct Side {
        int64_t count = 0;
        int64_t sent = 0;
        double seconds = 0.0;
        // The receiving thread's CPU time, and the consumer's.
        double cpu = 0.0;
        double consumerCpu = 0.0;
    };
    Side raw, reception;
    {
        RawLoop rawLoop;
        Consumer consumer(buffer);
        // The receiver takes datagrams of known units only, so the three
        // threads send through the unit's one socket, to both sides.
        Senders senders(unit, {rawLoop.address(), radar.boundAddress()}, static_cast<int>(state.range(0)));
        const double otherCpuStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        auto receivingCpu = [&] {
            // The radar's receiving thread: all the process's time but that
            // of the other threads.
            return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - senders.cpuSeconds() - rawLoop.cpuSeconds() -
                   consumer.cpuSeconds() - (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - otherCpuStart);
        };
        // One turn of the senders at one side: time for the other side's
        // socket to drain, then the side's count over the turn.
        auto turn = [&](std::size_t target, Side& side, const std::function<int64_t()>& count,
                        const std::function<double()>& cpu, const std::function<double()>& consumerCpu) {
            senders.aim(target);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const int64_t count0 = count();
            const int64_t sent0 = senders.sent();
            const double cpu0 = cpu();
            const double consumer0 = consumerCpu();
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            side.count += count() - count0;
            side.sent += senders.sent() - sent0;
            side.cpu += cpu() - cpu0;
            side.consumerCpu += consumerCpu() - consumer0;
            side.seconds += seconds;
            return seconds;
        };
        for (auto _ : state) {
            turn(0, raw, [&] { return rawLoop.count(); }, [&] { return rawLoop.cpuSeconds(); }, [] { return 0.0; });
            state.SetIterationTime(turn(1, reception, [&] { return consumer.count(); }, receivingCpu,
                                        [&] { return consumer.cpuSeconds(); }));
        }
    }
    radar.testStopReceiver();

    const double rawRate = raw.seconds > 0.0 ? static_cast<double>(raw.count) / raw.seconds : 0.0;
    const double rate = reception.seconds > 0.0 ? static_cast<double>(reception.count) / reception.seconds : 0.0;
    state.SetItemsProcessed(reception.count);
    state.counters["raw/s"] = benchmark::Counter(rawRate);
    state.counters["vsRaw"] = benchmark::Counter(rawRate > 0.0 ? rate / rawRate : 0.0);
    state.counters["vsLine"] = benchmark::Counter(rate / kLineRate);
    state.counters["rawVsLine"] = benchmark::Counter(rawRate / kLineRate);
    auto per = [](double seconds, int64_t count) { return count > 0 ? seconds / static_cast<double>(count) : 0.0; };
    state.counters["CPU/sweep"] = benchmark::Counter(per(reception.cpu, reception.count));
    state.counters["consumerCPU/sweep"] = benchmark::Counter(per(reception.consumerCpu, reception.count));
    state.counters["rawCPU/dgram"] = benchmark::Counter(per(raw.cpu, raw.count));
    state.counters["busy"] = benchmark::Counter(reception.seconds > 0.0 ? reception.cpu / reception.seconds : 0.0);
    state.counters["rawBusy"] = benchmark::Counter(raw.seconds > 0.0 ? raw.cpu / raw.seconds : 0.0);
    state.counters["offered"] = benchmark::Counter(
        reception.count > 0 ? static_cast<double>(reception.sent) / static_cast<double>(reception.count) : 0.0);
    state.counters["rawOffered"] =
        benchmark::Counter(raw.count > 0 ? static_cast<double>(raw.sent) / static_cast<double>(raw.count) : 0.0);
}
// Turns of a quarter of a second each way, alternating, so that a change
// of the machine's load falls on both sides alike; the senders as the
// receiving side (0) and below it (10).
BENCHMARK(LoopbackReception)->ArgName("senderNice")->Arg(0)->Arg(10)->Iterations(10)->UseManualTime();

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

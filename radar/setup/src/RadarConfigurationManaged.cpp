// The managed copy of a configuration, built field by field for RadarSetupNET.

#include <RadarSetup/RadarConfiguration.h>

#include <Managed/GCHandle.h>
#include <RadarSetupNET/GPR_System_Configuration.h>

#include <cstdint>
#include <memory>

namespace RadarSetup {

namespace {

using namespace RadarSetupNET;

// The 16-bit timing fields travel as signed values (40000 ns becomes -25536).
int16_t asSigned16(uint16_t value) { return static_cast<int16_t>(value); }

std::shared_ptr<GPR_SYSTEM_ACU> managedACU(const ACU& acu)
{
    auto m = std::make_shared<GPR_SYSTEM_ACU>();
    m->Id = acu.id();
    m->IPAddress = acu.ip();  // UTF-8 on both sides here
    m->portNumber = acu.port();
    m->PRF = acu.prf();
    m->ADF = acu.adf();
    m->DDS_TxPhase = acu.ddsTxPhase();
    m->DDS_RxPhase = acu.ddsRxPhase();
    m->Sync_Delay_ns = asSigned16(acu.syncDelay());
    m->Sos_Time = asSigned16(acu.sosTime());
    m->short_UD_wait = asSigned16(acu.shortUDWait());
    m->slave = acu.isSlave();
    m->HWStacking = acu.hwStacking();
    m->interleaving = acu.isInterleaving();
    return m;
}

std::shared_ptr<GPR_SYSTEM_RTX> managedElement(const RTX& element, const char* type)
{
    auto m = std::make_shared<GPR_SYSTEM_RTX>();
    m->Type = type;
    m->Id = element.id();
    m->Freq_MHz = static_cast<int32_t>(element.frequency());
    m->Xa = element.xPos();
    m->Ya = element.yPos();
    m->Za = element.zPos();
    m->Alpha = element.orientation();
    return m;
}

std::shared_ptr<GPR_SYSTEM_Antenna> managedAntenna(const Antenna& antenna)
{
    auto m = std::make_shared<GPR_SYSTEM_Antenna>();
    m->Type = antenna.type();
    m->Id = static_cast<int32_t>(antenna.id());
    m->IdACU = static_cast<int32_t>(antenna.acuID());
    m->mux_type = static_cast<int32_t>(antenna.muxType());
    m->Orientation = antenna.orientation();
    m->Xs = antenna.xPosition();
    m->Ys = antenna.yPosition();
    m->Zs = antenna.zPosition();
    m->Width = antenna.width();
    m->Length = antenna.height();
    for (const RTX& tx : antenna.txs())
        m->MyTx.Add(managedElement(tx, "TX"));
    for (const RTX& rx : antenna.rxs())
        m->MyRx.Add(managedElement(rx, "RX"));
    m->SetGeometry();
    return m;
}

std::shared_ptr<GPR_SYSTEM_Channel> managedChannel(const Channel& channel, float encoderStep)
{
    auto m = std::make_shared<GPR_SYSTEM_Channel>();
    m->Id = channel.id();
    m->IdACU = channel.acuID();
    m->EncoderStack = channel.encoderStack();
    m->NSamples = channel.samples();
    m->Range_ns = channel.range();
    m->MasterInterleaving = channel.master_interleaving();
    m->SlaveInterleaving = channel.slave_interleaving();
    m->Enabled = channel.enabled();
    m->IdAntennaTX = static_cast<int32_t>(channel.txSeq().first);
    m->IdTX = static_cast<int32_t>(channel.txSeq().second);
    m->IdAntennaRX = static_cast<int32_t>(channel.rxSeq().first);
    m->IdRX = static_cast<int32_t>(channel.rxSeq().second);
    m->XCell = static_cast<float>(channel.encoderStack() * encoderStep);
    m->Xs = channel.xPos();
    m->Ys = channel.yPos();
    m->Zs = channel.zPos();
    return m;
}

}  // namespace

void* RadarConfiguration::toManaged() const
{
    auto m = std::make_shared<GPR_System_Configuration>();
    m->Name = _name;

    for (const auto& entry : _acus)
        m->ACUs.Add(managedACU(entry.second));

    // Each antenna has its geometry set before it joins the list.
    for (const auto& entry : _antennas)
        m->Antennas.Add(managedAntenna(entry.second));

    // Each channel is completed from the whole antenna list before it joins.
    for (const auto& entry : _channels) {
        auto channel = managedChannel(entry.second, _encoder.step());
        channel->CompleteData(m->Antennas);
        m->Channels.Add(channel);
    }

    // After the last channel, before the encoder and the GPS.
    m->DefineChannelsArray();

    auto encoder = std::make_shared<GPR_SYSTEM_Encoder>();
    encoder->Bidirectional = _encoder.isBidirectional();
    encoder->XStep = _encoder.step();
    encoder->WheelStep = _encoder.step() * 0.25f;
    encoder->Xs = _encoder.xPosition();
    encoder->Ys = _encoder.yPosition();
    encoder->Clockwise = _encoder.isClockwise();
    m->Encoder = encoder;

    auto gps = std::make_shared<GPR_SYSTEM_GPS>();
    gps->Type = static_cast<int32_t>(_gps.type());
    gps->Xs = _gps.xPosition();
    gps->Ys = _gps.yPosition();
    gps->Zs = _gps.zPosition();
    m->GPS = gps;
    m->GPSenabled = _gps.isEnabled();

    return reinterpret_cast<void*>(Managed::GCHandle::Alloc(m));
}

}  // namespace RadarSetup

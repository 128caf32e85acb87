#pragma once
// One point the operator picks on the radar data: T (along the swath) and L
// (across it) in metres, the depth in metres at the marker's own propagation
// velocity, the channel and swath it was taken on, and the UTM easting and
// northing of the position. A value type; the target pointer names the
// target that holds this copy (not owned, null for a collected marker).
//
// Record (little-endian, 56 bytes): L, T, x, y, depth (doubles), channel,
// swath (int32), velocity in m/s (double). The target is not stored.

#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/Serializable.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>

namespace CoreRT {

class Target;

class CORE_EXPORT Marker : public Serializable {
public:
    static constexpr std::size_t kRecordSize = 56;

    explicit Marker(const PropagationVelocity& velocity);
    Marker(const Marker&) = default;
    Marker& operator=(const Marker&) = default;
    ~Marker() override;

    void setCoords(double t, double l, double depth);
    void setUTMCoords(double x, double y);
    void setChannel(int channel) { _channel = channel; }
    void setSwath(int swath) { _swath = swath; }
    void setTarget(Target* target) { _target = target; }

    double x() const { return _x; }
    double y() const { return _y; }
    double tCoord() const { return _t; }
    double lCoord() const { return _l; }
    int channel() const { return _channel; }
    int swath() const { return _swath; }
    Target* target() const { return _target; }

    double depth() const { return _depth; }
    // The depth at velocity v: the same travel time, so depth x v / own.
    // An own velocity that is not positive and finite gives the stored depth.
    double depth(const PropagationVelocity& v) const;
    // Two-way travel time of the stored depth at the marker's velocity.
    double delay() const;
    PropagationVelocity propagationVelocity() const { return _velocity; }
    // Rescales the depth to v (see depth(v)), then keeps v.
    void update(const PropagationVelocity& v);

    void toBinary(std::ostream& out) const override;
    using Serializable::fromBinary;
    // Reads the record; the version is not used. The velocity is taken as
    // read (no clamping). False when the input ends or fails inside it.
    virtual bool fromBinary(std::istream& in, int version);

private:
    double _l = 0.0;
    double _t = 0.0;
    double _x = 0.0;
    double _y = 0.0;
    double _depth = 0.0;
    int32_t _channel = 0;
    int32_t _swath = 0;
    PropagationVelocity _velocity;
    Target* _target = nullptr;
};

}  // namespace CoreRT

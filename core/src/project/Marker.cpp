#include <CoreRT/Marker.h>

#include <cmath>

namespace CoreRT {

Marker::Marker(const PropagationVelocity& velocity) : _velocity(velocity) {}

Marker::~Marker() = default;

void Marker::setCoords(double t, double l, double depth)
{
    _t = t;
    _l = l;
    _depth = depth;
}

void Marker::setUTMCoords(double x, double y)
{
    _x = x;
    _y = y;
}

double Marker::depth(const PropagationVelocity& v) const
{
    // Records carry the velocity unclamped: 0, negative or NaN leaves the
    // travel time unknown, so the stored depth is all there is.
    const double own = _velocity.asM_S();
    if (!(own > 0.0) || !std::isfinite(own))
        return _depth;
    return _depth / own * v.asM_S();
}

double Marker::delay() const { return _velocity.asTime(_depth); }

void Marker::update(const PropagationVelocity& v)
{
    _depth = depth(v);
    _velocity = v;
}

void Marker::toBinary(std::ostream& out) const
{
    writeValue(out, _l);
    writeValue(out, _t);
    writeValue(out, _x);
    writeValue(out, _y);
    writeValue(out, _depth);
    writeValue(out, _channel);
    writeValue(out, _swath);
    writeValue(out, _velocity.asM_S());
}

bool Marker::fromBinary(std::istream& in, int)
{
    // Into a copy first: a record cut short leaves the marker as it was.
    double l = 0.0, t = 0.0, x = 0.0, y = 0.0, depth = 0.0, velocity = 0.0;
    int32_t channel = 0, swath = 0;
    const bool ok = deserializeValues(in, &l, 1) && deserializeValues(in, &t, 1) && deserializeValues(in, &x, 1) &&
                    deserializeValues(in, &y, 1) && deserializeValues(in, &depth, 1) &&
                    deserializeValues(in, &channel, 1) && deserializeValues(in, &swath, 1) &&
                    deserializeValues(in, &velocity, 1);
    if (!ok)
        return false;
    _l = l;
    _t = t;
    _x = x;
    _y = y;
    _depth = depth;
    _channel = channel;
    _swath = swath;
    _velocity = PropagationVelocity(velocity);
    return true;
}

}  // namespace CoreRT

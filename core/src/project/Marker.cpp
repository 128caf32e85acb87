#include <CoreRT/Marker.h>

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

double Marker::depth(const PropagationVelocity& v) const { return _depth / _velocity.asM_S() * v.asM_S(); }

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
    double velocity = 0.0;
    const bool ok = deserializeValues(in, &_l, 1) && deserializeValues(in, &_t, 1) &&
                    deserializeValues(in, &_x, 1) && deserializeValues(in, &_y, 1) &&
                    deserializeValues(in, &_depth, 1) && deserializeValues(in, &_channel, 1) &&
                    deserializeValues(in, &_swath, 1) && deserializeValues(in, &velocity, 1);
    if (ok)
        _velocity = PropagationVelocity(velocity);
    return ok;
}

}  // namespace CoreRT

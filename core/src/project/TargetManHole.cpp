#include <CoreRT/TargetManHole.h>

namespace CoreRT {

TargetManHole::TargetManHole() = default;

TargetManHole::~TargetManHole() = default;

void TargetManHole::toBinary(std::ostream& out) const
{
    const int32_t version = 1;
    writeValue(out, version);
    writeNameAndComment(out);
    writeColorAndMarkers(out);
}

bool TargetManHole::fromBinary(std::istream& in)
{
    int32_t version = 0;
    return deserializeValues(in, &version, 1) && readNameAndComment(in) && readColorAndMarkers(in);
}

void TargetManHole::exportTo(std::ostream& out) const { exportLines(out, "COVER", "0.800,0.250,0,1"); }

Target::TargetType TargetManHole::type() const { return ManHoleTarget; }

}  // namespace CoreRT

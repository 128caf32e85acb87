/*
 * Holds the state common to scans: colour map, contrast range, sizes and a pointer to the data.
 * New colours, contrast or non-empty data lead to updateData, while the plain setters only store.
 * The coordinate conversions refuse every point at this level.
 */
#include <CoreRT/Scan.h>

#include <CoreRT/RoundToInt.h>

#include <algorithm>
#include <cmath>

namespace CoreRT {

float Scan::contrastWidth(double minimum, double maximum)
{
    // An empty or reversed range still gives a positive width, so it can serve as a divisor.
    if (minimum >= maximum)
        return 1e-6f;
    return static_cast<float>(std::fabs(maximum - minimum));
}

double Scan::clampAmplitude(double a, double minimum, double maximum)
{
    a = std::min(a, maximum);
    // Applied last, so the minimum wins if the bounds are reversed.
    a = std::max(a, minimum);
    return a;
}

Scan::Scan() : _colorMap(ColorMap::build(ColorMap::GrayScale)) {}

Scan::Scan(int, int) : Scan() {}

Scan::~Scan() = default;

void Scan::setColorMap(const ColorMap& colorMap)
{
    _colorMap = colorMap;
    // Also reached before any data is set, so updateData must cope with a null _data.
    updateData();
}

void Scan::setDataType(DataManager::DataType type) { _dataType = type; }

void Scan::setContrastRange(double minimum, double maximum)
{
    _minContrast = minimum;
    _maxContrast = maximum;
    updateData();
}

void Scan::setContrast(float factor)
{
    // Scales about zero and accumulates: -10 to 10 becomes -5 to 5 after 0.5, and -2.5 to 2.5
    // after another.
    _minContrast *= factor;
    _maxContrast *= factor;
    updateData();
}

void Scan::setMarkerPosition(double position) { _markerPosition = position; }

void Scan::setSweepSize(double x, double z)
{
    _sweepXSize = x;
    _sweepZSize = z;
}

bool Scan::convertWorldToTLCoord(double, double, double&, double&, double&) { return false; }

bool Scan::convertTLCoordToWorld(double, double, double, double&, double&) { return false; }

void Scan::clear()
{
    _data = nullptr;
    _boundingBox = glm::box3();
}

bool Scan::isEmpty() const { return !_data || _data->isEmpty(); }

bool Scan::update(Field* data)
{
    // Stored even when null or empty, so isEmpty reports the new state.
    _data = data;
    if (!data || data->isEmpty())
        return false;
    updateData();
    return true;
}

double Scan::sweepZSize() const { return roundToInt(_sweepZSize * 100.0) / 100.0; }

int Scan::colourStep() const
{
    // The colour index is (a - minimum) / r x 255 with a = v x the
    // amplitude factor (single precision, hence the margin).
    const double units = contrastWidth(_minContrast, _maxContrast) / (255.0 * AmplitudeFactor) * (1.0 - 1e-6);
    // Rounded down, so 3.7 units give a step of 3, and never below 1.
    return static_cast<int>(std::clamp(std::floor(units), 1.0, 65535.0));
}

}  // namespace CoreRT

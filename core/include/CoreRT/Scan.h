#pragma once
// The base of the scan renderers (B-scan, plan view, T-scan): the palette,
// the data type, the current sample grid, the world box of what was drawn,
// the contrast range, and the virtual operations through which a scene
// feeds and draws a renderer.
//
// Samples and contrast: a 16-bit sample v is the amplitude
// a = v * 1.5259021893143654e-05 (single precision). A renderer clamps a
// into the contrast range [minimum, maximum] and takes its place in it,
// (a - minimum) / r with r = |maximum - minimum|, or 1e-6 when
// minimum >= maximum (so an empty or inverted range maps everything to 0).
//
// The grid is the engine's (not owned): the pointer handed to update() must
// stay valid, and unchanged except through the engine's update calls, while
// the renderer uses it. Renderers are not locked: the owning scene calls
// them under its own lock, from the GUI thread, with the OpenGL context
// current for draw().

#include <CoreRT/ColorMap.h>
#include <CoreRT/CoreExport.h>

#include <DataManager/DataType.h>
#include <DataManager/ScalarField.h>
#include <GlmBox/box3.h>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class CORE_EXPORT Scan {
public:
    typedef DataManager::ScalarField<double, short int> Field;

    static constexpr double AmplitudeFactor = 1.5259021893143654e-05;

    // The amplitude of a sample, single precision.
    static float amplitude(short int value) { return static_cast<float>(value) * static_cast<float>(AmplitudeFactor); }
    // r of the contrast range: |maximum - minimum|, or 1e-6 when minimum >= maximum.
    static float contrastWidth(double minimum, double maximum);
    // The amplitude clamped into [minimum, maximum] (against the maximum
    // first, then the minimum, so an inverted range yields the minimum).
    static double clampAmplitude(double a, double minimum, double maximum);

protected:
    // Re-renders from the current data.
    virtual void updateData() = 0;

public:
    virtual ~Scan();

    // Copies the palette, then re-renders.
    virtual void setColorMap(const ColorMap& colorMap);
    virtual void setDataType(DataManager::DataType type);
    // Stores both, then re-renders.
    virtual void setContrastRange(double minimum, double maximum);
    // Multiplies both bounds by the factor, then re-renders.
    virtual void setContrast(float factor);
    virtual void setMarkerPosition(double position);
    virtual void setSweepSize(double x, double z);
    // Conversions between world and the renderer's own coordinates; the
    // base has none (false, outputs untouched).
    virtual bool convertWorldToTLCoord(double wx, double wy, double& a, double& b, double& c);
    virtual bool convertTLCoordToWorld(double p, double q, double r, double& wx, double& wy);
    virtual void draw(OpenGL::Renderer* renderer) = 0;
    // Forgets the data and empties the box; palette and contrast stay.
    virtual void clear();
    // No data, or data without elements.
    virtual bool isEmpty() const;
    // Keeps the grid (a null one too); false for a null or empty grid,
    // otherwise re-renders and returns true.
    virtual bool update(Field* data);

    Scan();
    // The two numbers are not used.
    Scan(int, int);
    Scan(const Scan&) = default;
    Scan& operator=(const Scan&) = default;

    ColorMap colorMap() const { return _colorMap; }
    Field* data() const { return _data; }
    DataManager::DataType getDataType() const { return _dataType; }
    glm::box3 getBoundingBox() const { return _boundingBox; }
    double sweepXSize() const { return _sweepXSize; }
    // The stored z size rounded to the nearest hundredth (halves away from zero).
    double sweepZSize() const;
    double markerPosition() const { return _markerPosition; }
    float minContrast() const { return static_cast<float>(_minContrast); }
    float maxContrast() const { return static_cast<float>(_maxContrast); }
    // The sample units one step of the colours spans at the contrast range
    // (1 to 65535; a step is 1/255 of the range, the 8 bits of a display's
    // colour): values that differ by no more keep their colour or take a
    // neighbouring one.
    int colourStep() const;

protected:
    ColorMap _colorMap;
    DataManager::DataType _dataType = DataManager::ProcessedData;
    Field* _data = nullptr;
    glm::box3 _boundingBox;
    double _minContrast = -10.0;
    double _maxContrast = 10.0;
    double _markerPosition = 0.0;
    double _sweepXSize = 0.0;
    double _sweepZSize = 0.0;
};

}  // namespace CoreRT

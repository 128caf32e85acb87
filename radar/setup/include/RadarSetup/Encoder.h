#pragma once
// The odometer wheel: step is the distance per encoder count, in the
// configuration's length unit; x, y the position of the wheel on the cart.

#include <RadarSetup/RadarSetupExport.h>

namespace RadarSetup {

class RADARSETUP_EXPORT Encoder {
public:
    Encoder() = default;

    float step() const { return _step; }
    void setStep(float step) { _step = step; }

    void setRotation(bool clockwise) { _clockwise = clockwise; }
    // The rotation flag for a bidirectional encoder, true for any other.
    bool isClockwise() const { return _bidirectional ? _clockwise : true; }

    bool isBidirectional() const { return _bidirectional; }
    void setBidirectional(bool on) { _bidirectional = on; }

    float xPosition() const { return _x; }
    float yPosition() const { return _y; }
    void setPosition(float x, float y) { _x = x; _y = y; }

private:
    float _step = 0.f;
    bool _clockwise = false;
    bool _bidirectional = false;
    float _x = 0.f, _y = 0.f;
};

}  // namespace RadarSetup

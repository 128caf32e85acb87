#pragma once
// One swath of the survey as the engine recorded it (its swath identifier),
// with the display swaths made for it, one per antenna array, in the order
// they were added.
//
// Type: 1 transversal, 2 longitudinal (along a grid line of an assisted
// survey, `gridIndex` naming the line), 3 neither (positioning-driven; the
// project file writes "Transversal", "Longitudinal", "GPS"). Direction: 0
// push, 1 pull. The original type and grid index keep what the track was
// first recorded as (-1: no grid line). Shared (Track::New); copies share
// the swaths. What a track does with its swaths is the display's half of
// the class (scenes/TrackDisplay.cpp).

#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace CoreRT {

class Swath;

class CORE_EXPORT Track {
public:
    enum Type { Transversal = 1, Longitudinal = 2, GPS = 3 };
    enum Direction { Push = 0, Pull = 1 };

    // Identifier -1, type 3, push, both grid indices -1.
    Track();
    // The original type is `type`, the original grid index -1.
    Track(unsigned int id, Type type, Direction direction, int gridIndex);
    Track(const Track&) = default;
    Track& operator=(const Track&) = default;

    static std::shared_ptr<Track> New(unsigned int id, Type type, Direction direction, int gridIndex);

    int id() const { return _id; }
    Type type() const { return _type; }
    Direction direction() const { return _direction; }
    Type originalType() const { return _originalType; }
    int gridIndex() const { return _gridIndex; }
    int originalGridIndex() const { return _originalGridIndex; }
    void setType(Type type, int gridIndex);
    void setOriginalType(Type type, int gridIndex);

    void addSwath(const std::shared_ptr<Swath>& swath);
    std::vector<std::shared_ptr<Swath>> swaths() const { return _swaths; }
    // The first swath of that array; empty when none.
    std::shared_ptr<Swath> swath(unsigned int arrayId) const;
    // Replaces the first swath of that array; nothing when none.
    void updateSwath(unsigned int arrayId, const std::shared_ptr<Swath>& swath);
    bool isEmpty() const { return _swaths.empty(); }
    // At least one swath is selected.
    bool isSelected() const;
    void updateContrastRange(double minimum, double maximum);
    // Selection of every swath on or off.
    void enableSelection(bool enabled);
    // The data values the swaths stand for: each swath's stored values times
    // its subsampling factor, summed.
    int64_t storedValues() const;
    void setColor(const OpenGL::Color& color);

private:
    std::vector<std::shared_ptr<Swath>> _swaths;
    int _id = -1;
    Type _type = GPS;
    Direction _direction = Push;
    Type _originalType = GPS;
    int _gridIndex = -1;
    int _originalGridIndex = -1;
};

}  // namespace CoreRT

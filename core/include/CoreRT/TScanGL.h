#pragma once
// The T-scan renderer: the section across one antenna array at one position
// along the track, depth against the channels' lateral positions, as a grey
// picture laid on the samples' true positions.
//
// The grid is the engine's transversal: P rows (samples, depth) by Q
// columns (channels across the array); element (r, c) is row r of column
// c, its position (x along the track, y across it, z depth, metres). World
// coordinates of the section: x = -y, y = -z, so depth grows downwards and
// the lateral axis is mirrored.
//
// Picture: a 1024 x 1024 RGBA buffer and texture. Element (r, c) becomes
// the grey g = (a - minimum) / r * 255 (truncated; see Scan for a and r) at
// texel (c, 1023 - r), so the first row is the top of the texture. Rows and
// columns beyond 1024 are cut off: they are neither written nor drawn, and
// the world box covers only the part drawn. Each element's texture
// coordinate is the centre of its texel, so that with linear filtering
// every sample shows at its own position, unmixed with its neighbours.
//
// Drawing: one quad strip between each pair of neighbouring columns over
// all rows; a single column therefore draws nothing. The buffer is rebuilt
// by every update, contrast or palette change (the palette is not used: the
// picture is grey) and uploaded by the next draw, only then and only the
// part in use.
//
// The texture is made by the constructor when an OpenGL context is current,
// otherwise by the first draw. The renderer owns buffer and texture: not
// copyable. Not locked (see Scan).

#include <CoreRT/Scan.h>
#include <CoreRT/Texture2D.h>
#include <CoreRT/CoreExport.h>

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace CoreRT {

class CORE_EXPORT TScanGL : public Scan {
private:
    void updateData() override;

public:
    ~TScanGL() override;
    // a = the z of the box's lower corner, b = -wx (L), c = -wy (depth); true.
    bool convertWorldToTLCoord(double wx, double wy, double& a, double& b, double& c) override;
    // wx = -l, wy = -depth (t is not used); true.
    bool convertTLCoordToWorld(double t, double l, double depth, double& wx, double& wy) override;
    // Nothing without data, elements or texture coordinates.
    void draw(OpenGL::Renderer* renderer) override;
    // Uploads the buffer when it changed since the last upload (the texture
    // is made first when there is none yet). Needs the context current.
    virtual void refreshTexture();
    // The section's position along the track (metres).
    virtual void setCurrentPosition(float position) { _currentPosition = position; }

    TScanGL();
    TScanGL(const TScanGL&) = delete;
    TScanGL& operator=(const TScanGL&) = delete;

    static constexpr int TextureSize = 1024;

    // One (s, t) per element drawn, row by row: index r x usedColumns() + c.
    std::vector<glm::vec2>& texCoordinates() { return _texCoords; }
    const std::vector<glm::vec2>& texCoordinates() const { return _texCoords; }
    void setArray(unsigned array) { _array = array; }
    unsigned array() const { return _array; }
    float getCurrentPosition() const { return _currentPosition; }

    // The rows and columns of the grid that the last update took (at most
    // 1024 each).
    int usedRows() const { return _rows; }
    int usedColumns() const { return _columns; }
    // The pixel buffer: 1024 x 1024 RGBA texels, row 0 the lowest.
    const std::vector<unsigned char>& pixels() const { return _buffer; }
    int textureWidth() const { return _width; }
    int textureHeight() const { return _height; }
    // The texture (null while none could be made).
    const OpenGL::Texture2D* texture() const { return _texture.get(); }
    // The buffer holds pixels the texture has not received.
    bool isChanged() const { return _changed; }

private:
    void createTexture();

    std::vector<unsigned char> _buffer;
    int _width = TextureSize;
    int _height = TextureSize;
    bool _changed = false;
    std::unique_ptr<OpenGL::Texture2D> _texture;
    std::vector<glm::vec2> _texCoords;
    float _currentPosition = 0.0f;
    unsigned _array = 0;
    // The part of the grid drawn and its world positions (same order as the
    // texture coordinates), kept so that a draw shows what the texture
    // holds even when the engine's grid changed since.
    int _rows = 0;
    int _columns = 0;
    std::vector<glm::vec2> _vertices;
    std::vector<unsigned int> _strips;
    std::vector<unsigned char> _upload;
};

}  // namespace CoreRT

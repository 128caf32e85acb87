#pragma once
// The plan-view (C-scan) renderer of one antenna array's pass: the grid is a
// depth slice, P channels across the track x Q sweeps along it, each element
// with its world position (metres or map units). It becomes a triangle mesh
// over the element positions, grey per vertex ((a - minimum) / r), with an
// outline around the strip; a single channel becomes a thick line.
//
// Every subsampling-th sweep is kept (channels are never thinned). Element
// k = channel + sweep * P of the thinned grid is vertex k; each quad of
// neighbouring channels and sweeps gives the triangles (k, k + 1, k + P) and
// (k + P, k + 1, k + P + 1). The outline runs along the first channel,
// across the last sweep, back along the last channel and across the first
// sweep (the corner (P - 1, 0) twice in a row).
//
// The lists are made from the grid when asked for and handed out by
// reference: a swath (Swath::create) moves the z of vertices and border
// points in place; the next update drops them (and what was written). Copies
// copy everything (the grid pointer is shared, not the grid) but the OpenGL
// buffers.
//
// Drawing does not need the lists: it reads the grid. The mesh is cut into
// blocks of 256 sweeps, and only the blocks whose box meets the view are
// drawn; with levels of detail (on by default) a block whose sweeps lie
// closer than a pixel of the view is drawn over every 2^L-th sweep only, L
// the largest that still leaves at least one sweep a pixel. Neighbouring
// blocks drawn at one level (within aligned runs of 64 blocks) are one
// piece, made at that level and kept in OpenGL buffers of the current context;
// those the last draws did not use are kept up to a bounded size, the oldest
// going first, and are made again from the grid when the view comes back to
// them. An update that kept sweeps keeps the pieces before the new ones. So
// the memory and the cost follow the view's pixels and what is new, not the
// survey's length; the grid itself is the engine's. Lists handed out for
// writing are drawn whole, as they are, until the next update.

#include <CoreRT/Scan.h>
#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace CoreRT {

class CORE_EXPORT CScanGL : public Scan {
protected:
    void updateData() override;

public:
    ~CScanGL() override;
    // The mesh and outline, or the line of a single channel; nothing without
    // data, with fewer than two sweeps or without vertices.
    void draw(OpenGL::Renderer* renderer) override;
    // Forgets the data and empties every list.
    void clear() override;
    // Stored; not used by drawing.
    virtual void setPosition(float position) { _position = position; }

    CScanGL();
    CScanGL(const CScanGL&) = default;
    CScanGL& operator=(const CScanGL&) = default;

    void setArray(unsigned int array) { _array = array; }
    unsigned int array() const { return _array; }
    void setSubsamplingFactor(unsigned int factor) { _subsamplingFactor = factor; }
    // The next update's grid keeps its first `sweeps` sweeps as they were
    // at the last update (more sweeps may follow): their mesh stays and only
    // the rest is made, when channels, subsampling and contrast are the same
    // and nobody changed the lists. 0 or less makes everything anew.
    void setKeptSweeps(int sweeps) { _keptSweeps = sweeps; }
    int subsamplingFactor() const { return static_cast<int>(_subsamplingFactor); }
    void enableBorders(bool enable) { _bordersEnabled = enable; }
    bool bordersEnabled() const { return _bordersEnabled; }
    // Coarser meshes for blocks whose sweeps are closer than a pixel; off
    // draws every triangle.
    void enableLevelsOfDetail(bool enable) { _levelsOfDetail = enable; }
    bool levelsOfDetailEnabled() const { return _levelsOfDetail; }
    // The outline colour (also of a single channel's line); (0.5, 0.5, 0.5, 1).
    void setColor(const OpenGL::Color& color) { _color = color; }
    OpenGL::Color color() const { return _color; }
    // Width and height of the radar in metres; the width is the strip
    // width of a single-channel swath.
    void setRadarSize(double width, double height)
    {
        _radarWidth = width;
        _radarHeight = height;
    }
    double width() const { return _radarWidth; }
    double height() const { return _radarHeight; }
    float position() const { return _position; }

    // The grid's first size P (0 without data).
    int channelCount() const;

    // The lists, made from the grid when first asked for after an update
    // (so asking costs the whole mesh). Lists handed out for writing are
    // drawn whole, as they are, until the next update.
    std::vector<glm::dvec3>& vertices() { return touched(_vertices); }
    std::vector<unsigned int>& indices() { return touched(_indices); }
    std::vector<glm::vec3>& colors() { return touched(_colors); }
    std::vector<glm::dvec3>& borders() { return composedBorders(); }
    const std::vector<glm::dvec3>& vertices() const { return made(_vertices); }
    const std::vector<unsigned int>& indices() const { return made(_indices); }
    const std::vector<glm::vec3>& colors() const { return made(_colors); }
    const std::vector<glm::dvec3>& borders() const { return composedBorders(); }

    // The sweeps kept by the subsampling (columns of the mesh) at the last
    // update, and the grey of channel i of column n as drawn (i < P,
    // n < columnCount()), without making the lists.
    int columnCount() const { return static_cast<int>(_columns); }
    float cellGrey(int channel, int column) const;
    // Bytes of geometry held: the lists, the outline and the OpenGL buffers
    // (which a software renderer keeps in the process).
    size_t heldBytes() const;

    // A copy of the grid keeping every factor-th sweep (all of it for a
    // factor of 0 or 1; an empty grid without data).
    Field subSampledData() const;

protected:
    void updateBorders();
    void updateGeometry();
    void drawAsLine(OpenGL::Renderer* renderer, double width);

private:
    // The lists from the grid, unless they are made.
    void makeLists() const;
    void dropLists();
    template <class T>
    T& touched(T& list)
    {
        makeLists();
        _writtenLists = true;
        _listsSent = false;
        return list;
    }
    template <class T>
    const T& made(const T& list) const
    {
        makeLists();
        return list;
    }
    // Cell (channel, column n) of the mesh: from the written lists, or from
    // the grid (sweep n * factor).
    glm::dvec3 point(size_t column, size_t channel) const;
    float grey(short value) const;
    // The boxes of the blocks from the one that holds column `from` - 1.
    void updateBlockBoxes(size_t from);
    // Brings the OpenGL buffers up to what the grid's updates changed;
    // false without a context.
    bool prepareBuffers();
    void drawMesh(OpenGL::Renderer* renderer);
    void drawWrittenLists(OpenGL::Renderer* renderer, bool coloured);
    // The outline over the columns the last mesh draw kept (all of it
    // without levels of detail).
    const std::vector<glm::dvec3>& thinnedBorders();
    // The outline, laid out from the cells when new columns came since
    // (a whole outline every tick would follow the survey's length).
    std::vector<glm::dvec3>& composedBorders() const;
    // Point k of the outline, from the cells when it is not laid out.
    glm::dvec3 borderPoint(size_t k, size_t channels, size_t columns) const;

    // The OpenGL buffers of one context; a copy of the renderer starts
    // without them.
    struct Piece;
    struct MeshBuffers;
    class MeshBuffersHolder {
    public:
        MeshBuffersHolder();
        ~MeshBuffersHolder();
        MeshBuffersHolder(const MeshBuffersHolder&);
        MeshBuffersHolder& operator=(const MeshBuffersHolder&);
        std::unique_ptr<MeshBuffers> buffers;
    };

    mutable std::vector<glm::dvec3> _borders;
    mutable bool _bordersStale = false;  // columns came since _borders was laid out
    mutable std::vector<glm::vec3> _colors;
    mutable std::vector<glm::dvec3> _vertices;
    mutable std::vector<unsigned int> _indices;
    mutable bool _listsMade = false;
    bool _writtenLists = false;  // handed out for writing since the update
    bool _listsSent = false;     // the written lists are in the buffers
    unsigned int _subsamplingFactor = 1;
    bool _bordersEnabled = true;
    bool _levelsOfDetail = true;
    float _position = 0.0f;
    double _radarWidth = 0.0;
    double _radarHeight = 0.0;
    unsigned int _array = 0;
    OpenGL::Color _color{0.5f, 0.5f, 0.5f, 1.0f};
    // What the lists were made for, and the sweeps the next update keeps.
    int _keptSweeps = 0;
    int _builtChannels = 0;
    int _builtFactor = 1;
    double _builtMinimum = 0.0;
    double _builtMaximum = 0.0;
    // The columns of the last update, the box of each block of them (with
    // the column after it, which its quads reach), and what the pieces in
    // the OpenGL buffers no longer show: every piece, or those reaching
    // column _staleFrom or beyond.
    size_t _columns = 0;
    std::vector<glm::box3> _blockBoxes;
    std::vector<glm::dvec3> _trackPoints;  // the middle channel every 16th column
    bool _piecesStale = true;
    size_t _staleFrom = static_cast<size_t>(-1);
    MeshBuffersHolder _gpu;
    // The level each block of the last draw had (-1: out of view; empty:
    // every column drawn), and the outline it drew, kept for their room.
    std::vector<signed char> _drawnLevels;
    glm::dmat4 _drawnClip{1.0};
    std::vector<size_t> _keptColumns;
    std::vector<glm::dvec3> _thinnedBorders;
};

}  // namespace CoreRT

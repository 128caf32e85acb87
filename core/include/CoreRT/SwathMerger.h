#pragma once
// Shows the overlapping swaths of a grid survey as one picture: the swaths
// of each family (transversal T, longitudinal L) are joined into one mesh,
// each mesh is drawn into an off-screen texture of 512 x 512 texels (L into
// input A, T into input B) with the view's own matrices, and a shader
// combines the two: a texel neither covers stays transparent, one that one
// input covers takes its colour, one that both cover becomes
// 0.3 * the smaller + 0.7 * the larger per component, opaque. The result is
// stretched over the whole view (blended over what the view holds), then
// the outline of the current swath is drawn on top.
//
// init() needs the OpenGL context (once, before the first draw); draw()
// before init() draws nothing. GUI thread only, under the scene's lock.
// Copies share the textures, meshes and outline.

#include <CoreRT/Texture2D.h>
#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/FrameBuffer.h>
#include <Framework/OpenGL/Program.h>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class VMesh;
class VPolyLine;
class VStyle;

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class Swath;

class CORE_EXPORT SwathMerger {
public:
    static constexpr int TextureSize = 512;

    SwathMerger();
    SwathMerger(const SwathMerger&) = default;
    SwathMerger& operator=(const SwathMerger&) = default;
    ~SwathMerger();

    // Makes the three textures (inputs cleared to transparent), the shader
    // program and the frame buffer. Failures are not reported (the picture
    // then stays empty); true.
    bool init();
    // Joins the swaths into the T (L) mesh. Swaths that yield no points
    // leave that family's mesh as it was.
    void mergeTSwaths(const std::vector<std::shared_ptr<Swath>>& swaths);
    void mergeLSwaths(const std::vector<std::shared_ptr<Swath>>& swaths);
    void unmergeSwaths();
    bool isMerged() const { return _lMesh || _tMesh; }
    // The outline drawn over the picture: a polyline through the points.
    void setBorders(const std::vector<glm::dvec3>& points, const VStyle& style);
    void draw(OpenGL::Renderer* renderer);

    std::shared_ptr<VMesh> tMesh() const { return _tMesh; }
    std::shared_ptr<VMesh> lMesh() const { return _lMesh; }
    std::shared_ptr<VPolyLine> outline() const { return _outline; }
    // The combined picture of the last draw (null before init()).
    std::shared_ptr<OpenGL::Texture2D> output() const { return _output; }

private:
    static std::shared_ptr<VMesh> merge(const std::vector<std::shared_ptr<Swath>>& swaths,
                                        const std::shared_ptr<VMesh>& previous);
    void drawInto(const std::shared_ptr<OpenGL::Texture2D>& texture, const std::shared_ptr<VMesh>& mesh,
                  OpenGL::Renderer* renderer);

    OpenGL::FrameBuffer _frameBuffer;
    OpenGL::Program _program;
    std::shared_ptr<OpenGL::Texture2D> _inputB;
    std::shared_ptr<OpenGL::Texture2D> _inputA;
    std::shared_ptr<OpenGL::Texture2D> _output;
    std::shared_ptr<VMesh> _lMesh;
    std::shared_ptr<VMesh> _tMesh;
    std::shared_ptr<VPolyLine> _outline;
};

}  // namespace CoreRT

#pragma once
// The project's vector layers, by identifier. Identifiers come from a
// counter that starts at 0, grows by one for every layer added and is never
// reused or reset.
//
// Layers are shared: a reviewed survey hands its layers to the acquisition
// project that resumes it, and both stores then hold the same objects. A
// store holds its share of each layer; removeLayer and clear drop that
// share, and a layer lives as long as some store (or caller) holds it.
//
// Files are read through the vector import library (LayerPort) into the
// project's system. Console lines go to standard output. GUI thread only.

#include <CoreRT/VectorLayer.h>
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class CORE_EXPORT LayerStore {
public:
    typedef std::map<uint32_t, std::shared_ptr<VectorLayer>> LayerMap;

    LayerStore();
    ~LayerStore();
    LayerStore(const LayerStore&) = delete;
    LayerStore& operator=(const LayerStore&) = delete;

    // Starts the import library with its folders (the first three must be
    // existing folders; the fourth is not read). Writes "Layer Store
    // initialized correctly. " or "Layer Store initialization failed.
    // ErrorCode: <code>" and answers accordingly.
    bool init(const std::wstring& first, const std::wstring& second, const std::wstring& third,
              const std::wstring& fourth);

    // Reads the file into the project's system `projectEpsg` (a positive
    // `layerEpsg` is the file's own system, for files that declare none)
    // and stores it as a layer under the next identifier, which is
    // returned; on a read failure nothing is stored and minus the import
    // library's error code (a negative number) is returned. `located`, when
    // not empty, is where `file` lies: the layer keeps `file` as a project
    // file stores it (relative to the project folder) and reads `located`.
    int addLayer(const std::wstring& file, int projectEpsg, int layerEpsg,
                 const std::wstring& located = std::wstring());
    // Stores the layer under the next identifier and returns it; -1 for a
    // null layer (no identifier is used).
    int addLayer(const std::shared_ptr<VectorLayer>& layer);
    // Null when absent.
    std::shared_ptr<VectorLayer> layer(uint32_t id) const;
    LayerMap layers() const { return _layers; }
    // False when absent.
    bool removeLayer(uint32_t id);
    // Every layer leaves; the counter goes on.
    void clear() { _layers.clear(); }

    // Each layer in identifier order.
    void draw(OpenGL::Renderer* renderer) const;
    // The union of every layer's box, enabled or not.
    glm::box3 boundingBox() const;

private:
    int32_t _nextId = 0;
    LayerMap _layers;
};

}  // namespace CoreRT

#pragma once
// Reads a project description file (".svy", written by ScandorProjectWriter)
// into a new review project that the caller owns: the radar configuration
// from the project's "Data" folder, the positioning system, serial settings,
// projection, bounds, map layers, the assisted grid, the tracks and the
// targets (into the process-wide target registry).
//
// read() returns null on any failure and lastError() says why; it never
// returns a partly read project. A file that is not well-formed XML (a
// truncated one too) is such a failure, with the parser's message.
//
// Paths the file names are taken from the project folder, the folder of the
// ".svy" file. The configuration copy and the line zero and target files
// must lie inside it: one that leads out of it is refused. Map layers are
// only read, so a layer file may lie anywhere (an absolute path, or one
// relative to the project folder); a layer that cannot be opened is left
// out and told in warnings(), and the read goes on. A web map is named by
// its tile-source file name alone.
//
// GUI thread (it uses the application object and the target registry).

#include <CoreRT/ProjectReader.h>

#include <QDomDocument>
#include <QString>

#include <string>
#include <vector>

namespace CoreRT {
class Project;
class ProjectReview;
}  // namespace CoreRT

namespace Scandor {

class ScandorProjectReader : public CoreRT::ProjectReader {
public:
    ScandorProjectReader() = default;
    ~ScandorProjectReader() override;

    CoreRT::Project* read(const std::wstring& path) override;
    // Reads only the Targets node of the file into the project.
    bool readTargetsFile(CoreRT::Project* project, const std::wstring& path);
    // What the last read left out (map layers that could not be opened),
    // one text each, as lastError() words them.
    const std::vector<std::wstring>& warnings() const { return _warnings; }

private:
    bool load(const std::wstring& path);
    bool readProjectNode(CoreRT::ProjectReview& project);
    bool readSurveyNode(CoreRT::ProjectReview& project);
    bool readPositioningSystemNode(CoreRT::Project& project);
    bool readPPSNode(CoreRT::Project& project);
    bool readSettingsNode(CoreRT::Project& project);
    bool readSpatialReferenceSystemNode(CoreRT::Project& project);
    bool readProjectionNode(CoreRT::Project& project);
    bool readBoundsNode(CoreRT::Project& project);
    bool readLayersNode(CoreRT::Project& project);
    bool readGridNode(CoreRT::Project& project);
    bool readSwathsNode(CoreRT::Project& project);
    bool readTargetsNode(CoreRT::Project& project);

    // The stored path as a file inside the project folder; empty (and the
    // last error set) when it leads out of it.
    QString insideProject(const QString& stored);
    // A stored path as a file: absolute as it stands, relative from the
    // project folder.
    QString fromProjectFolder(const QString& stored) const;
    QDomElement first(const char* name) const;

    QString _folder;
    QDomDocument _document;
    std::vector<std::wstring> _warnings;
};

}  // namespace Scandor

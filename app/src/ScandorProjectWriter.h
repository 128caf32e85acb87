#pragma once
// Writes a survey's project description file (".svy": XML, "SVY" 2) from
// the project's state: name, configuration, times, positioning system and
// serial settings, projection, bounds, map layers, the assisted grid, the
// swaths and the targets. The writer only reads the project.
//
// Saving never loses the file it replaces: the text goes to a temporary
// file in the same folder, every write is checked, and only a complete file
// is renamed over the old one. On failure write() returns false, lastError()
// says why and the old file is as it was.
//
// Layout: one element per line, indented one space per level, LF line ends,
// two line feeds after the root; attributes in the order the format lists
// them, so writing a project twice gives identical bytes.
//
// GUI thread (it reads the process-wide target registry).

#include <CoreRT/ProjectWriter.h>

#include <QByteArray>

class QXmlStreamWriter;

namespace CoreRT {
class Project;
}

namespace Scandor {

class ScandorProjectWriter : public CoreRT::ProjectWriter {
public:
    ScandorProjectWriter() = default;
    ~ScandorProjectWriter() override;

    bool write(CoreRT::Project* project, const std::wstring& path) override;

    // The document write() would store, without storing it.
    QByteArray document(const CoreRT::Project* project) const;

private:
    void writeSurveyNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writePositioningSystemNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeSettingsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeSpatialReferenceSystemNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeBoundsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeLayersNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeGridNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeSwathsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
    void writeTargetsNode(QXmlStreamWriter& xml, const CoreRT::Project& project) const;
};

}  // namespace Scandor

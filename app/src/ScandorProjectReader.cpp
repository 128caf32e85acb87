/*
 * Builds a CoreRT::ProjectReview from a survey's XML description. load parses the file and sets
 * _folder, the base for relative paths; the node readers then look up their element in the parsed
 * document and fill the project. A node that fails makes read return null, with the last reason in
 * _lastError, whereas a map layer that does not open only adds a warning. Targets go to the static
 * TargetManager instead of the project, so a caller resets that before reading.
 */
#include "ScandorProjectReader.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/Projection.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/SpatialReferenceSystem.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>
#include <CoreRT/VectorLayer.h>

#include <AppSteward/PositioningSystem.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace Scandor {

namespace {

// A projected system other than a UTM zone, kept as the code and name the
// file gave.
class StoredProjection : public CoreRT::Projection {
public:
    StoredProjection(uint32_t code, const std::string& name) : Projection(code, name) {}
    // Copies the whole object through the copy constructor, so code and name survive; the caller
    // owns the copy.
    Projection* clone() const override { return new StoredProjection(*this); }
};

// EPSG numbers the 60 northern WGS 84 zones 32601 to 32660 and the southern ones 32701 to 32760.
// So 32633, zone 33 north, is true, while 32661 falls in the gap and is false.
bool isUtmCode(long long code) { return (code >= 32601 && code <= 32660) || (code >= 32701 && code <= 32760); }

// Empty, malformed ("12abc") and overflowing text all give 0, so a caller cannot tell them from a
// stored 0. Base 10 is fixed: "010" is 10, not octal 8.
long long readerInteger(const QString& text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

double readerReal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// Full width: a baud rate of 115200 stays 115200.
int readerCount(const QString& text)
{
    // Compared at full width before the cast: 3000000000 fits long long but not a 32-bit int, and
    // becomes 0 instead of wrapping to a negative number. Negative counts become 0 too.
    const long long value = readerInteger(text);
    return value < 0 || value > std::numeric_limits<int>::max() ? 0 : static_cast<int>(value);
}

// The match is exact, including case. A missing attribute arrives as empty text and so ends up as
// GPS.
CoreRT::Track::Type readerTrackType(const QString& text)
{
    if (text == QLatin1String("Transversal"))
        return CoreRT::Track::Transversal;
    if (text == QLatin1String("Longitudinal"))
        return CoreRT::Track::Longitudinal;
    return CoreRT::Track::GPS;
}

int readerPositioningType(const QString& text)
{
    if (text == QLatin1String("GPS"))
        return AppSteward::PositioningSystem::GPS;
    if (text == QLatin1String("PPS"))
        return AppSteward::PositioningSystem::PPS;
    if (text == QLatin1String("TS"))
        return AppSteward::PositioningSystem::TS;
    // "Internal", and any name this program does not know.
    return AppSteward::PositioningSystem::Internal;
}

std::string decodeBase64(const QString& text)
{
    // Characters outside the alphabet are skipped.
    QByteArray clean;
    // toLatin1 gives 0 for a character beyond Latin-1, which fails the test like line breaks and
    // blanks do.
    for (const QChar c : text) {
        const char a = c.toLatin1();
        if ((a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z') || (a >= '0' && a <= '9') || a == '+' || a == '/' ||
            a == '=')
            clean.append(a);
    }
    const QByteArray bytes = QByteArray::fromBase64(clean);
    // The length is passed because decoded data may contain zero bytes. "AA==" is a single zero
    // byte: this gives a string of size 1, where the constructor from a plain pointer would give
    // an empty one.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Pairs of file name and displayed name, used by readLayersNode for tile sources. The match is
// exact, and a file not listed here gets an empty name.
const char* const webMapNames[][2] = {
    {"google_p.xml", "Google Satellite"}, {"google_s.xml", "Google Street"},
    {"google_t.xml", "Google Terrain"},   {"google_y.xml", "Google Hybrid"},
    {"openstreetmap.xml", "Open Street Map"}, {"virtualearth.xml", "Virtual Earth"},
};

}  // namespace

ScandorProjectReader::~ScandorProjectReader() = default;

// Searches the whole document in document order, at any depth, and not just below the node being
// read. Without a match the result is a null element, which callers test with isNull.
QDomElement ScandorProjectReader::first(const char* name) const
{
    return _document.elementsByTagName(QLatin1String(name)).item(0).toElement();
}

QString ScandorProjectReader::fromProjectFolder(const QString& stored) const
{
    // Backslashes are path separators on Windows alone, so they are turned into slashes that work
    // everywhere. The copy is needed because replace changes the string in place.
    const QString given = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(given))
        return QDir::cleanPath(given);
    // With the survey in /surveys/a, "Data\grid.bin" becomes /surveys/a/Data/grid.bin. cleanPath
    // also folds "..": "../b/x" becomes /surveys/b/x, which insideProject can then recognise as
    // outside.
    return QDir::cleanPath(QDir(_folder).absolutePath() + QLatin1Char('/') + given);
}

// An empty result means refusal, with the reason in _lastError. Used for the configuration, grid
// and target files.
QString ScandorProjectReader::insideProject(const QString& stored)
{
    const QString root = QDir::cleanPath(QDir(_folder).absolutePath());
    const QString resolved = fromProjectFolder(stored);
    // Compares cleaned paths, so ".." is already folded. The added slash matters: without it
    // /surveys/a2/x would pass as lying in /surveys/a. The folder itself does not pass, but an
    // absolute path below it does.
    if (!resolved.startsWith(root + QLatin1Char('/'))) {
        _lastError = L"Path outside the project folder refused: " + stored.toStdWString();
        return QString();
    }
    return resolved;
}

// Replaces _document and _folder together; everything read afterwards refers to this file.
bool ScandorProjectReader::load(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        _lastError = L"Error opening file " + path;
        return false;
    }
    // Read in one go and closed before parsing, so the survey file is not held open while the
    // project is built.
    const QByteArray bytes = file.readAll();
    file.close();

    // Accepts either separator. A bare "site.svy" has none, and the folder becomes ".", the
    // current directory.
    const std::size_t slash = path.find_last_of(L"\\/");
    _folder = slash == std::wstring::npos ? QStringLiteral(".") : QString::fromStdWString(path.substr(0, slash));

    QString message;
    int line = 0, column = 0;
    // Starts from an empty document, so nothing of a file read earlier can be found by first().
    _document = QDomDocument();
    // Line and column come from the parser and go into the text, so that a damaged file can be
    // located by hand.
    if (!_document.setContent(bytes, &message, &line, &column)) {
        _lastError = L"Error reading file " + path + L": " + message.toStdWString() + L" (line " +
                     std::to_wstring(line) + L", column " + std::to_wstring(column) + L")";
        return false;
    }
    return true;
}

// The caller owns the result and should go by the pointer, not by lastError(): a layer left out
// sets that text although the project is returned.
CoreRT::Project* ScandorProjectReader::read(const std::wstring& path)
{
    _lastError.clear();
    _warnings.clear();
    if (!load(path))
        return nullptr;
    // Held by a unique_ptr, so a node that fails takes the partly filled project with it.
    std::unique_ptr<CoreRT::ProjectReview> project(new CoreRT::ProjectReview());
    if (!readProjectNode(*project))
        return nullptr;
    return project.release();
}

// Reads only the Targets element of the file, into a project that already exists. Relative target
// paths are then resolved beside this file, because load moves _folder. A null project returns
// false before anything is opened, and the warnings of an earlier read stay.
bool ScandorProjectReader::readTargetsFile(CoreRT::Project* project, const std::wstring& path)
{
    _lastError.clear();
    return project && load(path) && readTargetsNode(*project);
}

bool ScandorProjectReader::readProjectNode(CoreRT::ProjectReview& project)
{
    const QDomElement root = first("Project");
    if (root.isNull()) {
        _lastError = L"Invalid Project Node";
        return false;
    }
    // A missing or garbled version reads as 0 and is refused like any other number than 2.
    if (readerInteger(root.attribute(QStringLiteral("SVY"))) != 2) {
        _lastError = L"Project Version not supported";
        return false;
    }
    return readSurveyNode(project);
}

bool ScandorProjectReader::readSurveyNode(CoreRT::ProjectReview& project)
{
    const QDomElement survey = first("Survey");
    if (survey.isNull()) {
        _lastError = L"Invalid Survey Node";
        return false;
    }
    if (!survey.hasAttribute(QStringLiteral("Name")))
        return false;

    // The attribute is a bare name: "Arcada" leads to Data/Arcada.xml below the survey's folder.
    // Since it goes through insideProject, a name that climbs out with ".." is refused.
    const QString configurationPath = insideProject(QStringLiteral("Data/") +
                                                    survey.attribute(QStringLiteral("Configuration")) +
                                                    QStringLiteral(".xml"));
    if (configurationPath.isEmpty())
        return false;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    // Loaded before the project is given anything, as a survey without its radar configuration is
    // not opened at all.
    if (!application || !application->loadRadarConfiguration(configurationPath.toStdWString(), configuration) ||
        !configuration) {
        _lastError = L"Unable to load radar configuration";
        return false;
    }
    project.setRadarConfiguration(configuration);
    project.setName(survey.attribute(QStringLiteral("Name")).toStdWString());
    project.setFolder(_folder.toStdWString());
    project.setStartAcquisitionDate(readerInteger(survey.attribute(QStringLiteral("StartTime"), QStringLiteral("0"))));
    project.setEndAcquisitionDate(readerInteger(survey.attribute(QStringLiteral("EndTime"), QStringLiteral("0"))));

    // A file without a Settings node gets the default line settings, as a
    // node that does not read does (the new project's own are all 0, which
    // a reopened copy would not keep).
    if (survey.firstChildElement(QStringLiteral("Settings")).isNull())
        project.setProjectSettings(CoreRT::ProjectSettings::defaultSettings());
    bool ok = true;
    // The children of Survey decide which readers run, in file order; unknown names are skipped.
    // The order counts for layers, which take the project's EPSG code as it stands then, so
    // SpatialReferenceSystem has to come before Layers to have an effect.
    for (QDomNode node = survey.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QString name = node.nodeName();
        // The call stands before "&& ok" on purpose: the other way round, one failure would skip
        // every later node. As it is, all nodes are read and _lastError holds the last text set.
        if (name == QLatin1String("PositioningSystem"))
            ok = readPositioningSystemNode(project) && ok;
        else if (name == QLatin1String("SpatialReferenceSystem"))
            ok = readSpatialReferenceSystemNode(project) && ok;
        else if (name == QLatin1String("Settings"))
            ok = readSettingsNode(project) && ok;
        else if (name == QLatin1String("Bounds"))
            ok = readBoundsNode(project) && ok;
        else if (name == QLatin1String("Layers"))
            ok = readLayersNode(project) && ok;
        else if (name == QLatin1String("Grid"))
            ok = readGridNode(project) && ok;
        else if (name == QLatin1String("Swaths"))
            ok = readSwathsNode(project) && ok;
        else if (name == QLatin1String("Targets"))
            ok = readTargetsNode(project) && ok;
    }
    if (!ok)
        return false;
    // Must follow the loop, because a Settings node installs a new settings object and would drop
    // a name set earlier. This is the full path, not the bare file name a new project starts with.
    if (project.settings())
        project.settings()->setConfigurationFilename(configurationPath.toStdString());
    return true;
}

bool ScandorProjectReader::readPositioningSystemNode(CoreRT::Project& project)
{
    const QDomElement element = first("PositioningSystem");
    if (element.isNull()) {
        _lastError = L"Invalid PositioningSystem Node";
        return false;
    }
    if (!element.hasAttribute(QStringLiteral("Type")))
        return false;
    const QString type = element.attribute(QStringLiteral("Type"));
    // Set before the PPS node is read, since readPPSNode fetches the system back from the project.
    project.setPositioningSystem(AppSteward::PositioningSystem::createByType(readerPositioningType(type)));
    // The result is not used: PPS details that are missing do not keep the survey from opening.
    if (type == QLatin1String("PPS"))
        readPPSNode(project);
    return true;
}

bool ScandorProjectReader::readPPSNode(CoreRT::Project& project)
{
    AppSteward::PositioningSystem* system = project.getPositioningSystem();
    const QDomElement element = first("PPS");
    // Leaves a text in _lastError but still returns true; the system then keeps the parameters it
    // was created with.
    if (element.isNull()) {
        _lastError = L"Invalid PPS Node";
        return true;
    }
    // The last three values pass through readerCount, so a negative one becomes 0; type and signal
    // level keep their sign.
    if (system)
        system->setPPSParameters(static_cast<int>(readerInteger(element.attribute(QStringLiteral("Type")))),
                                 static_cast<int>(readerInteger(element.attribute(QStringLiteral("SignalLevel")))),
                                 readerCount(element.attribute(QStringLiteral("PortBaudRate"))),
                                 readerCount(element.attribute(QStringLiteral("PortParity"))),
                                 readerCount(element.attribute(QStringLiteral("PortStopBits"))), false);
    return true;
}

bool ScandorProjectReader::readSettingsNode(CoreRT::Project& project)
{
    const QDomElement settings = first("Settings");
    // A missing node is no failure here: the project gets default settings and reading goes on.
    if (settings.isNull()) {
        _lastError = L"Invalid Settings Node";
        project.setProjectSettings(CoreRT::ProjectSettings::defaultSettings());
        return true;
    }
    // Searched below the Settings element, not in the whole document as first() does.
    const QDomElement filter = settings.elementsByTagName(QStringLiteral("StringFilter")).item(0).toElement();
    if (filter.isNull()) {
        _lastError = L"Invalid StringFilter Node";
        return false;
    }
    const QDomElement serial = settings.elementsByTagName(QStringLiteral("Serial")).item(0).toElement();
    if (serial.isNull()) {
        _lastError = L"Invalid Serial Node";
        return false;
    }
    if (!serial.hasAttribute(QStringLiteral("Port")))
        return false;
    // These values stand when the element is missing. Log is on only for the exact text "true";
    // "True" or "1" leave it off.
    int baudRate = 0;
    bool log = false;
    for (QDomElement child = serial.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("BaudRate"))
            baudRate = readerCount(child.text());
        else if (child.tagName() == QLatin1String("Log"))
            log = child.text() == QLatin1String("true");
    }
    // Created after all checks, so a node that fails leaves the project's settings as they were.
    // Only the serial values and the string filter come from the file; everything else keeps its
    // default.
    std::unique_ptr<CoreRT::ProjectSettings> values(CoreRT::ProjectSettings::defaultSettings());
    values->setSerialPortSettings(serial.attribute(QStringLiteral("Port")).toStdString(), baudRate, log);
    values->setSerialStringFilter(filter.text().toStdString());
    project.setProjectSettings(values.release());
    return true;
}

bool ScandorProjectReader::readSpatialReferenceSystemNode(CoreRT::Project& project)
{
    const QDomElement element = first("SpatialReferenceSystem");
    if (element.isNull()) {
        _lastError = L"Invalid SpatialReferenceSystem Node";
        return false;
    }
    // An empty element stands for a survey without a projection. The result of readProjectionNode
    // is dropped, so an unusable code leaves the reference system unchanged and the survey still
    // opens.
    if (element.hasChildNodes())
        readProjectionNode(project);
    return true;
}

bool ScandorProjectReader::readProjectionNode(CoreRT::Project& project)
{
    const QDomElement projection = first("Projection");
    long long code = 0;
    // If several EPSGCode elements are present, the last one counts.
    for (QDomElement child = projection.firstChildElement(QStringLiteral("EPSGCode")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("EPSGCode")))
        code = readerInteger(child.text());
    // Missing and garbled codes arrive as 0 and stop here. The upper limit is tested before the
    // cast to 32 bits, which would otherwise turn a huge number into some other code.
    if (code <= 0 || code > std::numeric_limits<uint32_t>::max())
        return false;
    // A system other than a UTM zone stays the system it was.
    if (isUtmCode(code))
        project.getSRS().setProjection(new CoreRT::UtmProjection(static_cast<uint32_t>(code)));
    else
        project.getSRS().setProjection(
            new StoredProjection(static_cast<uint32_t>(code), projection.attribute(QStringLiteral("Name")).toStdString()));
    return true;
}

bool ScandorProjectReader::readBoundsNode(CoreRT::Project& project)
{
    const QDomElement bounds = first("Bounds");
    if (bounds.isNull()) {
        _lastError = L"Invalid Bounds Node";
        return false;
    }
    // A side the file does not give stays 0, and unknown elements are passed over.
    double north = 0, south = 0, east = 0, west = 0;
    for (QDomElement child = bounds.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("North"))
            north = readerReal(child.text());
        else if (name == QLatin1String("South"))
            south = readerReal(child.text());
        else if (name == QLatin1String("East"))
            east = readerReal(child.text());
        else if (name == QLatin1String("West"))
            west = readerReal(child.text());
    }
    // Mind the argument order: north, east, south, west, not the order of the variables above. All
    // four are doubles, so the compiler would not notice a swap.
    project.setBounds(north, east, south, west);
    return true;
}

// Returns true whenever the Layers element exists: a map that cannot be opened does not stop the
// survey.
bool ScandorProjectReader::readLayersNode(CoreRT::Project& project)
{
    const QDomElement layers = first("Layers");
    if (layers.isNull()) {
        _lastError = L"Invalid Cartography Node";
        return false;
    }
    // A layer that cannot be opened is told and left out; the project opens
    // without it and keeps naming it (Project::keepUnopenedLayer).
    const auto leaveOut = [&](const std::wstring& why, const CoreRT::Project::UnopenedLayer& layer) {
        // The text goes to two places: _warnings keeps all of them for the user, while _lastError
        // holds just the latest.
        _lastError = why;
        _warnings.push_back(why);
        project.keepUnopenedLayer(layer);
    };
    const QDomNodeList list = layers.elementsByTagName(QStringLiteral("Layer"));
    for (int n = 0; n < list.count(); ++n) {
        const QDomElement layer = list.item(n).toElement();
        const QString stored = layer.text();
        // The EPSG attribute is what marks a vector layer; layers without it are raster maps or
        // tile sources. In the record for leaveOut, the second value says vector, the third is its
        // code and the last says tile source.
        if (layer.hasAttribute(QStringLiteral("EPSG"))) {
            const int epsg = static_cast<int>(readerInteger(layer.attribute(QStringLiteral("EPSG"))));
            const CoreRT::SpatialReferenceSystem& srs = project.getSRS();
            // 0 stands for a project without a projection.
            const int projectCode = srs.hasProjection() ? static_cast<int>(srs.projection()->EPSGCode()) : 0;
            // Kept as the file stores it, so that the next save writes it so.
            if (!project.layerStore() ||
                project.layerStore()->addLayer(stored.toStdWString(), projectCode, epsg,
                                               fromProjectFolder(stored).toStdWString()) < 0)
                leaveOut(L"Unable to load vector layer '" + stored.toStdWString() + L"'",
                         {stored.toStdWString(), true, epsg, false});
            continue;
        }
        const bool wms = layer.attribute(QStringLiteral("WMS")) == QLatin1String("true");
        QString file, name, path;
        if (wms) {
            // A tile-source description of the program, by file name alone.
            if (stored.contains(QLatin1Char('/')) || stored.contains(QLatin1Char('\\')) || stored.contains(QStringLiteral(".."))) {
                // The refused name stays in the project as an unopened layer, and the loop carries
                // on with the next one.
                leaveOut(L"Path outside the project folder refused: " + stored.toStdWString(),
                         {stored.toStdWString(), false, 0, true});
                continue;
            }
            file = stored;
            // For "google_t.xml" the name becomes "Google Terrain". The path stays empty for tile
            // sources.
            for (const auto& entry : webMapNames)
                if (stored == QLatin1String(entry[0]))
                    name = QLatin1String(entry[1]);
        } else {
            file = stored;
            path = fromProjectFolder(stored);
            // Takes the part before the first dot, not the last: "site.v2.tif" is shown as "site".
            name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
        }
        // A project without a cartography manager takes the same way out as a map that fails to
        // open.
        if (!project.cartographyManager() ||
            !project.cartographyManager()->openLayer(file.toStdString(), name.toStdString(), wms, nullptr,
                                                     path.toStdString()))
            leaveOut(L"Unable to load raster layer '" + stored.toStdWString() + L"'",
                     {stored.toStdWString(), false, 0, wms});
    }
    return true;
}

bool ScandorProjectReader::readGridNode(CoreRT::Project& project)
{
    const QDomElement grid = first("Grid");
    if (grid.isNull()) {
        _lastError = L"Invalid Assisted Node";
        return false;
    }
    // Given by its file alone, a grid has no child nodes: read it too.
    const bool fromFile = grid.hasAttribute(QStringLiteral("File"));
    // An empty Grid element without a file means that the survey is not assisted; returning here
    // keeps the trajectory from being enabled.
    if (!grid.hasChildNodes() && !fromFile)
        return true;
    CoreRT::AssistedTrajectory* trajectory = project.enableAssistedTrajectoryManager();
    if (!trajectory)
        return false;
    if (!fromFile) {
        // The inline form is base64 text, whereas the file below holds the same kind of data as
        // raw bytes. Both end in the same fromBinary call.
        std::istringstream binary(decodeBase64(grid.text()));
        trajectory->setObjectManager(nullptr);
        return trajectory->fromBinary(binary, 0);
    }
    const QString stored = grid.attribute(QStringLiteral("File"));
    const QString path = insideProject(stored);
    // insideProject has already set the reason.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        _lastError = L"Error opening line zero file " + stored.toStdWString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Built with an explicit length, because the binary data may contain zero bytes.
    std::istringstream binary(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    trajectory->setObjectManager(nullptr);
    return trajectory->fromBinary(binary, 0);
}

bool ScandorProjectReader::readSwathsNode(CoreRT::Project& project)
{
    const QDomElement swaths = first("Swaths");
    if (swaths.isNull()) {
        _lastError = L"Invalid Swaths Node";
        return false;
    }
    const QDomNodeList list = swaths.elementsByTagName(QStringLiteral("SwathID"));
    for (int n = 0; n < list.count(); ++n) {
        const QDomElement swath = list.item(n).toElement();
        const long long id = readerInteger(swath.text());
        // Only the exact text "pull" gives Pull; a missing attribute means Push.
        const CoreRT::Track::Direction direction = swath.attribute(QStringLiteral("Direction")) == QLatin1String("pull")
                                                       ? CoreRT::Track::Pull
                                                       : CoreRT::Track::Push;
        // -1 stands for a missing attribute. Text that is present but not a number gives 0
        // instead, because readerInteger reports failures that way.
        const int gridIndex = static_cast<int>(readerInteger(swath.attribute(QStringLiteral("GridIndex"), QStringLiteral("-1"))));
        const CoreRT::Track::Type type = readerTrackType(swath.attribute(QStringLiteral("Type")));
        const int originalIndex =
            static_cast<int>(readerInteger(swath.attribute(QStringLiteral("GridIndexOriginal"), QStringLiteral("-1"))));
        const CoreRT::Track::Type originalType = readerTrackType(swath.attribute(QStringLiteral("TypeOriginal")));
        // Tested before the cast to unsigned, which would turn -1 into a huge ID. Only this swath
        // is skipped; the others are still added.
        if (id < 0 || id > std::numeric_limits<unsigned>::max())
            continue;
        const std::shared_ptr<CoreRT::Track> track =
            CoreRT::Track::New(static_cast<unsigned>(id), type, direction, gridIndex);
        // An original type counts only together with an index of 0 or more. A longitudinal swath
        // at GridIndex 4 without GridIndexOriginal is its own original: longitudinal, 4.
        if (originalIndex >= 0)
            track->setOriginalType(originalType, originalIndex);
        else
            track->setOriginalType(type, gridIndex);
        if (project.trackManager())
            project.trackManager()->addTrack(track);
    }
    // A survey without swaths is valid and needs no bounds.
    if (list.isEmpty())
        return true;
    // With at least one swath, a Bounds element has to stand somewhere inside Swaths. Only its
    // presence is checked here; the values are not read.
    if (swaths.elementsByTagName(QStringLiteral("Bounds")).isEmpty()) {
        _lastError = L"Invalid Bounds Node";
        return false;
    }
    return true;
}

bool ScandorProjectReader::readTargetsNode(CoreRT::Project& project)
{
    const QDomElement targets = first("Targets");
    if (targets.isNull()) {
        _lastError = L"Invalid Targets Node";
        return false;
    }
    // A failed Data element is remembered, but the children after it are still read, so as many
    // targets as possible are loaded before the result is returned.
    bool ok = true;
    for (QDomElement child = targets.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Data")) {
            if (child.hasAttribute(QStringLiteral("File"))) {
                const QString stored = child.attribute(QStringLiteral("File"));
                const QString path = insideProject(stored);
                QFile file(path);
                // Tested ahead of open(), so a refused path keeps the message insideProject set
                // instead of getting the one for a file that does not open.
                if (path.isEmpty()) {
                    ok = false;
                } else if (!file.open(QIODevice::ReadOnly)) {
                    _lastError = L"Error opening target file " + stored.toStdWString();
                    ok = false;
                } else {
                    const QByteArray bytes = file.readAll();
                    std::istringstream records(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
                    // A static call: the records do not go into the project passed in, and
                    // deleting that project does not remove them.
                    if (!CoreRT::TargetManager::load(records)) {
                        _lastError = L"Error opening target file " + stored.toStdWString();
                        ok = false;
                    }
                }
            } else {
                // Inline records are base64; once decoded they go through the same load as the
                // bytes of a file.
                std::istringstream records(decodeBase64(child.text()));
                if (!CoreRT::TargetManager::load(records))
                    ok = false;
            }
        } else if (child.tagName() == QLatin1String("PropagationVelocity")) {
            // Applied only if the project has a data object; otherwise the element is passed over
            // without failing.
            if (project.data())
                project.data()->setPropagationVelocity(CoreRT::PropagationVelocity(readerReal(child.text())));
        }
    }
    return ok;
}

}  // namespace Scandor

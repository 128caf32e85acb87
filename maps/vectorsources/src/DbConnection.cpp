/*
 * Holds the description of a file or database connection and opens it through GDAL on demand.
 * buildOpenString turns the description into GDAL's open string, Connect opens the dataset on the
 * first call and counts the later ones, and Disconnect closes it when the count is back at zero.
 * Replacing the description first drops every reference, so an open dataset does not outlive the
 * parameters it was opened with. Layers handed out belong to the dataset and are valid only while
 * it stays open.
 */
#include <FeatureBase/DbConnection.h>
#include <FeatureBase/MarkupXml.h>

#include <PathKit/PathKit.h>
#include <XMLNode/XMLNode.h>

#include <cpl_error.h>
#include <gdal.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <iostream>

namespace {

// Loading the library registers OGR's drivers.
struct OgrDriverRegistration {
    // Runs during static initialisation; without registered drivers GDALOpenEx could open nothing.
    OgrDriverRegistration() { GDALAllRegister(); }
} ogrDriverRegistration;

const char* const kFormatNames[] = {"Shapefile", "PostGis", "SpatialLite", "Oracle", "MySql"};

// A value of a libpq connection string: in single quotes, with quote and
// backslash escaped, so that no value can add a keyword.
std::string libpqValue(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        // The value it's comes out as 'it\'s', so its own quote does not end the value.
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

int decimalOrZero(const std::string& text)
{
    // Reads leading digits and ignores the rest: "5432x" gives 5432, "abc" gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void printOgrError()
{
    std::cout << CPLGetLastErrorMsg() << std::endl;
}

}  // namespace

CDbConnection::CDbConnection() = default;

CDbConnection::CDbConnection(const SDbConnectionDes& des)
{
    SetConnection(des);
}

// Copies the description and table name but not the open dataset or its count: the copy starts
// closed, so two objects never close the same handle.
CDbConnection::CDbConnection(const CDbConnection& other) : m_des(other.m_des), m_tableName(other.m_tableName) {}

CDbConnection& CDbConnection::operator=(const CDbConnection& other)
{
    if (this == &other)
        return *this;
    // References taken on this object end here, and the assigned connection stays closed until the
    // next Connect, even when the other one is open.
    releaseAll();
    const SDbConnectionDes des = other.m_des;
    SetConnectionParams(des.format, des.host, des.port, des.database, other.m_tableName, des.username, des.password);
    return *this;
}

CDbConnection::~CDbConnection()
{
    releaseAll();
}

const char* CDbConnection::GetFormat(int format)
{
    // Numbers start at 1 while the table starts at 0: 3 gives entry 2, "SpatialLite". Anything
    // outside 1 to 5 gives null, which the other overload turns into "Undefined".
    return format >= 1 && format <= 5 ? kFormatNames[format - 1] : nullptr;
}

const char* CDbConnection::GetFormat() const
{
    const char* name = GetFormat(static_cast<int>(m_des.format));
    return name ? name : "Undefined";
}

// Fills the open string from the description alone and opens nothing. False means the description
// cannot be expressed as one; the reason then goes to error, when given.
bool CDbConnection::buildOpenString(std::string& open, std::string* error) const
{
    switch (m_des.format) {
    case eFormatShapefile:
    case eFormatDxf:
    case eFormatKml:
        // For file formats the host field carries the path, and port, database and user play no
        // part.
        open = m_des.host;
        return true;
    case eFormatPostGis:
        open = "PG:dbname=" + libpqValue(m_des.database) + " host=" + libpqValue(m_des.host) +
               " port=" + libpqValue(std::to_string(m_des.port)) + " user=" + libpqValue(m_des.username) + " ";
        // Without a password libpq takes one from its password file.
        if (!m_des.password.empty())
            open += "password=" + libpqValue(m_des.password) + " ";
        // Sources only read: a smuggled write fails in the database.
        open += "options='-c default_transaction_read_only=on' ";
        return true;
    case eFormatOracle:
        // The OCI string has no quoting: "/" or "@" would change the target.
        if (m_des.username.find_first_of("/@") != std::string::npos ||
            m_des.password.find_first_of("/@") != std::string::npos) {
            if (error)
                *error = "User name or password holds \"/\" or \"@\", which the Oracle connection string cannot carry.";
            return false;
        }
        open = "OCI:" + m_des.username + "/" + m_des.password + "@" + m_des.host + ":" + std::to_string(m_des.port) +
               "/" + m_des.database;
        return true;
    default:
        if (error)
            *error = "DB format not supported.";
        return false;
    }
}

bool CDbConnection::Connect(std::string* error)
{
    // A nested call costs only a count: after two successful calls it takes two Disconnect calls
    // to close the dataset.
    if (m_connected) {
        ++m_references;
        return true;
    }
    m_references = 0;
    std::string open;
    if (!buildOpenString(open, error))
        return false;
    // Reached when a file format has no path set, since the path is passed on as it stands.
    if (open.empty()) {
        if (error)
            *error = "Connection not set!";
        return false;
    }
    // Clears GDAL's stored error so that the text reported below stems from this attempt. A failed
    // open takes no reference, so the caller owes no Disconnect.
    CPLErrorReset();
    GDALDatasetH handle = GDALOpenEx(open.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr);
    if (!handle) {
        if (error)
            *error = CPLGetLastErrorMsg();
        return false;
    }
    m_dataSource = GDALDataset::FromHandle(handle);
    m_connected = true;
    m_references = 1;
    return true;
}

bool CDbConnection::Disconnect()
{
    // The connected test comes first, so a surplus call neither lowers the count nor closes
    // anything. The answer is true in either case.
    if (m_connected && --m_references <= 0) {
        GDALClose(GDALDataset::ToHandle(m_dataSource));
        m_dataSource = nullptr;
        m_connected = false;
        m_references = 0;
    }
    return true;
}

void CDbConnection::releaseAll()
{
    // Ends because each pass lowers the count by one: with three references the third pass closes
    // the dataset and clears m_connected.
    while (m_connected)
        Disconnect();
}

OGRLayer* CDbConnection::GetLayer(const char* name) const
{
    OGRLayer* layer = nullptr;
    // A null name stands for the connection's own table. While closed, no lookup takes place and
    // the result is null, with GDAL's last error printed as for an unknown layer.
    if (m_connected)
        layer = m_dataSource->GetLayerByName(name ? name : m_tableName.c_str());
    if (!layer)
        printOgrError();
    return layer;
}

std::string CDbConnection::GetVersion() const
{
    if (!m_connected)
        return std::string();
    // The first spelling that exists decides: if its table has no row or no field, the result is
    // empty and the later spellings are not tried.
    for (const char* name : {"db_version", "Db_Version", "DbVersion"}) {
        OGRLayer* layer = m_dataSource->GetLayerByName(name);
        if (!layer)
            continue;
        // Rewinds the layer's read cursor, which earlier reads may have moved, so that the first
        // row is the one read.
        layer->ResetReading();
        OGRFeatureUniquePtr feature(layer->GetNextFeature());
        if (!feature || feature->GetFieldCount() < 1)
            return std::string();
        return feature->GetFieldAsString(0);
    }
    return std::string();
}

void CDbConnection::ResetConnectionParams()
{
    m_des.Reset();
    m_tableName.clear();
}

void CDbConnection::SetConnectionParams(EDbFormat format, const std::string& host, int port,
                                        const std::string& database, const std::string& tableName,
                                        const std::string& username, const std::string& password)
{
    // Closing comes before the change, so the next Connect opens the new target. The strings are
    // references read only after the reset, so they must not be this object's own members.
    releaseAll();
    ResetConnectionParams();
    m_des.format = format;
    m_des.host = host;
    m_des.port = port;
    m_des.database = database;
    m_des.username = username;
    m_des.password = password;
    m_tableName = tableName;
    // A shapefile's table is named after its file, whatever tableName was passed:
    // "/data/roads.shp" gives "roads". The second test accepts a bare "roads.shp", for which the
    // split answers false but still fills the base.
    if (format == eFormatShapefile) {
        std::string base;
        m_tableName.clear();
        if (PathKit::SplitFileName(host.c_str(), &base, nullptr) || !base.empty())
            m_tableName = base;
    }
}

void CDbConnection::SetShapefileParams(const std::string& path)
{
    SetConnectionParams(eFormatShapefile, path, 0, std::string(), std::string(), std::string(), std::string());
}

void CDbConnection::SetConnection(const SDbConnectionDes& des)
{
    // An equal description changes nothing, so an open dataset and the table name survive. A
    // different one closes the dataset and leaves the table name empty, except for a shapefile,
    // where it comes from the path.
    if (des != m_des)
        SetConnectionParams(des.format, des.host, des.port, des.database, std::string(), des.username, des.password);
}

void CDbConnection::SetTableName(const std::string& tableName)
{
    if (tableName != m_tableName)
        m_tableName = tableName;
}

bool CDbConnection::RetrieveTables(std::vector<std::string>& names, std::vector<std::string>& geometryTypes,
                                   std::vector<std::string>& spatialReferences)
{
    // The reference taken here is kept on success, so the caller owes one Disconnect. On failure
    // the three lists are untouched.
    if (!Connect(nullptr))
        return false;
    for (int i = 0, count = m_dataSource->GetLayerCount(); i < count; ++i) {
        OGRLayer* layer = m_dataSource->GetLayer(i);
        // The lists grow in step, one entry each per layer, so equal indices describe the same
        // layer if they had equal lengths before.
        names.emplace_back(layer->GetName());
        geometryTypes.emplace_back(OGRGeometryTypeToName(layer->GetGeomType()));
        const OGRSpatialReference* srs = layer->GetSpatialRef();
        std::string wkt = "-1";
        if (srs) {
            char* text = nullptr;
            if (srs->exportToWkt(&text) == OGRERR_NONE && text)
                wkt = text;
            // The text is allocated by GDAL and must be freed with CPLFree, also when the export
            // failed; null is allowed.
            CPLFree(text);
        }
        spatialReferences.push_back(wkt);
    }
    return true;
}

void CDbConnection::LoadConnectionInfo(CMarkupXml* markup)
{
    // Done before the element is looked up, so a null markup or a missing element leaves a closed,
    // reset connection rather than the old one.
    releaseAll();
    ResetConnectionParams();
    if (!markup || !markup->FindChildElem("DbConnectionInfo"))
        return;
    markup->IntoElem();
    // The number is not checked here; one that buildOpenString does not handle makes Connect fail
    // with its message.
    m_des.format = static_cast<EDbFormat>(decimalOrZero(markup->GetAttrib("format")));
    m_des.host = markup->GetAttrib("host");
    m_des.port = decimalOrZero(markup->GetAttrib("port"));
    m_des.database = markup->GetAttrib("dbName");
    // Taken as stored, also for a shapefile: unlike SetConnectionParams, nothing is derived from
    // the path.
    m_tableName = markup->GetAttrib("tableName");
    m_des.username = markup->GetAttrib("user");
    m_des.password = markup->GetAttrib("password");
    // Moves back out to match IntoElem, so the caller's position is again at its own level.
    markup->OutOfElem();
}

void CDbConnection::SaveConnectionInfo(CMarkupXml* markup) const
{
    if (!markup || !markup->AddChildElem("DbConnectionInfo"))
        return;
    markup->IntoElem();
    // No "password": the written XML is stored in the clear.
    markup->SetAttrib("format", std::to_string(static_cast<int>(m_des.format)));
    markup->SetAttrib("host", m_des.host);
    markup->SetAttrib("port", std::to_string(m_des.port));
    markup->SetAttrib("dbName", m_des.database);
    markup->SetAttrib("tableName", m_tableName);
    markup->SetAttrib("user", m_des.username);
    markup->OutOfElem();
}

void CDbConnection::SaveConnectionInfo(const std::string& id, XMLNode& parent) const
{
    // A separate form from the "DbConnectionInfo" element: it carries an id, LoadConnectionInfo
    // does not look for it, and it too leaves the password out.
    XMLNode settings = parent.addChild("DbConnectionSettings");
    settings.addAttribute("id", id);
    settings.addAttribute("tableName", m_tableName);
    settings.addAttribute("format", std::to_string(static_cast<int>(m_des.format)));
    settings.addAttribute("host", m_des.host);
    settings.addAttribute("port", std::to_string(m_des.port));
    settings.addAttribute("dbName", m_des.database);
    settings.addAttribute("user", m_des.username);
}

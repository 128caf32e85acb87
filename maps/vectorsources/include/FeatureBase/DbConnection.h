#pragma once
// CDbConnection: one named place of vector data, opened as an OGR data
// source on demand and shared by reference count. Each Connect takes a
// reference (the first opens the data source read-only), each Disconnect
// gives one back (the last closes it). Changing the parameters, assignment
// and destruction first give back every reference.
//
// Open strings: the host path for Shapefile, DXF and KML; "PG:" and a libpq
// string for PostGIS (values quoted, the session read-only, no password
// keyword when the password is empty so that libpq's password file serves);
// "OCI:user/password@host:port/database" for Oracle, refused when the user
// or password holds "/" or "@". Failures are false results and texts:
// "DB format not supported.", "Connection not set!" or OGR's message.
//
// Passwords are never written: the XML writers leave the "password"
// attribute out; LoadConnectionInfo still reads one. No locks; one thread at
// a time.

#include <FeatureBase/DbConnectionDes.h>
#include <FeatureBase/FeatureBaseExport.h>

#include <string>
#include <vector>

class CMarkupXml;
class GDALDataset;
class OGRLayer;
class XMLNode;

class FEATUREBASE_EXPORT CDbConnection {
public:
    CDbConnection();
    explicit CDbConnection(const SDbConnectionDes& des);
    // Copies the parameters; the copy starts not connected.
    CDbConnection(const CDbConnection& other);
    CDbConnection& operator=(const CDbConnection& other);
    virtual ~CDbConnection();

    // Names of formats 1 to 5; null for any other value.
    static const char* GetFormat(int format);
    // The name of this connection's format; "Undefined" outside 1 to 5.
    const char* GetFormat() const;

    bool IsConnected() const { return m_connected; }
    GDALDataset* GetOgrDatasource() const { return m_connected ? m_dataSource : nullptr; }
    const std::string& GetTableName() const { return m_tableName; }
    const SDbConnectionDes& GetConnectionDes() const { return m_des; }
    EDbFormat GetDbFormat() const { return m_des.format; }
    void SetName(const std::string& name) { m_des.name = name; }

    bool Connect(std::string* error = nullptr);
    bool Disconnect();

    // The layer of that name (the table name when null); null, with OGR's
    // message on the standard output, when not connected or not found.
    OGRLayer* GetLayer(const char* name = nullptr) const;
    // The first field of the first feature of "db_version", "Db_Version"
    // or "DbVersion"; "" without one.
    std::string GetVersion() const;
    // OGR does not expose libpq's handle: always null.
    void* GetPostgresConn() const { return nullptr; }
    void* GetOracleConn() const { return nullptr; }

    void ResetConnectionParams();
    void SetConnectionParams(EDbFormat format, const std::string& host, int port, const std::string& database,
                             const std::string& tableName, const std::string& username, const std::string& password);
    void SetShapefileParams(const std::string& path);
    void SetConnectionDes(const SDbConnectionDes& des) { m_des = des; }
    void SetConnection(const SDbConnectionDes& des);
    void SetTableName(const std::string& tableName);

    // Appends name, geometry type name and WKT ("-1" without one) of every
    // layer. Keeps the reference it takes, so the data source stays open.
    bool RetrieveTables(std::vector<std::string>& names, std::vector<std::string>& geometryTypes,
                        std::vector<std::string>& spatialReferences);

    void LoadConnectionInfo(CMarkupXml* markup);
    void SaveConnectionInfo(CMarkupXml* markup) const;
    void SaveConnectionInfo(const std::string& id, XMLNode& parent) const;

private:
    void releaseAll();
    bool buildOpenString(std::string& open, std::string* error) const;

    SDbConnectionDes m_des;
    std::string m_tableName;
    bool m_connected = false;
    GDALDataset* m_dataSource = nullptr;
    int m_references = 0;
};

#pragma once
// EDbFormat and SDbConnectionDes: where vector data lives (a file path or a
// spatial database) and the descriptor's line-oriented text form.
//
// The text form is seven lines "name=", "host=", "database=", "username=",
// "password=", "port=", "format=" joined by "\n". The password is never
// written (the line stays, empty); a text that carries one is still read.

#include <FeatureBase/FeatureBaseExport.h>

#include <string>

enum EDbFormat {
    eFormatUndefined = 0,
    eFormatShapefile = 1,
    eFormatPostGis = 2,
    eFormatSpatialLite = 3,
    eFormatOracle = 4,
    eFormatMySql = 5,
    eFormatDxf = 6,
    eFormatKml = 7,
};

struct FEATUREBASE_EXPORT SDbConnectionDes {
    std::string name;  // a label: not compared, not reset
    std::string host;  // server host, or the file path of the file formats
    std::string database;
    std::string username;
    std::string password;
    int port = -1;
    EDbFormat format = eFormatUndefined;

    SDbConnectionDes() = default;
    // Reads the text form; unknown lines are ignored, later lines win, a
    // number that cannot be read is 0.
    explicit SDbConnectionDes(const std::string& text);

    std::string ToString() const;
    operator std::string() const { return ToString(); }

    // Everything but the name.
    bool operator==(const SDbConnectionDes& other) const;
    bool operator!=(const SDbConnectionDes& other) const { return !(*this == other); }

    void Reset();
    bool IsEmpty() const { return host.empty() || database.empty(); }
};

#include <CoreRT/Projection.h>

#include <QString>

#include <fstream>

namespace CoreRT {

std::vector<GeographicalCRS> Projection::_geographicalCRSList;
std::vector<ProjectedCRS> Projection::_projectedCRSList;

namespace {

// Rows from the second line to the first empty line or the end of the file.
template <class Row>
void readTable(const std::wstring& file, std::vector<Row>& rows)
{
    std::ifstream in(QString::fromStdWString(file).toStdString(), std::ios::in | std::ios::binary);
    if (!in)
        return;
    std::string line;
    if (!std::getline(in, line))
        return;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        rows.emplace_back(line);
    }
}

}  // namespace

Projection::Projection(uint32_t code, const std::string& name) : _code(code), _name(name) {}

Projection::~Projection() = default;

bool Projection::init(const std::wstring& folder)
{
    if (!_geographicalCRSList.empty() && !_projectedCRSList.empty())
        return true;
    readTable(folder + L"gcs.csv", _geographicalCRSList);
    readTable(folder + L"pcs.csv", _projectedCRSList);
    return true;
}

std::string Projection::authorityName(int code)
{
    if (_geographicalCRSList.empty() && _projectedCRSList.empty())
        return "EPSG codes not loaded";
    for (const GeographicalCRS& row : _geographicalCRSList)
        if (row.code == code)
            return row.name;
    for (const ProjectedCRS& row : _projectedCRSList)
        if (row.code == code)
            return row.name;
    return "Unknown";
}

std::vector<GeographicalCRS> Projection::geographicalCRSList() { return _geographicalCRSList; }

std::vector<ProjectedCRS> Projection::projectedCRSList() { return _projectedCRSList; }

}  // namespace CoreRT

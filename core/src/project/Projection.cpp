#include <CoreRT/Projection.h>

#include <QString>

#include <algorithm>
#include <fstream>
#include <mutex>

namespace CoreRT {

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

// The named folders and the tables read from them while someone holds
// them: the 1.4 MiB of rows are only needed while a project is open, and
// the files do not change while the program runs.
struct TablesState {
    std::mutex mutex;
    std::vector<std::wstring> folders;
    bool complete = false;
    std::weak_ptr<const EpsgTables> held;
};

TablesState& state()
{
    static TablesState tables;
    return tables;
}

// Under the state's lock.
std::shared_ptr<const EpsgTables> readTables(TablesState& s)
{
    if (std::shared_ptr<const EpsgTables> tables = s.held.lock())
        return tables;
    auto tables = std::make_shared<EpsgTables>();
    for (const std::wstring& folder : s.folders) {
        readTable(folder + L"gcs.csv", tables->geographical);
        readTable(folder + L"pcs.csv", tables->projected);
    }
    s.held = tables;
    return tables;
}

std::shared_ptr<const EpsgTables> currentTables()
{
    TablesState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return readTables(s);
}

}  // namespace

Projection::Projection(uint32_t code, const std::string& name) : _code(code), _name(name) {}

Projection::~Projection() = default;

bool Projection::init(const std::wstring& folder)
{
    holdTables(folder);
    return true;
}

std::shared_ptr<const EpsgTables> Projection::holdTables(const std::wstring& folder)
{
    TablesState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.complete && std::find(s.folders.begin(), s.folders.end(), folder) == s.folders.end()) {
        s.folders.push_back(folder);
        s.held.reset();
    }
    std::shared_ptr<const EpsgTables> tables = readTables(s);
    s.complete = !tables->geographical.empty() && !tables->projected.empty();
    return tables;
}

std::string Projection::authorityName(int code)
{
    const std::shared_ptr<const EpsgTables> tables = currentTables();
    if (tables->geographical.empty() && tables->projected.empty())
        return "EPSG codes not loaded";
    for (const GeographicalCRS& row : tables->geographical)
        if (row.code == code)
            return row.name;
    for (const ProjectedCRS& row : tables->projected)
        if (row.code == code)
            return row.name;
    return "Unknown";
}

std::vector<GeographicalCRS> Projection::geographicalCRSList() { return currentTables()->geographical; }

std::vector<ProjectedCRS> Projection::projectedCRSList() { return currentTables()->projected; }

}  // namespace CoreRT

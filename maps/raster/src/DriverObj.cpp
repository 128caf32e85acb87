#include <PixStore/DriverObj.h>

#include <cstring>
#include <string>

CDriverObj::CDriverObj(CPixImage* owner) : m_pOwner(owner) {}

CDriverObj::CDriverObj(const CDriverObj& other) = default;

CDriverObj::~CDriverObj() = default;

pxs::EPxsError CDriverObj::DestroyRegionOnFile(const TmplRect<int>&) { return pxs::ePxsNotApplicable; }

const char* CDriverObj::GetOptions() const { return nullptr; }

pxs::EPxsError CDriverObj::SetOption(const char*, const char*) { return pxs::ePxsOk; }

pxs::EPxsError CDriverObj::SetOptions(const char* text)
{
    if (!text)
        return pxs::ePxsNullText;
    const std::string all(text);
    size_t begin = 0;
    while (begin <= all.size()) {
        size_t end = all.find('\n', begin);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(begin, end - begin);
        const size_t eq = line.find('=');
        // An "=" before the last character: a key (maybe empty) and a value.
        if (eq != std::string::npos && eq + 1 < line.size())
            SetOption(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str());
        begin = end + 1;
    }
    return pxs::ePxsOk;
}

bool CDriverObj::DoesTileExist(const TmplPoint<long>&) const { return true; }

const char* CDriverObj::GetMetaData() const { return nullptr; }

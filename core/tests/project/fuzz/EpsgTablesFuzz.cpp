// Fuzz target of the EPSG tables: any bytes as "gcs.csv" and "pcs.csv" for
// the tables' loading, and each line as a row of both; both row kinds read
// their first two columns alike.
#include <CoreRT/GeographicalCRS.h>
#include <CoreRT/ProjectedCRS.h>
#include <CoreRT/Projection.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const TestSupport::TempFolder& folder()
{
    static const TestSupport::TempFolder folder("epsg-tables-fuzz");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Nothing holds the tables, so each read takes the files as they are now.
    folder().write("gcs.csv", text);
    folder().write("pcs.csv", text);
    CoreRT::Projection::init(folder().prefix());
    CoreRT::Projection::authorityName(4326);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const CoreRT::GeographicalCRS geographic(line);
        const CoreRT::ProjectedCRS projected(line);
        GPR_FUZZ_CHECK(geographic.code == projected.code && geographic.name == projected.name);
        start = end + 1;
    }
    return 0;
}

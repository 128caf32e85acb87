#include "CsvHook.h"

#include <PixStore/DriverMgr.h>

#include <cpl_serv.h>

#include <string>

const char* GbrCsvFileName(const char* name)
{
    if (!name)
        return name;
    const char* folder = CDriverMgr::GetInstance()->GetProperty("ProjectionDataDir");
    if (!folder)
        return name;
    // Valid until this thread's next call, as libgeotiff uses it.
    thread_local std::string path;
    path.assign(folder).append("/").append(name);
    return path.c_str();
}

void GbrInstallCsvHook() { SetCSVFilenameHook(GbrCsvFileName); }

#pragma once
// Base of the project description file's reader. The program derives the
// concrete reader; a derived reader empties the error text when it starts
// and leaves a message there on failure.

#include <CoreRT/CoreExport.h>

#include <string>

namespace CoreRT {

class Project;

class CORE_EXPORT ProjectReader {
public:
    ProjectReader() = default;
    ProjectReader(const ProjectReader&) = default;
    ProjectReader& operator=(const ProjectReader&) = default;
    virtual ~ProjectReader();

    // Reads the file and returns a new project the caller owns, or null.
    virtual Project* read(const std::wstring& path) = 0;

    std::wstring lastError() const { return _lastError; }

protected:
    std::wstring _lastError;
};

}  // namespace CoreRT

#pragma once
// Base of the project description file's writer. The program derives the
// concrete writer; a derived writer empties the error text when it starts
// and leaves a message there on failure.

#include <CoreRT/CoreExport.h>

#include <string>

namespace CoreRT {

class Project;

class CORE_EXPORT ProjectWriter {
public:
    ProjectWriter() = default;
    ProjectWriter(const ProjectWriter&) = default;
    ProjectWriter& operator=(const ProjectWriter&) = default;
    virtual ~ProjectWriter();

    // Writes the description of the project to the path; true on success.
    virtual bool write(Project* project, const std::wstring& path) = 0;

    std::wstring lastError() const { return _lastError; }

protected:
    std::wstring _lastError;
};

}  // namespace CoreRT

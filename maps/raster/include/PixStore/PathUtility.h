#pragma once
// Path helpers shared with the GIS vector sources, over std::filesystem.
// On this system a path is absolute when it begins with "/" (or is a URL:
// "http:", "https:", "file:/"); the only root folder is "/".

#include <PixStore/PixStoreExport.h>

#include <string>
#include <vector>

namespace pxs {

// Backslashes become "/" and runs of separators one "/"; an "http://" or
// "https://" prefix stays as it is.
PIXSTORE_EXPORT void CollapseSeparators(std::string& out, const std::string& path);
// Creates the folder and its missing parents; false at the first that cannot be made.
PIXSTORE_EXPORT bool CreateFolderPath(const std::string& folder);
PIXSTORE_EXPORT bool DeleteFileAt(const std::string& file);
// Deletes the folder with its contents; with deleteFolder false, creates it
// again empty. False when it does not exist or cannot be deleted.
PIXSTORE_EXPORT bool DeleteFolderTree(const char* folder, bool deleteFolder);
PIXSTORE_EXPORT bool IsAbsolutePath(const std::string& path);
// The absolute, normalised form of the path with "/" separators; false
// (out untouched) when none can be made.
PIXSTORE_EXPORT bool MakeFullPath(const std::string& path, std::string& out);
// The components between "/" separators; an "http://" or "https://" prefix
// stays with the first.
PIXSTORE_EXPORT void SplitPath(const std::string& path, std::vector<std::string>& parts);
// Whether the folder is a root folder ("/").
PIXSTORE_EXPORT bool IsRootFolder(const std::string& folder);

}  // namespace pxs

#pragma once
// The process-wide folder for temporary files of the geometric and GIS
// libraries. Safe from any thread.

#include <Basics/BasicsExport.h>

#include <string>

namespace QRN {
namespace Lumeno {

// Stores the folder, with a "/" appended when it ends in neither "/" nor "\".
// An empty text clears the setting. The narrow form takes UTF-8.
BASICS_EXPORT void setTemporaryPath(const std::wstring& folder);
BASICS_EXPORT void setTemporaryPath(const std::string& folder);

// The configured folder; otherwise $TEMP, else $TMPDIR (each with a "/" appended
// when needed); otherwise "./", the current folder. The environment is read at
// each call and not stored.
BASICS_EXPORT std::wstring getTemporaryPathW();
// The same folder as UTF-8.
BASICS_EXPORT std::string getTemporaryPath();

}  // namespace Lumeno
}  // namespace QRN

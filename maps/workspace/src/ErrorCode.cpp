/*
 * Turns a numeric result code into readable text. The number's range picks the source: low codes
 * index a table, two offset bands report the number of a vgs or pxs error, and two single warnings
 * have fixed texts. Whatever matches none of these gets the generic warning, so the caller
 * receives a string for every integer.
 */
#include <BurnKit/ErrorCode.h>

namespace brn {

namespace {

const char* const kGenericWarning = "Generic warning";

// Indexed by code, 0 to 46; null: the generic text.
const char* const kWorkspaceTexts[] = {
    "No error",
    "Out of memory",
    "WrongParameterErr",
    "IncompatibleParameterErr",
    "File or directory not found",
    "File already exists (and cannot be overwritten)",
    "ReadFileErr",
    "WriteFileErr",
    "ReadImageError",
    "WriteImageError",
    "UnsupportedOperation",
    "SourceIsLocked",
    "SourceIsReadOnly",
    "FileNotSet",
    "MissingInitializationErr",
    "MissingParameterErr",
    "MissingDataErr",
    "IncompatibleImages",
    "NullPointer",
    "IppErr",
    "OutOfImageErr",
    "OutOfRange",
    "NullObjectErr",
    "CopyFileError",
    "DbConnectionErr",
    "DbQueryErr",
    "DbNullResultErr",
    "ConfigurationErr",
    "NullIntersectionErr",
    "OutOfBounds",
    "UserCancelled",
    "UnknownErr",
    "CantCreateLayer",
    "LayerAlreadyPresent",
    "LayerNotFound",
    "Layer index is not valid",
    "InvalidProj",
    nullptr,
    nullptr,
    "Invalid Change Order Request",
    "Error performing IPP image operation",
    "Initialization error: The folder which should contain nad projections is empty or missing",
    "Initialization error: Input cache folder is empty or missing",
    "Initialization error:  The dimension of the cache is not enough",
    "Initialization error: Drivers folder not found or empty",
    "Initialization error: Error initializing the Mercaton, verify nad folder",
    nullptr,
};
// Computed from the table itself, so the bounds check follows when an entry is added. An entry's
// position is its code, so inserting one in the middle would shift the texts of all later codes.
constexpr int kWorkspaceTextCount = static_cast<int>(sizeof(kWorkspaceTexts) / sizeof(kWorkspaceTexts[0]));

}  // namespace

std::string GetErrorText(int code)
{
    // The null test is needed because a std::string cannot be built from a null pointer: code 36
    // gives "InvalidProj", while code 37 has a null entry and gives the generic text.
    if (code >= 0 && code < kWorkspaceTextCount)
        return kWorkspaceTexts[code] ? kWorkspaceTexts[code] : kGenericWarning;
    // The base is subtracted again, so eVectorBase + 7 reads "vgs::Error : 7".
    if (code >= eVectorBase && code < eRasterBase)
        return "vgs::Error : " + std::to_string(code - eVectorBase);
    if (code >= eRasterBase && code < eWarningBase)
        return "pxs::Error : " + std::to_string(code - eRasterBase);
    if (code == eWarnProjectionMissing)
        return "Warning: Projection missing";
    if (code == eWarnImageOperation)
        return "Warning: performing IPP image operation";
    return kGenericWarning;
}

}  // namespace brn

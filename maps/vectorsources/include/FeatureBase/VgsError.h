#pragma once
// vgs::EError: the result code of every operation of the vector-source
// library. Values 2, 6 and 8 are never produced. The map workspace passes
// them on as 1000 + n.

namespace vgs {

enum EError {
    eNoError = 0,
    eConnectionFailed = 1,
    eConnectionNotFound = 3,
    eSourceNotFound = 4,
    eLayerNotFound = 5,
    eQueryError = 7,
    eNullResult = 9,
    eMissingParameter = 10,
    eProjectionInitError = 11,
    eConfigurationError = 12,
    eIncompatibleLayers = 13,
    eFilterSyntaxError = 14,
};

}  // namespace vgs

#include <PixStore/Driver.h>

CDriver::~CDriver() = default;

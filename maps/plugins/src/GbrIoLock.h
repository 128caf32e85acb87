#pragma once
// The plug-in's one process-wide recursive input/output lock: held around
// every header load and every tile file read or write, so that libtiff and
// libjpeg never run on two threads at once inside the plug-in.

#include <PixStore/RlMutex.h>

CRlMutex& GbrIoLock();

#include <SkinForge/QRNPort.h>

bool QRNPort::deleteOnClearMesh = true;
bool QRNLoad::deleteOnClearMesh = true;

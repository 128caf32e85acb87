/*
 * Copies the host skin's tolerance straight into a scratch skin's field.
 */
#include "SkinScratch.h"

#include <SkinForge/QRNSkin.h>

void SkinScratch::takeTolerance(QRNSkin& scratch, const QRNSkin& host)
{
  scratch.tolerance = host.tolerance;
}

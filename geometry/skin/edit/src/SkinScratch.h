#pragma once
// The operations that build and sew in a scratch skin first (the patch
// Booleans, the skin solids) give it the host's tolerance as it stands:
// setTolerance would check the value against the scratch skin's entities
// and could message the host.

class QRNSkin;

class SkinScratch
{
public:
  static void takeTolerance(QRNSkin& scratch, const QRNSkin& host);
};

#pragma once
// Harnesses rebuilt from the keys a skin model file leaves on edges (which
// harness and tube, the orientation) and on nodes (which tube ends there,
// junction names and numbers).

class QRNSkin;

class SkinHarnessAttributes
{
public:
  explicit SkinHarnessAttributes(QRNSkin& skin);

  // The keys read are removed; harnesses and tubes in name order, appended
  // to the skin's. Always true.
  bool load();

private:
  QRNSkin& skin;
};

#pragma once
// Links and terminals rebuilt from the keys a skin model file leaves on its
// entities.

class QRNSkin;

class SkinLinkAttributes
{
public:
  explicit SkinLinkAttributes(QRNSkin& skin);

  // One link per chain of edges, then of patches, whose members carry link
  // keys and are not linked yet. Always true.
  bool loadLinks();
  // Only with a "TERMINAL" section (then removed): its sets, then the
  // terminals named on edges, patches, mesh elements and wires. Always true.
  bool loadTerminals();

private:
  QRNSkin& skin;
};

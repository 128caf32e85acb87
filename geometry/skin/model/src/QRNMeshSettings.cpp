/*
 * Converts curve and surface mesh settings to text attributes on an object and back, and builds
 * surface settings from a solver request. The kind field decides which of the size and step fields
 * count; a setter changes kind together with its own fields and leaves the others as they were.
 * Writing stores the attributes of the current kind and removes none, so keys of an earlier kind
 * can stay on the object and MeshAlgorithm tells which ones apply. Reading looks for the numbers
 * an algorithm needs before it calls the setter, so an incomplete set keeps the former kind and
 * sizes.
 */
#include <SkinForge/QRNMeshSettings.h>
#include <SurfKit/QRNObject.h>
#include <SurfKit/TextHelpers.h>

#include <cstring>
#include <string>

namespace {

void put(QRNObject& object, const char* key, const std::string& text)
{
  object.attributeSet().setAttribute(key, text.c_str());
}

// The value as text (empty for a value that is not one); false when missing.
bool get(const QRNObject& object, const char* key, std::string& text)
{
  const AttributeImpl& a = object.attributeSet();
  const auto it = a.find(key);
  if (it == a.end())
    return false;
  text = AttributeImpl::getString(it->second);
  return true;
}

bool has(const QRNObject& object, const char* key)
{
  std::string unused;
  return get(object, key, unused);
}

// A missing key leaves the text empty and still converts it, so callers test with has() first to
// tell a missing value from a real one.
double number(const QRNObject& object, const char* key)
{
  std::string text;
  get(object, key, text);
  return textToDouble(text);
}

int integer(const QRNObject& object, const char* key)
{
  std::string text;
  get(object, key, text);
  return textToInt(text);
}

}  // namespace

// Derives settings for boundary curves from those of the patch they bound. Canonical and unmeshed
// patches have no counterpart here and give UNMESHED.
QRNMesh1DSettings::QRNMesh1DSettings(const QRNMesh2DSettings& patch)
{
  switch (patch.kind) {
  case QRNMesh2DSettings::PAVER:
    wireLength(patch.length);
    break;
  case QRNMesh2DSettings::ADAPTIVE:
    minimal(patch.length, patch.approximation);
    break;
  case QRNMesh2DSettings::ISOPARAM:
    // A curve has one step count, so the two directions are averaged in whole numbers: 5 and 8
    // steps give 13 / 2 = 6.
    wireNumber((patch.stepsU + patch.stepsV) / 2);
    break;
  default:
    kind = UNMESHED;
  }
}

void QRNMesh1DSettings::copy_settings_to_attributes(QRNObject& object) const
{
  switch (kind) {
  case WIRE_LENGTH:
    put(object, "MeshAlgorithm", "WireLength");
    put(object, "MeshLength", doubleToText(length));
    break;
  case WIRE_NUMBER:
    put(object, "MeshAlgorithm", "WireNumber");
    put(object, "MeshSteps", intToText(steps));
    break;
  case MINIMAL:
    put(object, "MeshAlgorithm", "Minimal");
    put(object, "MeshLength", doubleToText(length));
    put(object, "MeshApprox", doubleToText(approximation));
    break;
  case ISOPARAM:
    put(object, "MeshAlgorithm", "Isoparam");
    put(object, "MeshSteps", intToText(steps));
    break;
  default:
    put(object, "MeshAlgorithm", "Unmeshed");
  }
}

void QRNMesh1DSettings::copy_attributes_to_settings(const QRNObject& object)
{
  std::string algorithm;
  // Without the key the settings stay untouched, while an unknown algorithm name further down
  // resets the kind to UNMESHED.
  if (!get(object, "MeshAlgorithm", algorithm))
    return;
  if (algorithm == "WireLength") {
    if (has(object, "MeshLength"))
      wireLength(number(object, "MeshLength"));
  } else if (algorithm == "WireNumber") {
    if (has(object, "MeshSteps"))
      wireNumber(integer(object, "MeshSteps"));
  } else if (algorithm == "Minimal") {
    if (has(object, "MeshLength") && has(object, "MeshApprox"))
      minimal(number(object, "MeshLength"), number(object, "MeshApprox"));
  } else if (algorithm == "Isoparam") {
    if (has(object, "MeshSteps"))
      isoparam(integer(object, "MeshSteps"));
  } else {
    kind = UNMESHED;
  }
}

void QRNMesh2DSettings::copy_settings_to_attributes(QRNObject& object) const
{
  switch (kind) {
  case PAVER:
    put(object, "MeshAlgorithm", "Paver");
    put(object, "MeshLength", doubleToText(length));
    put(object, "MeshQuads", quadrilaterals ? "1" : "0");
    break;
  case ADAPTIVE:
    put(object, "MeshAlgorithm", "Adaptive");
    put(object, "MeshLength", doubleToText(length));
    put(object, "MeshApprox", doubleToText(approximation));
    put(object, "MeshQuads", quadrilaterals ? "1" : "0");
    break;
  case ISOPARAM:
    put(object, "MeshAlgorithm", "Isoparam");
    put(object, "MeshStepsU", intToText(stepsU));
    put(object, "MeshStepsV", intToText(stepsV));
    break;
  case CANONICAL:
    put(object, "MeshAlgorithm", "Canonical");
    break;
  default:
    put(object, "MeshAlgorithm", "Unmeshed");
  }
}

void QRNMesh2DSettings::copy_attributes_to_settings(const QRNObject& object)
{
  std::string algorithm;
  if (!get(object, "MeshAlgorithm", algorithm))
    return;
  if (algorithm == "Paver" || algorithm == "Adaptive") {
    if (algorithm == "Paver" && has(object, "MeshLength"))
      paver(number(object, "MeshLength"));
    else if (algorithm == "Adaptive" && has(object, "MeshLength") && has(object, "MeshApprox"))
      adaptive(number(object, "MeshLength"), number(object, "MeshApprox"));
    // The flag is read even when the sizes above were incomplete; if it is absent, quadrilaterals
    // keeps its present value.
    std::string flag;
    if (get(object, "MeshQuads", flag))
      quadrilaterals = textToBool(flag);
  } else if (algorithm == "Isoparam") {
    if (has(object, "MeshStepsU") && has(object, "MeshStepsV"))
      isoparam(integer(object, "MeshStepsU"), integer(object, "MeshStepsV"));
  } else if (algorithm == "Canonical") {
    kind = CANONICAL;
  } else {
    kind = UNMESHED;
  }
}

QRNMesh1DSettings& QRNMesh1DSettings::wireLength(double value)
{
  kind = WIRE_LENGTH;
  length = value;
  return *this;
}

QRNMesh1DSettings& QRNMesh1DSettings::wireNumber(int count)
{
  kind = WIRE_NUMBER;
  steps = count;
  return *this;
}

QRNMesh1DSettings& QRNMesh1DSettings::minimal(double value, double approx)
{
  kind = MINIMAL;
  length = value;
  approximation = approx;
  return *this;
}

QRNMesh1DSettings& QRNMesh1DSettings::isoparam(int count)
{
  kind = ISOPARAM;
  steps = count;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::paver(double value)
{
  kind = PAVER;
  length = value;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::adaptive(double first, double second)
{
  kind = ADAPTIVE;
  length = first;
  approximation = second;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::isoparam(int u, int v)
{
  kind = ISOPARAM;
  stepsU = u;
  stepsV = v;
  return *this;
}

QRNMesh2DSettings& QRNMesh2DSettings::quads(char letter)
{
  // These are the letters solverLetter gives for GTD, PO and SBR. For the others, such as 'M' for
  // MoM, the flag is cleared and the mesh has triangles only.
  quadrilaterals = letter == 'G' || letter == 'P' || letter == 'S';
  return *this;
}

char QRNMesh2DSettings::solverLetter(const char* solver)
{
  static const struct
  {
    const char* name;
    char letter;
  } table[] = {{"MoM", 'M'}, {"MoM_SMW", 'M'}, {"PO", 'P'}, {"GTD", 'G'}, {"IR", 'I'}, {"SBR", 'S'}};
  // Names are compared exactly, including case. Null and unknown names both give 0, which
  // computeMesh takes as an invalid solver.
  if (!solver)
    return 0;
  for (const auto& entry : table)
    if (std::strcmp(solver, entry.name) == 0)
      return entry.letter;
  return 0;
}

// Returns 0 when the request is accepted and a negative code that names the failed check
// otherwise. The settings are reset and filled before the checks run, so after a refusal they hold
// the refused values and not the caller's old ones.
int QRNMesh2DSettings::fromRequest(char letter, int type, double first, double second, double meshTolerance,
                                   QRNMesh2DSettings& settings)
{
  settings = QRNMesh2DSettings();
  settings.quads(letter);
  switch (type) {
  case 0:
    settings.paver(first);
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    // A length equal to the mesh tolerance passes the next check; with a tolerance of 1e-5, a
    // length of 1e-6 gives -5.
    if (!(settings.length > 0.0))
      return -4;
    if (settings.length < meshTolerance)
      return -5;
    return 0;
  case 1:
    settings.adaptive(first, second);
    if (!(settings.length > 0.0) || !(settings.approximation > 0.0))
      return -6;
    if (settings.length < meshTolerance)
      return -7;
    return 0;
  case 2:
    settings.kind = CANONICAL;
    return 0;
  default:
    return -8;
  }
}

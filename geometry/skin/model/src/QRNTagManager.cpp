/*
 * Gives objects unique names, stored as an attribute on the object and recorded in one registry
 * that get creates on first use. Automatic names join a type word with a per-word counter, while
 * setName accepts a chosen name if it is free. The registry also remembers the last object named,
 * and a destruction listener clears that pointer when the object dies. Copies of the registry
 * enlist themselves so that their pointers are cleared as well.
 */
#include <SkinForge/QRNTagManager.h>

#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNObject.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

const char* const kTag = "TAG";

QRNTagManager* g_registry = nullptr;

// The registry's copies: a dying object stops being the last named one in
// each of them too. Objects may die on any thread; while no copy exists a
// death costs one exchange on the registry alone.
std::mutex g_copiesMutex;
std::atomic<int> g_copyCount{0};
std::vector<QRNTagManager*>& copies()
{
  // Allocated and never deleted, so the list still exists for objects and copies that die during
  // program exit.
  static auto* live = new std::vector<QRNTagManager*>;
  return *live;
}

AttributeImpl* attributesOf(QRNObject* object)
{
  return object ? &object->attributeSet() : nullptr;
}

bool hasName(QRNObject* object)
{
  AttributeImpl* attributes = attributesOf(object);
  return attributes && attributes->hasAttribute(kTag);
}

void storeName(QRNObject* object, const std::string& name)
{
  if (AttributeImpl* attributes = attributesOf(object))
    attributes->setAttribute(kTag, name.c_str());
}

}  // namespace

QRNTagManager::QRNTagManager()
    : m_typeNames{
          {200000001, "Node"},          {100000001, "Segment"},          {100000002, "Arc"},
          {100000003, "Nubs_Curve"},    {100000004, "Nurbs_Curve"},      {100000005, "Helix"},
          {100000006, "Spiral"},        {100000007, "Olygon"},           {100000008, "Polygon"},
          {100000009, "Disk"},          {100000010, "Cone_Surface"},     {100000011, "Cylinder_Surface"},
          {100000012, "Nubs_Surface"},  {100000013, "Nurbs_Surface"},    {100000014, "Helix_Surface"},
          {100000015, "Spiral_Surface"}, {100000016, "Complex_Shape"},   {100000017, "Sphere_Surface"},
          {100000018, "Ellipsoid"},     {100000019, "Cone"},             {100000020, "Cylinder"},
          {100000021, "Sphere"},        {100000022, "Prism"},            {100000023, "Pyramid"},
          {100000024, "Torus"},         {300000011, "Canonical_Disk"},   {300000009, "Canonical_Cone"},
          {300000010, "Canonical_Sphere"}, {300000012, "Canonical_Nurbs"},
      }
{
}

// The atomic pointer cannot be copied directly, hence the load. The copy then enters the live list
// so that forget can reach it.
QRNTagManager::QRNTagManager(const QRNTagManager& other)
    : m_typeNames(other.m_typeNames), m_nextNumber(other.m_nextNumber), m_lastTagged(other.m_lastTagged.load()),
      m_usedNames(other.m_usedNames)
{
  std::lock_guard<std::mutex> lock(g_copiesMutex);
  copies().push_back(this);
  ++g_copyCount;
}

// The live list holds addresses, not contents, so assignment leaves it unchanged.
QRNTagManager& QRNTagManager::operator=(const QRNTagManager& other)
{
  if (this == &other)
    return *this;
  m_typeNames = other.m_typeNames;
  m_nextNumber = other.m_nextNumber;
  m_lastTagged = other.m_lastTagged.load();
  m_usedNames = other.m_usedNames;
  return *this;
}

QRNTagManager::~QRNTagManager()
{
  std::lock_guard<std::mutex> lock(g_copiesMutex);
  std::vector<QRNTagManager*>& live = copies();
  const auto self = std::find(live.begin(), live.end(), this);
  // The registry made by get is default constructed and never enlisted, so not finding this object
  // is a normal case.
  if (self != live.end()) {
    live.erase(self);
    --g_copyCount;
  }
}

// Never destroyed: objects destroyed at exit are still reported to `forget`.
QRNTagManager& QRNTagManager::get()
{
  if (!g_registry) {
    g_registry = new QRNTagManager;
    // Installed after g_registry is set, which lets forget use the pointer without a null test.
    QRNObject::setDestructionListener(&QRNTagManager::forget);
  }
  return *g_registry;
}

// Clears the bookkeeping only. Objects keep the names stored on them, but those names count as
// free again and numbering restarts at 1.
void QRNTagManager::reset()
{
  QRNTagManager& self = get();
  self.m_nextNumber.clear();
  self.m_usedNames.clear();
  self.m_lastTagged = nullptr;
}

// With "Arc" due for number 3 and "Arc3" already taken by hand, the object becomes "Arc4" and the
// next number stored is 5.
void QRNTagManager::setAutomaticNameOfType(QRNObject* object, const std::string& word)
{
  if (!object)
    return;
  QRNTagManager& self = get();
  const auto known = self.m_nextNumber.find(word);
  int number = known == self.m_nextNumber.end() ? 1 : known->second;
  std::string candidate = word + std::to_string(number);
  while (self.m_usedNames.count(candidate))
    candidate = word + std::to_string(++number);
  storeName(object, candidate);
  self.m_usedNames.insert(candidate);
  self.m_lastTagged = object;
  self.m_nextNumber[word] = number + 1;
}

void QRNTagManager::setAutomaticNameOfType(QRNObject* object, int type)
{
  setAutomaticNameOfType(object, typeWord(type));
}

void QRNTagManager::setAutomaticName(QRNObject* object)
{
  if (object)
    setAutomaticNameOfType(object, object->getType());
}

// Refuses any name in use, including the one the object already has, and then changes nothing.
bool QRNTagManager::setName(QRNObject* object, const std::string& name)
{
  QRNTagManager& self = get();
  if (!object || self.m_usedNames.count(name))
    return false;
  // The old name is read back from the object, so it has to be released before storeName
  // overwrites it.
  if (hasName(object))
    self.m_usedNames.erase(nameOf(object));
  storeName(object, name);
  self.m_usedNames.insert(name);
  self.m_lastTagged = object;
  return true;
}

// Does nothing when no object has been named yet or the last one has died.
void QRNTagManager::setNameToLastTagged(const std::string& name)
{
  if (QRNObject* last = get().m_lastTagged)
    setName(last, name);
}

std::string QRNTagManager::getLastTaggedName()
{
  return nameOf(get().m_lastTagged);
}

// A source named "Arc1" gives "Arc1Copy". If that name is taken, setName refuses it and the copy
// keeps the name it had.
void QRNTagManager::setNameToCopy(QRNObject* copy, QRNObject* source)
{
  if (hasName(source))
    setName(copy, nameOf(source) + "Copy");
}

void QRNTagManager::copyName(QRNObject* target, QRNObject* source)
{
  if (!hasName(source))
    return;
  // The name is taken out of the used set first because setName would refuse it. Both objects then
  // carry the same name, backed by a single entry.
  const std::string name = nameOf(source);
  get().m_usedNames.erase(name);
  setName(target, name);
}

// Any thread may destroy an object (the kit's objects live in other
// libraries' threads too): only the object's own entry is cleared.
void QRNTagManager::forget(const QRNObject* object)
{
  QRNObject* expected = const_cast<QRNObject*>(object);
  // Compare and exchange in one step: if another thread has just named a different object, that
  // newer pointer survives.
  g_registry->m_lastTagged.compare_exchange_strong(expected, nullptr);
  if (g_copyCount.load() == 0)
    return;
  std::lock_guard<std::mutex> lock(g_copiesMutex);
  for (QRNTagManager* copy : copies()) {
    // A failed exchange overwrites expected with the value it found, so it must be set again for
    // each copy.
    expected = const_cast<QRNObject*>(object);
    copy->m_lastTagged.compare_exchange_strong(expected, nullptr);
  }
}

// Unlisted types fall back to "Object", so their automatic names run Object1, Object2 and so on.
std::string QRNTagManager::typeWord(int type)
{
  const QRNTagManager& self = get();
  const auto word = self.m_typeNames.find(type);
  return word == self.m_typeNames.end() ? "Object" : word->second;
}

// Gives an empty string both for a null object and for one without a name.
std::string QRNTagManager::nameOf(QRNObject* object)
{
  AttributeImpl* attributes = attributesOf(object);
  if (!attributes)
    return std::string();
  const auto entry = attributes->find(kTag);
  return entry == attributes->end() ? std::string() : AttributeImpl::getString(entry->second);
}

bool QRNTagManager::isUsed(const std::string& name)
{
  return get().m_usedNames.count(name) != 0;
}

#pragma once
// Object names: the text attribute "TAG". One process-wide registry (every
// skin of the process shares it; unlocked, one thread at a time) gives out
// automatic names, a type word and a running number ("Node1", "Segment12"),
// accepts chosen names when free, and derives names for copies. Names are
// not released when their object dies; `reset` forgets them all. A copy
// of the registry is a snapshot that can be assigned back to it.

#include <SkinForge/SkinForgeExport.h>

#include <atomic>
#include <map>
#include <set>
#include <string>

class QRNObject;

class SKINFORGE_EXPORT QRNTagManager
{
public:
  // The registry, created on first use and kept until the process ends.
  static QRNTagManager& get();
  // The four tables copied; a copy forgets a dying object as the registry does.
  QRNTagManager(const QRNTagManager& other);
  QRNTagManager& operator=(const QRNTagManager& other);
  ~QRNTagManager();
  // Forgets every number and name and the last named object.
  static void reset();

  static void setAutomaticNameOfType(QRNObject* object, const std::string& word);
  // The type word of the code ("Object" for a code without one).
  static void setAutomaticNameOfType(QRNObject* object, int type);
  static void setAutomaticName(QRNObject* object);
  // False (nothing changes) when the name is in use; the object's former name is freed.
  static bool setName(QRNObject* object, const std::string& name);
  static void setNameToLastTagged(const std::string& name);
  static std::string getLastTaggedName();
  // The source's name followed by "Copy", when the source has a name and that one is free.
  static void setNameToCopy(QRNObject* copy, QRNObject* source);
  // Moves the source's name to the target; the source keeps its own "TAG".
  static void copyName(QRNObject* target, QRNObject* source);

  // The type word of a code.
  static std::string typeWord(int type);
  // The object's name: its "TAG" text, empty when it has none or another kind of value.
  static std::string nameOf(QRNObject* object);
  static bool isUsed(const std::string& name);

private:
  QRNTagManager();
  // Told of every object's destruction: a dying object stops being the last named one.
  static void forget(const QRNObject* object);

  std::map<int, std::string> m_typeNames;
  std::map<std::string, int> m_nextNumber;
  std::atomic<QRNObject*> m_lastTagged{nullptr};
  std::set<std::string> m_usedNames;
};

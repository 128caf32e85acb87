// Axial hinges of groups: the records a group keeps in "HINGE_DATI_AX"
// (a count k, then k records of 10 numbers) and the model's "HINGE" section
// that lists the hinged groups.

#include "SkinHinges.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNGroup.h>

#include "AntennaTokens.h"
#include "AttributeText.h"

#include <sstream>

namespace {

// Without inserting the key.
std::string valueOf(const std::map<std::string, std::string>& section, const char* key)
{
  const auto it = section.find(key);
  return it == section.end() ? std::string() : it->second;
}

std::string joined(const std::vector<std::string>& tokens)
{
  // The last token is followed by a space too.
  std::string text;
  for (const std::string& t : tokens)
    text += t + " ";
  return text;
}

}  // namespace

SkinHinges::SkinHinges(QRNSkin& s) : skin(s) {}

bool SkinHinges::remove(const std::vector<int>& groups, int hingeIndex)
{
  auto& sections = skin.getAttributeSections();
  // Working copy of the section. It is written back after each hinged group, so the next group in
  // the list starts from the already shortened entries.
  std::map<std::string, std::string> w;
  if (const auto section = sections.find("HINGE"); section != sections.end())
    w = section->second;
  for (const int number : groups) {
    QRNGroup* group = skin.getGroup(number);
    if (!group)
      continue;
    AttributeImpl& a = group->attributeSet();
    if (!a.hasAttribute("HINGE"))
      continue;
    // Only type 0 has its records edited here; a group of another type keeps its attributes.
    if (AntennaTokens::integer(SkinAttributes::text(a, "HINGE_TYPE")) == 0) {
      const int n = AntennaTokens::integer(valueOf(w, "HINGE_AX_NUM_GROUPS"));
      std::vector<std::string> listed = AntennaTokens::split(valueOf(w, "HINGE_AX_GROUPS"));
      // Entries beyond the stored count are ignored: with a count of 2 and three numbers listed,
      // the third is dropped.
      if (n >= 0 && listed.size() > static_cast<std::size_t>(n))
        listed.resize(static_cast<std::size_t>(n));
      // p stays at listed.size() when the group is not listed; otherwise it is the position of the
      // first match.
      std::size_t p = listed.size();
      for (std::size_t i = 0; i < listed.size() && p == listed.size(); ++i)
        if (AntennaTokens::integer(listed[i]) == number)
          p = i;
      const std::vector<std::string> data = AntennaTokens::split(SkinAttributes::text(a, "HINGE_DATI_AX"));
      const int k = data.empty() ? 0 : AntennaTokens::integer(data[0]);
      // A record that is not there is refused: the count would lose one
      // while every record stayed.
      const bool present = hingeIndex >= 0 && hingeIndex < k;
      if (k > 1 && present) {
        std::vector<std::string> kept{std::to_string(k - 1)};
        // Token 0 is the count, so record 1 covers tokens 11 to 20: from = 11, to = 21. With k = 3
        // the result starts with 2, followed by records 0 and 2.
        const std::size_t from = 10 * static_cast<std::size_t>(hingeIndex) + 1, to = from + 10;
        for (std::size_t t = 1; t < data.size(); ++t)
          if (t < from || t >= to)
            kept.push_back(data[t]);
        const std::string text = joined(kept);
        a.setAttribute("HINGE_DATI_AX", text.c_str());
        // The section carries the same record text as the group, so both are rewritten together.
        w["HINGE_DATI_AX"] = text;
      } else if (k == 1 && present) {
        // The group's last record is going, so the group stops being hinged and also leaves the
        // section's list.
        a.removeAttribute("HINGE");
        a.removeAttribute("HINGE_NAME");
        a.removeAttribute("HINGE_DATI_AX");
        a.removeAttribute("HINGE_TYPE");
        if (n == 1) {
          // The count is erased rather than set to 0, because the check after the loop asks only
          // whether the key exists.
          w.erase("HINGE_AX_NUM_GROUPS");
          w.erase("HINGE_AX_GROUPS");
        } else if (p < listed.size()) {
          listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(p));
          w["HINGE_AX_NUM_GROUPS"] = std::to_string(n - 1);
          w["HINGE_AX_GROUPS"] = joined(listed);
        }
      }
    }
    sections["HINGE"] = w;
  }
  // The section survives while at least one of the four hinge kinds still has its count key;
  // without them it is erased, including an empty one stored by the loop.
  bool counted = false;
  for (const char* key : {"HINGE_AX_NUM_GROUPS", "HINGE_PYR_NUM_GROUPS", "HINGE_AZ_NUM_GROUPS", "HINGE_EL_NUM_GROUPS"})
    counted = counted || w.count(key) != 0;
  if (!counted)
    sections.erase("HINGE");
  return false;
}

bool QRNSkin::deleteHinge(std::vector<int> groups, int hingeIndex)
{
  return SkinHinges(*this).remove(groups, hingeIndex);
}

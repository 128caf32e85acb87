// GiD mesh files: the "Coordinates" and "Elements" blocks; the first three
// nodes of each element make a triangle of group 1.

#include "ExchangeFiles.h"
#include "ReadBudget.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/TextHelpers.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Hand-edited and exported files write the keywords in any case.
bool beginsWithWord(const std::string& text, const char* word)
{
  // The length is checked before each character, so a text shorter than the word fails the match
  // instead of being read past its end.
  std::size_t i = 0;
  for (; word[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(word[i]))
      return false;
  return true;
}

}  // namespace

bool QRNSkinReader::loadMeshGiD(const char* path, char solverLetter, double scale)
{
  if (!skin || !path)
    return false;
  // A blank, the default letter in SkinFormatOptions, stands for 'M'.
  if (solverLetter == ' ')
    solverLetter = 'M';
  // Opened once just to see that it can be, before the skin is touched: a path that does not open
  // adds no group.
  std::FILE* probe = std::fopen(path, "r");
  if (!probe) {
    ReadBudget::report("GiD mesh", "the file cannot be opened", "", path);
    return false;
  }
  std::fclose(probe);
  QRNGroup* group = skin->insGroup(1);
  if (!group)
    return false;
  group->elementType = solverLetter;
  std::FILE* file = std::fopen(path, "r");
  if (!file)
    return false;
  // Keyed by node number: no number sizes a table.
  std::unordered_map<long long, QRNMeshVert*> nodes;
  QRNMesh* global = skin->getGlobalMesh();
  enum { Outside, InCoordinates, InElements } block = Outside;
  long long unknown = 0;
  std::vector<std::string> tokens;
  // An empty string from readLine() ends the loop, so the line end may be stripped only after that
  // test.
  for (std::string line = readLine(file); !line.empty(); line = readLine(file)) {
    ExchangeFiles::stripLineEnd(line);
    split(line, " \t,", tokens);
    if (tokens.empty())
      continue;
    // Outside a block only the two keywords count. The whole line is tested, so a keyword after
    // leading blanks does not open a block.
    if (block == Outside) {
      if (beginsWithWord(line, "Coordinates"))
        block = InCoordinates;
      else if (beginsWithWord(line, "Elements"))
        block = InElements;
      continue;
    }
    // Only the first three letters of the first token matter, so "End Coordinates" and "end
    // elements" both close the current block.
    if (beginsWithWord(tokens[0], "end")) {
      block = Outside;
      continue;
    }
    if (block == InCoordinates) {
      long long number = 0;
      if (tokens.size() < 4 || !ExchangeFiles::parseInteger(tokens[0], number))
        continue;
      // A field that holds no number reads as 0. With scale 0.001 a coordinate of 1500 becomes
      // 1.5.
      const QRNReal3D p(ExchangeFiles::parseReal(tokens[1]) * scale, ExchangeFiles::parseReal(tokens[2]) * scale,
                        ExchangeFiles::parseReal(tokens[3]) * scale);
      // A number given twice keeps the later vertex. Elements look their nodes up here, so the
      // coordinates have to come first in the file.
      nodes[number] = global->insVert(p, false, false);
      continue;
    }
    // An element needs its number and three nodes; its number is not read. "7 1 2 3 4" makes the
    // triangle 1, 2, 3.
    if (tokens.size() < 4)
      continue;
    QRNMeshVert* corners[3] = {nullptr, nullptr, nullptr};
    bool readable = true;
    for (int i = 0; i < 3 && readable; ++i) {
      long long number = 0;
      readable = ExchangeFiles::parseInteger(tokens[i + 1], number);
      if (!readable)
        break;
      const auto found = nodes.find(number);
      if (found == nodes.end()) {
        // The loop ends here, so an element counts once however many of its nodes are unknown. One
        // with an unreadable node number is skipped without being counted.
        ++unknown;
        readable = false;
        break;
      }
      corners[i] = found->second;
    }
    if (readable)
      group->getSurfaceMesh()->insTri(corners[0], corners[1], corners[2], false, false);
  }
  std::fclose(file);
  // Skipped elements give a warning, and the import still answers true.
  if (unknown > 0) {
    const std::string text = "GiD import: " + std::to_string(unknown) + " elements skipped (unknown node number).\n";
    QRNSkin::Message(text.c_str(), QRNSkin::MESSAGE_WARNING);
  }
  return true;
}

#pragma once
// Hand-written IGES files for the reader's tests: entities in directory
// order, laid out in 80-column Start, Global, Directory, Parameter and
// Terminate sections, written to a temporary file that is removed with the
// fixture.

#include <string>
#include <vector>

class IgesFixture
{
public:
  struct Entity
  {
    int type = 0;
    // The parameter text, "110,0.,0.,0.,1.,0.,0.;".
    std::string parameters;
    int level = 0;
    int matrix = 0;
    int form = 0;
  };

  // Global section with this units flag; 0 writes no Global section.
  explicit IgesFixture(int unitsFlag = 6) : units(unitsFlag) {}
  ~IgesFixture();
  IgesFixture(const IgesFixture&) = delete;
  IgesFixture& operator=(const IgesFixture&) = delete;

  // The entity's directory sequence number (1, 3, 5, ...).
  int add(const Entity& entity);
  int add(int type, const std::string& parameters, int level = 0, int matrix = 0, int form = 0)
  {
    return add(Entity{type, parameters, level, matrix, form});
  }
  // The sequence the next add will give.
  int next() const { return static_cast<int>(entities.size()) * 2 + 1; }

  std::vector<std::string> lines() const;
  // Writes the lines (or the given ones) and returns the file's path.
  std::string write() const;
  std::string write(const std::vector<std::string>& text) const;

  // Damage for an entity: the parameter line count written in its
  // directory entry, or the pointer its parameter lines carry (-1 keeps).
  struct Override
  {
    int entity = 0;
    int lineCountField = -1;
    int pointer = -1;
  };
  std::vector<Override> overrides;

private:
  int units;
  std::vector<Entity> entities;
  mutable std::vector<std::string> written;
};

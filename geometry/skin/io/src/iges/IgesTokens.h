#pragma once
// The tokens of one assembled IGES parameter text, cut at the parameter
// delimiter (a Hollerith string nH... is one token whatever it holds). Every
// read is bounded by the text: reading past the last token, or a token that
// is not a finite number, leaves the reader failed, and a failed reader
// answers 0 from then on.

#include <cstdint>
#include <string>
#include <vector>

class IgesTokens
{
public:
  IgesTokens(const char* text, char delimiter = ',', char terminator = ';');

  // The first token is the entity number.
  bool isEntity(int type);
  int readInt();
  double readReal();
  // A trailing parameter the file may leave out (IGES defaults).
  double readRealOr(double fallback);
  void skip(int count = 1);
  // Whether at least count * each more tokens are present; false for a
  // negative or overflowing request. Callers ask before allocating.
  bool holds(int64_t count, int64_t each = 1) const;
  bool ok() const { return good; }

  size_t size() const { return tokens.size(); }
  const std::string& token(size_t i) const { return tokens[i]; }

private:
  std::vector<std::string> tokens;
  size_t next = 0;
  bool good = true;
};

#pragma once
// Column access for one line of the EPSG tables.

#include <string>
#include <vector>

namespace CoreRT {
namespace EpsgTable {

// Splits at commas. An empty piece still counts. A piece that starts with a
// double quote runs to its closing quote, so EPSG names such as
// "ETRS89 / TM35FIN(E,N)" keep their commas; a doubled quote inside is one
// quote. The pieces keep their quotes.
std::vector<std::string> split(const std::string& line);

// A text column: without its surrounding quotes when it starts with one.
std::string text(const std::vector<std::string>& pieces, std::size_t column);

// A number column read with formatted input; a missing column or a piece
// that is not a number leaves the value as it was.
void number(const std::vector<std::string>& pieces, std::size_t column, int& value);
void number(const std::vector<std::string>& pieces, std::size_t column, float& value);

}  // namespace EpsgTable
}  // namespace CoreRT

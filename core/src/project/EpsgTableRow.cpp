#include "EpsgTableRow.h"

#include <locale>
#include <sstream>

namespace CoreRT {
namespace EpsgTable {

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            piece += c;
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"')
                    ++i;  // "" stands for one quote; keep one
                else
                    quoted = false;
            }
        } else if (c == ',') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            if (c == '"' && piece.empty())
                quoted = true;
            piece += c;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

std::string text(const std::vector<std::string>& pieces, std::size_t column)
{
    if (column >= pieces.size())
        return std::string();
    const std::string& piece = pieces[column];
    if (!piece.empty() && piece.front() == '"') {
        if (piece.size() < 2)
            return std::string();
        return piece.substr(1, piece.size() - 2);
    }
    return piece;
}

namespace {

template <class T>
void read(const std::vector<std::string>& pieces, std::size_t column, T& value)
{
    if (column >= pieces.size())
        return;
    std::istringstream in(pieces[column]);
    in.imbue(std::locale::classic());
    T parsed{};
    if (in >> parsed)
        value = parsed;
}

}  // namespace

void number(const std::vector<std::string>& pieces, std::size_t column, int& value) { read(pieces, column, value); }
void number(const std::vector<std::string>& pieces, std::size_t column, float& value) { read(pieces, column, value); }

}  // namespace EpsgTable
}  // namespace CoreRT

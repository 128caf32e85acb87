#include <CoreRT/Grid.h>

#include <cmath>
#include <limits>

namespace CoreRT {

namespace {

bool isSeparator(const DataManager::Position<double>& p)
{
    return std::isnan(p.z) || p.z == std::numeric_limits<double>::infinity();
}

// The points of the next line from `next` on; `next` ends past its separator.
std::vector<glm::dvec3> nextLine(const std::vector<DataManager::Position<double>>& positions, std::size_t& next)
{
    std::vector<glm::dvec3> points;
    while (next < positions.size()) {
        const DataManager::Position<double>& p = positions[next++];
        if (isSeparator(p))
            break;
        points.emplace_back(p.x, p.y, p.z);
    }
    return points;
}

}  // namespace

Grid::Grid() = default;

Grid::~Grid() { clear(); }

void Grid::create(const std::vector<DataManager::Position<double>>& positions, double tStep, double lStep,
                  double tLength, double lLength, int nT, int nL)
{
    clear();
    _tStep = tStep;
    _lStep = lStep;

    std::size_t next = 0;
    const OpenGL::Color tColor(1.0f, 1.0f, 1.0f, 0.5f);
    for (int i = 0; i < nT; ++i) {
        GridLine* line = new GridLine(static_cast<unsigned>(i), true, glm::dvec3(i * tStep, 0.0, 0.0), tLength,
                                      nextLine(positions, next));
        line->setColor(tColor);
        _lines.push_back(line);
    }
    const OpenGL::Color lColor = OpenGL::Color::white().transparent(0.5f);
    for (int j = 0; j < nL; ++j) {
        GridLine* line = new GridLine(static_cast<unsigned>(nT > 0 ? nT : 0) + static_cast<unsigned>(j), false,
                                      glm::dvec3(0.0, j * lStep, 0.0), lLength, nextLine(positions, next));
        line->setColor(lColor);
        _lines.push_back(line);
    }
    updateBoundingBox();
}

void Grid::clear()
{
    for (GridLine* line : _lines)
        delete line;
    _lines.clear();
}

void Grid::setColor(const OpenGL::Color& color)
{
    for (GridLine* line : _lines)
        line->setColor(color);
}

void Grid::updateBoundingBox()
{
    _boundingBox = glm::box3();
    for (const GridLine* line : _lines)
        _boundingBox.extend(line->boundingBox());
}

}  // namespace CoreRT

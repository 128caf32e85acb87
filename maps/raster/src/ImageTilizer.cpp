/*
 * Walks a region of an image cell by cell, along each row and then down, giving the grid position
 * of a cell and its part inside the region. InitCells clips the region to the image, derives a
 * half-open range of cells and sets the cursor to the first; GetNextTile moves that cursor and
 * GetProgress reads it. CImageRectizer sets up the same grid with cell sizes its caller may
 * choose.
 */
#include <PixStore/ImageTilizer.h>

#include <PixStore/PixImage.h>

#include "ToolkitTiles.h"

CImageTilizer::CImageTilizer(const CPixImage* image, const TmplRect<int>* region) { Init(image, region); }

bool CImageTilizer::Init(const CPixImage* image, const TmplRect<int>* region)
{
    return InitCells(image, region, image ? image->GetTileWidth() : 0, image ? image->GetTileHeight() : 0);
}

bool CImageTilizer::InitCells(const CPixImage* image, const TmplRect<int>* region, int cellWidth, int cellHeight)
{
    *this = CImageTilizer();
    if (!image || cellWidth <= 0 || cellHeight <= 0)
        return false;
    m_imageRect = image->GetImageRect();
    m_region = region ? region->Intersect(m_imageRect) : m_imageRect;
    // Only the coordinates come from the intersection.
    if (region) {
        m_region.yUp = m_imageRect.yUp;
        m_region.extra = m_imageRect.extra;
    }
    m_tileWidth = cellWidth;
    m_tileHeight = cellHeight;
    if (m_region.IsEmpty())
        return true;
    // Floor division keeps negative corners right.
    m_tiles.x0 = toolkit::FloorDiv(m_region.x0, cellWidth);
    m_tiles.y0 = toolkit::FloorDiv(m_region.y0, cellHeight);
    // Adding cellWidth - 1 before the floor rounds the end up, so a partly covered last column
    // counts. With cells of 128, x from 100 to 300 gives columns 0 to 3, end excluded.
    m_tiles.x1 = toolkit::FloorDiv(m_region.x1 + cellWidth - 1, cellWidth);
    m_tiles.y1 = toolkit::FloorDiv(m_region.y1 + cellHeight - 1, cellHeight);
    m_current.x = m_tiles.x0;
    m_current.y = m_tiles.y0;
    return true;
}

bool CImageTilizer::GetNextTile(TmplPoint<long>& position, TmplRect<int>& rect)
{
    if (m_current.x < m_tiles.x0 || m_current.x >= m_tiles.x1 || m_current.y < m_tiles.y0 ||
        m_current.y >= m_tiles.y1)
        return false;
    position = m_current;
    TmplRect<int> cell(static_cast<int>(m_current.x) * m_tileWidth, static_cast<int>(m_current.y) * m_tileHeight,
                       static_cast<int>(m_current.x + 1) * m_tileWidth, static_cast<int>(m_current.y + 1) * m_tileHeight);
    const TmplRect<int> part = cell.Intersect(m_region);
    rect.x0 = part.x0;
    rect.y0 = part.y0;
    rect.x1 = part.x1;
    rect.y1 = part.y1;
    if (++m_current.x >= m_tiles.x1) {
        m_current.x = m_tiles.x0;
        ++m_current.y;
    }
    return true;
}

double CImageTilizer::GetProgress() const
{
    // The cursor is already past the tile last handed out, so that tile counts as done: four calls
    // on a 3 by 2 grid give 4 / 6, about 66.7.
    const long columns = m_tiles.x1 - m_tiles.x0;
    const long count = columns * (m_tiles.y1 - m_tiles.y0);
    if (count <= 0)
        return 100.0;
    const long done = (m_current.y - m_tiles.y0) * columns + (m_current.x - m_tiles.x0);
    return static_cast<double>(done) * 100.0 / static_cast<double>(count);
}

CImageRectizer::CImageRectizer(const CPixImage* image, const TmplRect<int>* region, int cellWidth, int cellHeight)
{
    if (image)
        Init(image, region, cellWidth, cellHeight);
}

bool CImageRectizer::Init(const CPixImage* image, const TmplRect<int>* region, int cellWidth, int cellHeight)
{
    if (!image)
        return InitCells(nullptr, region, 0, 0);
    // Each axis falls back to the image's tile size separately when its cell size is zero or
    // negative.
    return InitCells(image, region, cellWidth > 0 ? cellWidth : image->GetTileWidth(),
                     cellHeight > 0 ? cellHeight : image->GetTileHeight());
}

/*
 * Maps pixels to map coordinates through one tie point pair and a scale per axis. The three
 * parameter arrays are the source of truth, and the setters end in UpdateTransform, which rebuilds
 * the forward and inverse matrices of the affine base from them. Code that writes the arrays
 * directly must make that call too, or point conversion goes on with the old matrices.
 */
#include <MapImage/LinearTransform.h>

#include <ImagePrims/Matrix.h>

#include <cstring>

namespace {

void linearCopy3(double* to, const double* from) { std::memcpy(to, from, 3 * sizeof(double)); }

}  // namespace

CLinearTransform::CLinearTransform(const double* mapTie, const double* pixelTie, const double* scale)
    : CAffineTransform(static_cast<const double (*)[3]>(nullptr), static_cast<double**>(nullptr))
{
    // The base gets null inputs, and its matrices are filled here.
    SetParameters(mapTie, pixelTie, scale);
}

CLinearTransform::CLinearTransform(const CLinearTransform& other) : CAffineTransform(other)
{
    SetParameters(other.m_mapTie, other.m_pixelTie, other.m_scale);
}

CLinearTransform& CLinearTransform::operator=(const CLinearTransform& other)
{
    if (this == &other)
        return *this;
    CAffineTransform::operator=(other);
    // The arrays are copied beside the base matrices, so nothing has to be recomputed.
    linearCopy3(m_mapTie, other.m_mapTie);
    linearCopy3(m_pixelTie, other.m_pixelTie);
    linearCopy3(m_scale, other.m_scale);
    return *this;
}

CLinearTransform::~CLinearTransform() = default;

bool CLinearTransform::IsSameTransform(const CPixCoordTransform* other) const
{
    return CAffineTransform::IsSameTransform(other);
}

CPixCoordTransform* CLinearTransform::CreateCopy() const { return WholeCopy(new CLinearTransform(*this), *this); }

bool CLinearTransform::UpdateTransform()
{
    const double X = m_mapTie[0], Y = m_mapTie[1];
    const double I = m_pixelTie[0], J = m_pixelTie[1];
    const double sx = m_scale[0], sy = m_scale[1];
    // Rows count downwards while map Y grows upwards, hence -sy. With map tie (1000, 2000), pixel
    // tie (10, 20) and scale 2 the offsets are 980 and 2040, so pixel (10, 20) gives (1000, 2000)
    // and row 21 gives Y 1998.
    const double direct[9] = {sx, 0, X - I * sx, 0, -sy, Y + J * sy, 0, 0, 1};
    std::memcpy(m_params, direct, sizeof direct);
    // Inverted into a local array, so m_inverse changes only on success. The determinant is -sx *
    // sy, so a zero scale has no inverse.
    double inverse[9];
    if (ImagePrims::invert3x3(direct, inverse) != ImagePrims::StsOk)
        return false;
    std::memcpy(m_inverse, inverse, sizeof inverse);
    return true;
}

bool CLinearTransform::SameScale(const CPixCoordTransform* other) const
{
    const auto* linear = dynamic_cast<const CLinearTransform*>(other);
    if (!linear)
        return false;
    // Compares the bytes of the X and Y scales only; the third is ignored.
    return std::memcmp(m_scale, linear->m_scale, 2 * sizeof(double)) == 0;
}

void CLinearTransform::SetIdentityParams()
{
    const double zero[3] = {0, 0, 0};
    const double one[3] = {1, 1, 1};
    linearCopy3(m_mapTie, zero);
    linearCopy3(m_pixelTie, zero);
    linearCopy3(m_scale, one);
}

bool CLinearTransform::SetParameters(const double* mapTie, const double* pixelTie, const double* scale)
{
    // Null arguments end up as identity values. The reset comes first, so the arguments must not
    // point into this object's own arrays.
    SetIdentityParams();
    if (mapTie)
        linearCopy3(m_mapTie, mapTie);
    if (pixelTie)
        linearCopy3(m_pixelTie, pixelTie);
    if (scale)
        linearCopy3(m_scale, scale);
    return UpdateTransform();
}

bool CLinearTransform::SetTiePoints(const double* mapTie, const double* pixelTie)
{
    // Unlike in SetParameters, null keeps the present tie point.
    if (mapTie)
        linearCopy3(m_mapTie, mapTie);
    if (pixelTie)
        linearCopy3(m_pixelTie, pixelTie);
    return UpdateTransform();
}

bool CLinearTransform::SetScale(double sx, double sy)
{
    m_scale[0] = sx;
    m_scale[1] = sy;
    m_scale[2] = 1;
    return UpdateTransform();
}

bool CLinearTransform::ShiftTransform(double dx, double dy)
{
    m_mapTie[0] += dx;
    m_mapTie[1] += dy;
    return UpdateTransform();
}

bool CLinearTransform::ScaleTransform(double fx, double fy)
{
    // The tie point stays fixed while the map around it is stretched.
    m_scale[0] *= fx;
    m_scale[1] *= fy;
    return UpdateTransform();
}

bool CLinearTransform::GetParameters(double* mapTie, double* pixelTie, double* scale) const
{
    if (mapTie)
        linearCopy3(mapTie, m_mapTie);
    if (pixelTie)
        linearCopy3(pixelTie, m_pixelTie);
    if (scale)
        linearCopy3(scale, m_scale);
    return true;
}

bool CLinearTransform::GetTiePoints(double* mapTie, double* pixelTie) const
{
    return GetParameters(mapTie, pixelTie, nullptr);
}

bool CLinearTransform::GetScale(double* scale) const
{
    // Unlike in GetParameters, the target is required and needs room for three doubles.
    linearCopy3(scale, m_scale);
    return true;
}

#pragma once
// Filter kernels of the image toolkit. A linear kernel is n x n coefficients
// in row order (32-bit integers for 8- and 16-bit images, floats for float
// images, copied as raw bytes), a divisor for the integer filters and an
// anchor stored in the primitives' convolution convention: n - 1 - the
// caller's anchor. Column kernels hold the taps of a decimating column filter.

#include <PixStore/PixStoreExport.h>
#include <PixStore/TmplPoint.h>

#include <cstdint>

class PIXSTORE_EXPORT CLinearFilterKernel {
public:
    CLinearFilterKernel();
    // anchor null: the centre ((n - 1) / 2, (n - 1) / 2).
    CLinearFilterKernel(int n, int byteCount, const char* coefficients, int divisor, const TmplPoint<long>* anchor);
    CLinearFilterKernel(const CLinearFilterKernel& other);
    CLinearFilterKernel& operator=(const CLinearFilterKernel& other);
    virtual ~CLinearFilterKernel();

    int GetSize() const { return m_size; }
    int GetDivisor() const { return m_divisor; }
    // The stored anchor (primitives' convention).
    int GetAnchorX() const { return m_anchorX; }
    int GetAnchorY() const { return m_anchorY; }
    const std::int32_t* GetIntCoefficients() const { return reinterpret_cast<const std::int32_t*>(m_coefficients); }
    const float* GetFloatCoefficients() const { return reinterpret_cast<const float*>(m_coefficients); }
    float* GetFloatCoefficients() { return reinterpret_cast<float*>(m_coefficients); }
    // Bytes held (n x n x 4 when built by a derived kernel).
    int GetByteCount() const { return m_byteCount; }

protected:
    void Assign(int n, int byteCount, const char* coefficients, int divisor, int anchorX, int anchorY);

    int m_size = 0;
    char* m_coefficients = nullptr;
    int m_byteCount = 0;
    int m_divisor = 1;
    int m_anchorX = 0;
    int m_anchorY = 0;
};

// A float cone of radius r summing to 1: 1 - ((1 - edge) / (r + 0.5)) * distance
// from the centre where positive, 0 elsewhere.
class PIXSTORE_EXPORT CLinearRadialFilterFP : public CLinearFilterKernel {
public:
    CLinearRadialFilterFP(int r, float edge);
    ~CLinearRadialFilterFP() override;

    float GetVertexValue() const;
    float GetSectionIntegral() const;
    void ScaleKernel(float s);

private:
    int m_radius;
};

// (1, 1, 1, 5) / 8 with anchor cell (1, 1): the weighted 2 x 2 pre-filter of 8-bit reductions.
class PIXSTORE_EXPORT C2x2PyrDownKernel : public CLinearFilterKernel {
public:
    C2x2PyrDownKernel();
    ~C2x2PyrDownKernel() override;
};

// The same in floats (0.125, 0.125, 0.125, 0.625).
class PIXSTORE_EXPORT C2x2PyrDownKernelFP : public CLinearFilterKernel {
public:
    C2x2PyrDownKernelFP();
    ~C2x2PyrDownKernelFP() override;
};

class PIXSTORE_EXPORT CColumnFilterKernel {
public:
    CColumnFilterKernel(int taps, int byteCount, const char* coefficients);
    CColumnFilterKernel(const CColumnFilterKernel&) = delete;
    CColumnFilterKernel& operator=(const CColumnFilterKernel&) = delete;
    virtual ~CColumnFilterKernel();

    int GetTapCount() const { return m_taps; }
    const std::int16_t* GetShortTaps() const { return reinterpret_cast<const std::int16_t*>(m_coefficients); }
    const float* GetFloatTaps() const { return reinterpret_cast<const float*>(m_coefficients); }

protected:
    int m_taps;
    char* m_coefficients;
};

// Taps (1, 4, 1) for 8-bit images.
class PIXSTORE_EXPORT C3x3ColPyrDownKernel : public CColumnFilterKernel {
public:
    C3x3ColPyrDownKernel();
    ~C3x3ColPyrDownKernel() override;
};

// Taps (1/6, 2/3, 1/6) for float images.
class PIXSTORE_EXPORT C3x3ColPyrDownKernelFP : public CColumnFilterKernel {
public:
    C3x3ColPyrDownKernelFP();
    ~C3x3ColPyrDownKernelFP() override;
};

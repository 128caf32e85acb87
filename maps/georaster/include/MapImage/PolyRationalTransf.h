#pragma once
// CPolyRationalTransf: a plane-to-plane mapping by rational polynomials
// fitted by least squares to point pairs, with one fit for each direction
// (the inverse is fitted, never inverted). CRationalFit is one direction:
// coordinates normalised to [-1, 1] by centre and half range, numerator
// of total degree p over a denominator of degree q whose constant term is 1.
//
// An unfitted direction, or a zero denominator, leaves points as they are
// and still answers success. Evaluation keeps its scratch on the stack, so
// one fit may map on several threads at once.

#include <MapImage/MapImageExport.h>
#include <PixStore/PixCoordTransform.h>

#include <vector>

class MAPIMAGE_EXPORT CRationalFit {
public:
    enum { kMaxDegree = 10 };

    // Normalises n pairs (x, y) -> (u, v); nothing is prepared for n = 0.
    void Prepare(const double* x, const double* y, const double* u, const double* v, unsigned n);
    // Solves both coordinate systems; false (unfitted) when unprepared, a
    // coordinate has no range, a degree is out of 0..kMaxDegree or a solve fails.
    bool Solve(int numeratorDegree, int denominatorDegree);
    // Maps (x, y) in place when fitted.
    void Evaluate(double& x, double& y) const;

    bool IsPrepared() const { return m_prepared; }
    bool IsFitted() const { return m_fitted; }
    int Unknowns() const { return m_unknowns; }
    int NumeratorTerms() const { return m_numeratorTerms; }
    int DenominatorTerms() const { return m_denominatorTerms; }
    const std::vector<double>& CoefficientsU() const { return m_coeffU; }
    const std::vector<double>& CoefficientsV() const { return m_coeffV; }

    // The (d + 2)(d + 1) / 2 monomials of degree d at (x, y): by total
    // degree, within one by falling power of x.
    static void Monomials(int degree, double x, double y, double* out);

private:
    unsigned m_count = 0;
    bool m_prepared = false;
    double m_centre[4] = {0, 0, 0, 0};
    double m_halfRange[4] = {1, 1, 1, 1};
    std::vector<double> m_normalised[4];
    bool m_rangeOk = false;
    bool m_fitted = false;
    int m_numeratorDegree = -1;
    int m_denominatorDegree = -1;
    int m_numeratorTerms = 0;
    int m_denominatorTerms = 0;
    int m_unknowns = 0;
    std::vector<double> m_coeffU;  // b0 = 1, b1 .. b(nD-1), a0 .. a(nN-1)
    std::vector<double> m_coeffV;
};

class MAPIMAGE_EXPORT CPolyRationalTransf : public CPixCoordTransform {
public:
    using CPixCoordTransform::DirectTransform;
    using CPixCoordTransform::InverseTransform;

    CPolyRationalTransf(int numeratorDegree = 1, int denominatorDegree = 0);
    CPolyRationalTransf(const CPolyRationalTransf&) = delete;
    CPolyRationalTransf& operator=(const CPolyRationalTransf&) = delete;
    ~CPolyRationalTransf() override;

    // Not comparable: always false.
    bool IsSameTransform(const CPixCoordTransform* other) const override;
    // Not copyable: always null.
    CPixCoordTransform* CreateCopy() const override;
    bool DirectTransform(int n, double* xy, int step) const override;
    bool DirectTransform(int n, double* x, double* y, int step) const override;
    bool InverseTransform(int n, double* xy, int step) const override;
    bool InverseTransform(int n, double* x, double* y, int step) const override;

    // Replaces both fits: (x, y) -> (u, v) and back.
    void Fit(const double* x, const double* y, const double* u, const double* v, unsigned n);
    // Both directions fitted.
    bool IsFitted() const;
    const CRationalFit* GetDirectFit() const { return m_direct; }
    const CRationalFit* GetInverseFit() const { return m_inverse; }

private:
    CRationalFit* m_direct = nullptr;
    CRationalFit* m_inverse = nullptr;
    int m_numeratorDegree;
    int m_denominatorDegree;
};

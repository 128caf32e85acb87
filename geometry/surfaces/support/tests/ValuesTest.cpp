// Values and dense linear algebra: the cases their rules fix.
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNTensor.h>
#include <SurfKit/QRNVector.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Fills row by row: value k lands at (k / columns, k % columns), so with 3 columns value 4 goes to
// (1, 1). The list must not hold more than rows * columns values, since nothing here checks the
// count; a shorter list leaves the tail as the constructor set it.
QRNMatrix matrixOf(int rows, int columns, std::initializer_list<double> values)
{
  QRNMatrix m(rows, columns);
  int k = 0;
  for (double v : values) {
    m(k / columns, k % columns) = v;
    ++k;
  }
  return m;
}

QRNVector vectorOf(std::initializer_list<double> values)
{
  QRNVector v(static_cast<int>(values.size()));
  int k = 0;
  for (double x : values)
    v[k++] = x;
  return v;
}

TEST(QRNMatrixTest, ConstructorsAndStorage)
{
  // One argument gives an identity matrix, two give a zero-filled one, so QRNMatrix(3) and
  // QRNMatrix(3, 3) differ.
  const QRNMatrix identity(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(identity(r, c), r == c ? 1.0 : 0.0);
  QRNMatrix zeros(2, 3);
  EXPECT_EQ(zeros.getRowCount(), 2);
  EXPECT_EQ(zeros.getColumnCount(), 3);
  zeros(1, 2) = 7.0;
  // 49 is 7 squared, which also proves that the other five elements start at zero.
  EXPECT_EQ(zeros.squaredNorm(), 49.0);
  // Row-major: (1, 2) is the sixth element, which the 3x2 transpose holds at (2, 1).
  EXPECT_EQ(QRNMatrix::transposed(zeros)(2, 1), 7.0);
  const QRNMatrix3D m3(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const QRNMatrix fromSmall(m3);
  EXPECT_EQ(fromSmall(1, 0), 4.0);
  // The target begins with another size on purpose: assignment has to take over the source's
  // dimensions as well as its values.
  QRNMatrix assigned(5, 5);
  assigned = m3;
  EXPECT_EQ(assigned, fromSmall);
  QRNMatrix copy(1, 1);
  copy = zeros;
  EXPECT_EQ(copy, zeros);
  // Writing to the copy must leave zeros alone, so the two cannot share storage.
  copy(0, 0) = 1.0;
  EXPECT_NE(copy, zeros);
  EXPECT_DOUBLE_EQ(matrixOf(1, 2, {3, 4}).norm(), 5.0);

  // The empty matrix and a moved-from one hold nothing and take copies and
  // moves like any other.
  QRNMatrix empty;
  EXPECT_EQ(empty.getRowCount(), 0);
  EXPECT_EQ(empty.squaredNorm(), 0.0);
  EXPECT_EQ(QRNMatrix(empty), empty);
  // The 1.0 written above tells this matrix apart from zeros, so the moved values are known to
  // come from copy.
  QRNMatrix moved(std::move(copy));
  EXPECT_EQ(moved(0, 0), 1.0);
  EXPECT_EQ(copy.getRowCount(), 0);
  EXPECT_EQ(copy.getColumnCount(), 0);
  copy = zeros;
  EXPECT_EQ(copy, zeros);
  empty = matrixOf(1, 2, {3, 4});
  EXPECT_EQ(empty, matrixOf(1, 2, {3, 4}));
  copy = std::move(empty);
  EXPECT_EQ(copy, matrixOf(1, 2, {3, 4}));
}

TEST(QRNMatrixTest, MismatchedSizesAnswerTheLeftOperand)
{
  const QRNMatrix a = matrixOf(2, 2, {1, 2, 3, 4});
  const QRNMatrix b = matrixOf(2, 3, {1, 1, 1, 1, 1, 1});
  EXPECT_EQ(a + b, a);
  EXPECT_EQ(a - b, a);
  // The inner sizes 3 and 2 disagree, so no product exists and the left factor comes back.
  EXPECT_EQ(b * b, b);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  const QRNVector v3 = vectorOf({1, 2, 3});
  // The result type is a vector, so here the vector operand is returned although the matrix stands
  // on the left.
  EXPECT_EQ(a * v3, v3);
  EXPECT_EQ(v3 * a, v3);
}

TEST(QRNMatrixTest, Arithmetic)
{
  const QRNMatrix a = matrixOf(2, 3, {1, 2, 3, 4, 5, 6});
  const QRNMatrix b = matrixOf(3, 2, {7, 8, 9, 10, 11, 12});
  // The first element is 1*7 + 2*9 + 3*11 = 58, the last 4*8 + 5*10 + 6*12 = 154.
  EXPECT_EQ(a * b, matrixOf(2, 2, {58, 64, 139, 154}));
  EXPECT_EQ(a + a, a * 2);
  EXPECT_EQ(a - a, QRNMatrix(2, 3));
  EXPECT_EQ(2.0f * a, a * 2.0);
  // Powers of two keep division and multiplication by the reciprocal exact, so strict equality is
  // fair here.
  EXPECT_EQ(a / 4, a * 0.25);
  EXPECT_EQ(a / 2.0f, a * 0.5);
  EXPECT_EQ(a * vectorOf({1, 0, -1}), vectorOf({-2, -2}));
  EXPECT_EQ(vectorOf({1, -1}) * a, vectorOf({-3, -3, -3}));
  QRNMatrix nan = a;
  nan(0, 0) = std::numeric_limits<double>::quiet_NaN();
  // Equality follows the elements, so a NaN makes a matrix unequal even to itself; a shortcut on
  // the object's address would break this.
  EXPECT_FALSE(nan == nan);
}

TEST(QRNMatrixTest, Inversion)
{
  // The zero at (0, 0) cannot serve as a pivot, so inversion succeeds only if rows are exchanged.
  // The matrix is its own inverse.
  const QRNMatrix swap = matrixOf(2, 2, {0, 1, 1, 0});
  QRNMatrix out(2, 2);
  ASSERT_EQ(swap.invert(out), 1);
  EXPECT_EQ(out, swap);

  // Nonzero, recognisable contents reveal any write to the output by an inversion that fails.
  const QRNMatrix marker = matrixOf(2, 2, {5, 6, 7, 8});
  const struct
  {
    QRNMatrix m;
    QRNMatrix out;
  } failures[] = {
      {matrixOf(2, 2, {1, 2, 2, 4}), marker},  // singular
      {matrixOf(2, 2, {1, 0, 0, 1}), QRNMatrix(3, 3)},  // wrongly sized output
      {matrixOf(2, 3, {1, 0, 0, 0, 1, 0}), marker},  // not square
  };
  for (const auto& failure : failures) {
    QRNMatrix target = failure.out;
    EXPECT_EQ(failure.m.invert(target), 0);
    EXPECT_EQ(target, failure.out);
  }

  // The row with -3 is the strictly larger pivot; the result is the same inverse either way.
  const QRNMatrix m = matrixOf(3, 3, {1, 2, 0, -3, 1, 1, 2, 0, 1});
  QRNMatrix inverse(3, 3);
  ASSERT_EQ(m.invert(inverse), 1);
  const QRNMatrix product = m * inverse;
  // The determinant is 11, so the inverse holds elevenths that binary doubles round; hence a
  // tolerance instead of equality.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-14);
  QRNMatrix empty(0, 0), emptyOut(0, 0);
  // A 0 x 0 matrix counts as invertible: success is 1 with nothing to compute.
  EXPECT_EQ(empty.invert(emptyOut), 1);
}

TEST(QRNMatrixTest, RemoveAndOrthonormal)
{
  QRNMatrix m = matrixOf(3, 2, {1, 2, 3, 4, 5, 6});
  const QRNMatrix before = m;
  // The first argument picks the dimension (0 rows, 1 columns), the second the index in it. These
  // three calls give an index past the end, an unknown dimension and a negative index, and each
  // must change nothing.
  m.remove(0, 5);
  m.remove(2, 0);
  m.remove(1, -1);
  EXPECT_EQ(m, before);
  m.remove(0, 1);
  EXPECT_EQ(m, matrixOf(2, 2, {1, 2, 5, 6}));
  QRNMatrix wide = matrixOf(2, 3, {1, 2, 3, 4, 5, 6});
  wide.remove(1, 1);
  EXPECT_EQ(wide, matrixOf(2, 2, {1, 3, 4, 6}));

  const double c = std::cos(0.3), s = std::sin(0.3);
  EXPECT_TRUE(matrixOf(3, 3, {c, -s, 0, s, c, 0, 0, 0, 1}).isOrthonormal());
  // The rows are orthonormal, but a matrix that is not square is refused. The next two fail on
  // parallel unit rows and on a row of length 2.
  EXPECT_FALSE(matrixOf(2, 3, {1, 0, 0, 0, 1, 0}).isOrthonormal());
  EXPECT_FALSE(matrixOf(2, 2, {1, 0, 1, 0}).isOrthonormal());
  EXPECT_FALSE(matrixOf(2, 2, {2, 0, 0, 1}).isOrthonormal());
}

TEST(QRNVectorTest, Rules)
{
  QRNVector a = vectorOf({1, 2, 3});
  // The left operand keeps its length: missing elements on the right leave its tail untouched, and
  // surplus ones are ignored.
  a += vectorOf({1, 1});
  EXPECT_EQ(a, vectorOf({2, 3, 3}));
  QRNVector b = vectorOf({1, 2});
  b += vectorOf({1, 1, 1});
  EXPECT_EQ(b, vectorOf({2, 3}));
  b -= vectorOf({2});
  EXPECT_EQ(b, vectorOf({0, 3}));
  // A shorter right operand is added over its own length only (no read past it).
  EXPECT_EQ(vectorOf({1, 2, 3}) + vectorOf({1}), vectorOf({2, 2, 3}));
  EXPECT_EQ(vectorOf({1, 2, 3}) - vectorOf({1}), vectorOf({0, 2, 3}));
  EXPECT_EQ(vectorOf({1, 2}) + vectorOf({1, 1, 1}), vectorOf({2, 3}));
  // Unlike the sums, dot does not work over the common length, which would give 1 + 4 = 5;
  // differing sizes answer 0.
  EXPECT_EQ(vectorOf({1, 2}).dot(vectorOf({1, 2, 3})), 0.0);
  EXPECT_EQ(vectorOf({1, 2}).dot(vectorOf({3, 4})), 11.0);
  // A zero vector has no direction and comes back unchanged instead of turning into NaN.
  EXPECT_EQ(vectorOf({0, 0}).normalized(), vectorOf({0, 0}));
  EXPECT_EQ(vectorOf({3, 4}).normalized(), vectorOf({0.6, 0.8}));
  // Comparison with a 3D point tolerates a difference of 1e-9, but the sizes must match, as the
  // next line shows.
  EXPECT_TRUE(vectorOf({1, 2, 3}) == QRNReal3D(1, 2, 3 + 1e-9));
  EXPECT_TRUE(vectorOf({1, 2, 3, 4}) != QRNReal3D(1, 2, 3));
  EXPECT_EQ(vectorOf({-5, 2}).maxAbs(), 5.0);
  EXPECT_EQ(QRNVector().maxAbs(), 0.0);
  EXPECT_EQ(-vectorOf({1, -2}), vectorOf({-1, 2}));
  EXPECT_EQ(vectorOf({1, 2}) * 2.0, vectorOf({2, 4}));
  EXPECT_EQ(vectorOf({1, 2}) / 4.0, vectorOf({0.25, 0.5}));
  QRNVector c = vectorOf({2, 4});
  // The operator both returns the quotient and stores it in c, so the two are checked separately.
  EXPECT_EQ(c /= 2.0, vectorOf({1, 2}));
  EXPECT_EQ(c, vectorOf({1, 2}));
  // Division by zero is not intercepted; the IEEE infinity passes through.
  EXPECT_TRUE(std::isinf((vectorOf({1}) / 0.0)[0]));
  QRNVector p;
  p = QRNReal3D(1, 2, 3);
  EXPECT_EQ(p.size(), 3);
  EXPECT_EQ(p, QRNReal3D(1, 2, 3));
  EXPECT_EQ(vectorOf({3, 4}).norm(), 5.0);
  EXPECT_NE(vectorOf({1, 2}), vectorOf({1, 2 + 1e-7}));
}

TEST(QRNRealTest, SmallValueOperations)
{
  QRNReal2D a(1, 2);
  a += QRNReal2D(0.5, -1);
  EXPECT_EQ(a.x, 1.5);
  EXPECT_EQ(a.y, 1.0);

  // The axis is that of the largest absolute component, and a tie goes to the later axis: |-3| =
  // |3| gives 1, and the zero vector gives 2.
  const struct
  {
    QRNReal3D v;
    int axis;
  } axes[] = {{{-3, 3, 1}, 1}, {{2, 0, -2}, 2}, {{5, 1, 1}, 0}, {{1, 3, 2}, 1}, {{0, 0, 0}, 2}};
  for (const auto& c : axes)
    EXPECT_EQ(c.v.dominantAxis(), c.axis);

  EXPECT_TRUE(QRNReal3D(1, 2, 3).isFinite());
  EXPECT_FALSE(QRNReal3D(1, std::numeric_limits<double>::infinity(), 3).isFinite());
  EXPECT_FALSE(QRNReal3D(std::nan(""), 0, 0).isFinite());

  const QRNReal3D unit = QRNReal3D(0, 3, 4).versor();
  EXPECT_DOUBLE_EQ(unit.y, 0.6);
  EXPECT_DOUBLE_EQ(unit.z, 0.8);
  // A length this small is treated as zero, and the answer is the zero vector, not a unit one.
  EXPECT_EQ(QRNReal3D(1e-17, 0, 0).versor(), QRNReal3D());
  EXPECT_TRUE(QRNReal3D(0.5, 0.5, 0.5).isShorterThan(1.0));
  EXPECT_FALSE(QRNReal3D(0.7, 0.7, 0.0).isShorterThan(0.9));  // each below, the length above
  // The comparison is strict: a length equal to the limit is not shorter.
  EXPECT_FALSE(QRNReal3D(0, 0, 1).isShorterThan(1.0));
  EXPECT_TRUE(QRNReal3D(1, 1, 1).isEqual(QRNReal3D(1.05, 1, 1), 0.1));
  // Each coordinate differs by 0.08, within 0.1, but the distance is about 0.139, so the tolerance
  // bounds the distance.
  EXPECT_FALSE(QRNReal3D(1, 1, 1).isEqual(QRNReal3D(1.08, 1.08, 1.08), 0.1));
  EXPECT_FALSE(QRNReal3D(1, 1, 1).isEqual(QRNReal3D(1.2, 1, 1), 0.1));

  EXPECT_TRUE(QRNReal2D(0.5, 0.5).isShorterThan(1.0));
  EXPECT_FALSE(QRNReal2D(0.8, 0.8).isShorterThan(1.0));
}

TEST(QRNMatrix3DTest, ProductsInverseAndDeterminant)
{
  const QRNMatrix3D m(2, 0, 1, 1, 3, 0, 0, 1, 4);
  EXPECT_DOUBLE_EQ(m.determinant(), 2 * 12 + 1 * 1 - 0);
  const QRNMatrix3D product = m * m.inverse();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-15);
  // The second row is twice the first, so the determinant vanishes, exactly with these small
  // integers.
  EXPECT_EQ(QRNMatrix3D(1, 2, 3, 2, 4, 6, 0, 0, 1).determinant(), 0.0);
  // Three vectors become the columns, whereas nine scalars are read row by row; (1, 0) is
  // therefore the first vector's y.
  const QRNMatrix3D columns(QRNReal3D(1, 2, 3), QRNReal3D(4, 5, 6), QRNReal3D(7, 8, 9));
  EXPECT_EQ(columns(1, 0), 2.0);
  EXPECT_EQ(columns(0, 2), 7.0);
  EXPECT_EQ(m * QRNReal3D(1, 1, 1), QRNReal3D(3, 4, 5));
  QRNMatrix3D assigned;
  assigned = QRNMatrix(2, 2);  // not 3x3: unchanged
  EXPECT_EQ(assigned, QRNMatrix3D());
  assigned = QRNMatrix(m);
  EXPECT_EQ(assigned, m);
}

TEST(QRNTensorTest, IndexingCopiesAndReallocation)
{
  QRNTensor<QRNReal3D, 2> net(2, 3);
  EXPECT_EQ(net.count(), 6);
  EXPECT_EQ(net(1, 2), QRNReal3D());
  net(1, 2) = QRNReal3D(1, 2, 3);
  // The last index runs fastest: (1, 2) in a 2 x 3 net is element 1 * 3 + 2 = 5.
  EXPECT_EQ(net.data()[1 * 3 + 2], QRNReal3D(1, 2, 3));
  QRNTensor<QRNReal3D, 2> copy(net);
  net(1, 2) = QRNReal3D();
  EXPECT_EQ(copy(1, 2), QRNReal3D(1, 2, 3));
  // Self-assignment must keep the elements; releasing the old storage before copying would lose
  // them.
  copy = copy;
  EXPECT_EQ(copy(1, 2), QRNReal3D(1, 2, 3));
  // One zero extent makes the whole tensor empty, and its data pointer is then null.
  copy.allocate(0, 4);
  EXPECT_EQ(copy.count(), 0);
  EXPECT_EQ(copy.data(), nullptr);

  QRNTensor<double, 3> blend(2, 3, 4);
  blend(1, 2, 3) = 5.0;
  // The same order in three dimensions: (1 * 3 + 2) * 4 + 3 = 23, the last of 24 elements.
  EXPECT_EQ(blend.data()[(1 * 3 + 2) * 4 + 3], 5.0);
  QRNTensor<double, 3> assigned;
  assigned = blend;
  EXPECT_EQ(assigned.size(2), 4);
  EXPECT_EQ(assigned(1, 2, 3), 5.0);
}

}  // namespace

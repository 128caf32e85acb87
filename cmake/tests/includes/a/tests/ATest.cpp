// An empty test that passes whenever it is built and run.
TEST(A, Nothing) {}

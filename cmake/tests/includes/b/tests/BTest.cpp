// Has no assertions, so only compiling and registering it matter.
TEST(B, Nothing) {}

// A stand-in for the CAD converter: writes its arguments, then its
// environment in the order it received it, one a line, to "<input>.argv",
// and exits 3.

#include <cstdio>
#include <string>

extern char** environ;

int main(int argc, char** argv)
{
  if (argc < 2)
    return 2;
  std::FILE* out = std::fopen((std::string(argv[1]) + ".argv").c_str(), "w");
  if (!out)
    return 2;
  for (int i = 0; i < argc; ++i)
    std::fprintf(out, "%s\n", argv[i]);
  for (char** e = environ; e && *e; ++e)
    std::fprintf(out, "%s\n", *e);
  std::fclose(out);
  return 3;
}

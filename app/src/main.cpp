// 7310FX: the field program of the ground-penetrating radar.
#include "ProgramMain.h"

int main(int argc, char** argv) { return Scandor::programMain(argc, argv); }

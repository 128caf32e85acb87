#pragma once
// The line forms of the text geometry records, shared by every writer and
// reader of the kit. Records are written with "%.30g" (every double reads
// back bit for bit) and read with scanf semantics: a tab or newline of a form
// matches any run of white space, "%lf" skips white space before a number and
// each "%c" consumes exactly one character, so a parenthesis, comma or blank
// of the written form may be any single character, but white space between a
// number and the separator after it stops the line.
//
// Every conversion runs in the C locale whatever the program's locale is (a
// host that sets LC_NUMERIC to a comma locale must not corrupt model files).
// The files are untrusted: each reader returns false when its conversions fall
// short, and a record with such a line is rejected by its reader.

#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>
#include <vector>

namespace RecordGrammar {

// fprintf and fscanf in the C locale; fscanf's result is the conversion count (or EOF).
SURFKIT_EXPORT int printC(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
SURFKIT_EXPORT int scanC(std::FILE* file, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// "\t" keyword "\n".
SURFKIT_EXPORT void writeKeyword(std::FILE* file, const char* keyword);

// "\t%d\n"
SURFKIT_EXPORT void writeCount(std::FILE* file, int count);
SURFKIT_EXPORT bool readCount(std::FILE* file, int& count);
// "\t%d %d\n", read as "\t%d%c%d\n".
SURFKIT_EXPORT void writeCounts(std::FILE* file, int first, int second);
SURFKIT_EXPORT bool readCounts(std::FILE* file, int& first, int& second);
// "\t(%.30g,%.30g,%.30g)\n", read as "\t%c%lf%c%lf%c%lf%c\n".
SURFKIT_EXPORT void writePoint(std::FILE* file, const QRNReal3D& p);
SURFKIT_EXPORT bool readPoint(std::FILE* file, QRNReal3D& p);
// "\t%.30g,%.30g\n", read as "\t%lf%c%lf\n".
SURFKIT_EXPORT void writePair(std::FILE* file, double a, double b);
SURFKIT_EXPORT bool readPair(std::FILE* file, double& a, double& b);
// "\t%.30g,%.30g,%.30g\n", read as "\t%lf%c%lf%c%lf\n".
SURFKIT_EXPORT void writeTriple(std::FILE* file, const QRNReal3D& v);
SURFKIT_EXPORT bool readTriple(std::FILE* file, QRNReal3D& v);
// "\t", "(%.30g,%.30g,%.30g) " per point, "\n"; read per point as
// "%c%lf%c%lf%c%lf%c%c". The list is replaced only when all `count` points read.
SURFKIT_EXPORT void writePointList(std::FILE* file, const std::vector<QRNReal3D>& points);
SURFKIT_EXPORT bool readPointList(std::FILE* file, int count, std::vector<QRNReal3D>& points);
// "\t", "%.30g " per number, "\n"; read per number as "%lf%c".
SURFKIT_EXPORT void writeNumberList(std::FILE* file, const std::vector<double>& values);
SURFKIT_EXPORT bool readNumberList(std::FILE* file, int count, std::vector<double>& values);

}  // namespace RecordGrammar

// IGES import of a grid of n x n trimmed bicubic B-spline faces (entities
// 144 over 128, bounded by 142 and 141), written once by Open CASCADE's
// IGESControl_Writer, into a skin (QRNSkin::loadIGESModel: every face a new
// patch, unsewn) beside Open CASCADE's IGESControl_Reader with its transfer
// of every root, in the same run, for n = 10 and 30. Writing the file is
// outside the timing; the counters give the faces read.

#include "BenchFiles.h"

#include <SkinForge/QRNSkin.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Face.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

// Face (i, j): a bicubic over the unit cell [i, i+1] x [j, j+1], waved,
// its edges shared with its neighbours' (the wave is one function of x, y).
TopoDS_Face face(int i, int j)
{
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const double x = i + a / 3.0, y = j + b / 3.0;
      poles.SetValue(a + 1, b + 1, gp_Pnt(x, y, 0.1 * std::sin(x) * std::cos(y)));
    }
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(4);
  Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

// The grid's file, written once per size.
const std::string& gridFile(int n)
{
  static std::map<int, std::unique_ptr<BenchFiles::ScratchFile>> files;
  auto& file = files[n];
  if (!file) {
    file = std::make_unique<BenchFiles::ScratchFile>(BenchFiles::scratchPath("iges-" + std::to_string(n) + ".igs"));
    // OCCT's reader would report every file it loads on the standard output.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        writer.AddShape(face(i, j));
    writer.ComputeModel();
    writer.Write(file->c_str());
  }
  return file->path();
}

void BM_SkinIgesImport(benchmark::State& state)
{
  const std::string& path = gridFile(static_cast<int>(state.range(0)));
  double patches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto skin = std::make_unique<QRNSkin>();
    state.ResumeTiming();
    const bool read = skin->loadIGESModel(path.c_str());
    state.PauseTiming();
    // The faces wait in the lists of new entities for the host's sewing.
    patches = skin->getPatchList().size() + skin->getTempPatchList().size();
    skin.reset();
    if (!read) {
      state.SkipWithError("the IGES file was not read");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["patches"] = patches;
}

void BM_OcctIgesReader(benchmark::State& state)
{
  const std::string& path = gridFile(static_cast<int>(state.range(0)));
  int faces = 0;
  for (auto _ : state) {
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
      state.SkipWithError("OCCT did not read the file");
      break;
    }
    reader.TransferRoots();
    faces = 0;
    for (TopExp_Explorer x(reader.OneShape(), TopAbs_FACE); x.More(); x.Next())
      ++faces;
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = faces;
}

}  // namespace

BENCHMARK(BM_SkinIgesImport)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctIgesReader)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The kernel log: texts with %.17g numbers, records in the log file.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Interface_Curve2D.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <Basics/Log.h>
#include <Basics/LogSettings.h>

#include "StraightTestCurves.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace QRN::ShapeKernel;

namespace {

using StraightTestCurves::straight;

std::string readAll(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(KernelLog, Texts)
{
  EXPECT_EQ(Log::curveText(straight(0, 0, 1, 1, true)), "rhumb\t0\t0\t1\t1\n");
  EXPECT_EQ(Log::curveText(straight(0.1, 0.5, -2, 0.25)), "seg\t0.10000000000000001\t0.5\t-2\t0.25\n");
  EXPECT_EQ(Log::lineText(Line2D(LineEuclidean2D(PointEuclidean2D(0.1, 2), 90.0))), "line\t0.10000000000000001\t2\t90\n");
  EXPECT_EQ(Log::lineText(Line2D(LineEllipsoidic2D(PointEllipsoidic2D(-170.5, 45), 12.25))),
            "line\t-170.5\t45\t12.25\n");
  EXPECT_THROW(Log::curveText(Curve2D()), QRN::EXCEPTION::InvalidGeometry);
  EXPECT_THROW(Log::lineText(Line2D()), QRN::EXCEPTION::InvalidGeometry);
}

TEST(KernelLog, Records)
{
  char folderName[] = "/tmp/kernel_log_XXXXXX";
  ASSERT_NE(mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  QRN::Lumeno::Log::init(folder);
  QRN::Lumeno::LogSettings settings;
  settings.setHtmlFormat(false);
  settings.setLogTemplate(L"");
  settings.setLevel(QRN::Lumeno::Log::LEVEL_DEBUG);
  QRN::Lumeno::LogSettings::setSettings(settings);
  QRN::Lumeno::Log::getInstance();
  const std::string file = folder + "/Lumenolog.txt";

  Log::debug("", std::vector<Curve2D>());
  Log::info(std::vector<Curve2D>());
  Log::debug("caption", {straight(0, 0, 1, 0), straight(1, 0, 1, 1, true)});
  Log::warn({straight(0, 0, 0.5, 0), straight(2, 2, 3, 3)});
  Log::error(Line2D(LineEuclidean2D(PointEuclidean2D(0, 0), 90.0)));
  EXPECT_THROW(Log::fatal(Curve2D()), QRN::EXCEPTION::InvalidGeometry);
  const std::string sep = QRN::Lumeno::Log::newLine;
  EXPECT_EQ(readAll(file), "DEBUG - \n"
                           "DEBUG - caption" "seg\t0\t0\t1\t0\n" + sep + "rhumb\t1\t0\t1\t1\n" + sep + "\n"
                           "WARN - seg\t0\t0\t0.5\t0\n\n"
                           "WARN - seg\t2\t2\t3\t3\n\n"
                           "ERROR - line\t0\t0\t90\n\n");
  std::filesystem::remove_all(folder);
}

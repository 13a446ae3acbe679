// The bench's table: show frames, floor frames and the show frames a floor
// frame split are kept apart; sections that share a span share a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/capture/BenchReport.h"

namespace capture {
namespace {

// The stream fills in the text pointer and size only when flushed or closed, so it is closed
// before the string is built; the buffer is malloc'd and is the caller's to free.
std::string Report(const CaptureResult& result) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  PrintBenchReport(result, out);
  std::fclose(out);
  std::string report(text, size);
  std::free(text);
  return report;
}

// The leading newline ties the name to the start of a row, so the report's very first line is
// never found. An absent row gives an empty string.
std::string RowOf(const std::string& report, const std::string& name) {
  const std::size_t at = report.find("\n" + name + " ");
  return at == std::string::npos ? "" : report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

TEST(BenchReport, FloorFramesAndSplitFramesStayOutOfTheShowsFigures) {
  using Kind = FrameTiming::Kind;
  CaptureResult result;
  result.renderSize = {640, 480};
  // The twin sections must merge into one row, "a x2"; b starts at 1001, so the frame at 1000 ms
  // counts for a alone.
  result.sections = {{"a", 0, 1000}, {"a", 0, 1000}, {"b", 1001, 2000}};
  // Steps of 20 ms put 51 show frames in a (0 to 1000). Its 11 floor and 11 split frames would
  // make that 73 if they were counted too.
  for (std::uint32_t t = 0; t <= 2000; t += 20) {
    const bool first = t <= 1000;
    result.timings.push_back({t, first ? 0.010 : 0.004, 0.002, 2.0, 1000.0, Kind::Show});
    if (t % 100 == 0) {
      result.timings.push_back({t, first ? 0.005 : 0.008, 0.001, 2.0, 1000.0, Kind::Floor});
      result.timings.push_back({t, 0.0001, 0.0001, 2.0, 1000.0, Kind::AfterFloor});
    }
  }
  const std::string report = Report(result);
  const std::string a = RowOf(report, "a x2"), b = RowOf(report, "b");
  ASSERT_FALSE(a.empty()) << report;
  ASSERT_FALSE(b.empty()) << report;
  // name, span, frames, median, p99, main, passes, triangles, floor, ratio
  EXPECT_NE(a.find(" 51 "), std::string::npos) << a;
  EXPECT_NE(a.find("10.00ms   10.00ms    2.00ms    2.0      1000    5.00ms   2.00x"), std::string::npos) << a;
  // The ratio is show median over floor median: 4 / 8 here, 10 / 5 for a. An 8 ms floor frame
  // mixed in would lift b's p99 above 4 ms.
  EXPECT_NE(b.find("4.00ms    4.00ms    2.00ms    2.0      1000    8.00ms   0.50x"), std::string::npos) << b;
  EXPECT_EQ(report.find("no OpenGL"), std::string::npos);
  // Main-thread time is 2 ms in every show frame, so the tie must go to the earliest.
  EXPECT_NE(report.find("worst frame: 10.00ms, shown at 0 ms; most main-thread time: 2.00ms, at 0 ms"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("slowest frames (ms at ms, main ms): 10.0 at 0 (2.0) 10.0 at 20 (2.0) 10.0 at 40 (2.0)"),
            std::string::npos)
      << "equal frames in the order shown\n"
      << report;
}

TEST(BenchReport, SaysSoWhenNoFloorFramesWereDrawn) {
  CaptureResult result;
  result.sections = {{"a", 0, 100}};
  result.timings.push_back({50, 0.010, 0.002, -1.0, -1.0});
  EXPECT_NE(Report(result).find("floor: no OpenGL"), std::string::npos);
}

}  // namespace
}  // namespace capture

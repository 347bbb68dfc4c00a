#include <gtest/gtest.h>

#include "fake_host.h"
#include "log_file.h"

namespace quill::testing {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(BufferDump, ColoursThenLeadBytesOfTheFirstRingLines) {
  CoreFixture f;
  f.Receive("\x1b[31;44mA\xa4");
  TempPath path("dumpBuf.log");
  f.core->DumpBuffer(path.str());

  const std::string blankColours = Repeat("0000 ", 80) + "\r\n";
  const std::string blankLeads = Repeat("00 ", 80) + std::string(80, '\0') + "\r\n";
  std::string expected = "0104 0104 " + Repeat("0000 ", 78) + "\r\n" + Repeat(blankColours, 23) + "\r\n\r\n";
  expected += "41 A4 " + Repeat("00 ", 78) + "A\xa4" + std::string(78, '\0') + "\r\n" + Repeat(blankLeads, 23);
  EXPECT_EQ(ReadBytes(path.str()), expected);
}

TEST(BufferDump, UnwritableFileRaises) {
  CoreFixture f;
  EXPECT_THROW(f.core->DumpBuffer("/nonexistent-folder/dumpBuf.log"), std::system_error);
}

}  // namespace
}  // namespace quill::testing

// quillmere-cli replay, run as a process.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplayCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quill_cli_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string WriteInput(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  // Runs quillmere-cli (or another copy of it) with args (already quoted where needed);
  // returns its exit status.
  int Run(const std::string& args, const std::string& tool = QM_CLI_PATH) {
    const std::string command = tool + " " + args + " >" + Path("stdout") + " 2>" + Path("stderr");
    const int status = std::system(command.c_str());
    out = ReadFile(Path("stdout"));
    err = ReadFile(Path("stderr"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
  std::string out, err;
};

// The Big5 page of a board list: a coloured title and two rows of mixed text.
const std::string kBig5Page =
    "\xff\xfd\x18\x1b[2J\x1b[H\x1b[1;37;44m \xac\xdd\xaa\x4f \x1b[m\r\n"
    "\x1b[3;1H\x1b[33m  12\x1b[m + \xa4\xa4\xa4\xe5\xba\xf4\xb8\xf4 BBS\x1b[K"
    "\x1b[4;1H  13   \xb4\xfa\xb8\xd5\xa4\x40\xa4\x55";

const std::string kBig5PageText =
    " 看板\n"
    "\n"
    "  12 + 中文網路 BBS\n"
    "  13   測試一下\n" +
    std::string(20, '\n');

TEST_F(ReplayCommand, PrintsABig5PageAsItsUserReadsIt) {
  const std::string input = WriteInput("page.ans", kBig5Page);
  for (const std::string chunk : {"32768", "1", "2", "7"}) {
    SCOPED_TRACE("chunk " + chunk);
    EXPECT_EQ(Run("replay --lang big5 --chunk " + chunk + " " + input), 0) << err;
    EXPECT_EQ(out, kBig5PageText);
    EXPECT_EQ(err, "");
  }
}

TEST_F(ReplayCommand, UaoReadsWhatBig5Lacks) {
  const std::string input = WriteInput("uao.ans", "\xC6\xE7\x81\x40 \xA4\xA4");
  for (const std::string chunk : {"32768", "1"}) {
    EXPECT_EQ(Run("replay --lang uao --chunk " + chunk + " " + input), 0) << err;
    EXPECT_EQ(out, "ぁ丗 中\n" + std::string(23, '\n'));
  }
  EXPECT_EQ(Run("replay --lang big5 " + input), 0) << err;
  EXPECT_EQ(out.substr(0, out.find(' ')), "\uF6F7\uEEB8") << "950 has only private-use codes for them";
}

TEST_F(ReplayCommand, WritesRepliesAndReadsStandardInput) {
  const std::string input = WriteInput("page.ans", kBig5Page + "\xff\xfa\x18\x01\xff\xf0");
  EXPECT_EQ(Run("replay --term vt100 --format none --replies " + Path("replies") + " - <" + input), 0) << err;
  EXPECT_EQ(out, "");
  const char replies[] = "\xff\xfb\x18\xff\xfa\x18\x00vt100\xff\xf0";
  EXPECT_EQ(ReadFile(Path("replies")), std::string(replies, sizeof replies - 1));
}

// --repeat reads the input again from its start, also from a pipe.
TEST_F(ReplayCommand, RepeatIsTheInputSeveralTimesOver) {
  const std::string once = WriteInput("once.ans", "\x1b[1mline\xa4");
  const std::string thrice = WriteInput("thrice.ans", "\x1b[1mline\xa4\x1b[1mline\xa4\x1b[1mline\xa4");
  ASSERT_EQ(Run("replay --format cells " + thrice), 0) << err;
  const std::string expected = out;
  for (const std::string& args : {"replay --format cells --repeat 3 " + once,
                                  "replay --format cells --repeat 3 - <" + once,
                                  "replay --format cells --repeat 3 --chunk 2 - <" + once}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 0) << err;
    EXPECT_EQ(out, expected);
  }
  const std::string piped = std::string(QM_CLI_PATH) + " replay --format cells --repeat 3 - >" + Path("stdout");
  ASSERT_EQ(std::system(("cat " + once + " | " + piped).c_str()), 0);
  EXPECT_EQ(ReadFile(Path("stdout")), expected);
}

// Text from cells never carries the host's controls to the user's terminal.
TEST_F(ReplayCommand, TextShowsControlCharactersInCellsEscaped) {
  const std::string input =
      WriteInput("utf8.txt", "\xe4\xb8\xad\xc2\x9b" "2J\xc2\x85\xe2\x80\xae" "abc\xe2\x80\xa8\xe2\x81\xa6.\x7f");
  EXPECT_EQ(Run("replay --lang utf8 " + input), 0) << err;
  EXPECT_EQ(out, "中\\x9b" "2J\\x85\\u202e" "abc\\u2028\\u2066.\\x7f" + std::string(24, '\n'));
}

// A character cut by the read beyond the last column is dropped whole, whatever the
// read size: the rest never runs as an escape.
TEST_F(ReplayCommand, ReadSizeDoesNotChangeTheScreen) {
  const std::string input = WriteInput("cut.txt", "hello\x1b[648C\xf0\x1b[2J");
  for (const std::string chunk : {"32768", "1", "2", "12"}) {
    EXPECT_EQ(Run("replay --lang utf8 --chunk " + chunk + " " + input), 0) << err;
    EXPECT_EQ(out, "hello" + std::string(24, '\n')) << "chunk " << chunk;
  }
}

TEST_F(ReplayCommand, CellsAreOneJsonObject) {
  const std::string input = WriteInput("utf8.txt", "\x1b[1;31m\xe4\xb8\xad\x1b[3;20r");
  EXPECT_EQ(Run("replay --lang utf8 --format cells " + input), 0) << err;
  EXPECT_EQ(out.rfind("{\"cursor\":[2,0],\"pen\":{\"flags\":16,\"colour\":1},\"margins\":[3,20],\"rows\":[\n[", 0), 0u) << out.substr(0, 120);
  EXPECT_NE(out.find("[{\"kind\":2,\"code\":20013,\"lead\":0,\"trail\":0,\"flags\":16,\"colour\":1},{\"kind\":0,"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "]}\n");
}

TEST_F(ReplayCommand, BadArgumentsGiveOneLineAndStatus2) {
  const std::string input = WriteInput("in.txt", "x");
  const std::string cases[] = {
      "",
      "frobnicate",
      "replay",
      "replay --lang latin1 " + input,
      "replay --chunk 0 " + input,
      "replay --repeat -3 " + input,
      "replay --chunk 12x " + input,
      "replay --format svg " + input,
      "replay --bogus " + input,
      "replay " + input + " " + input,
      "replay --chunk",
      "replay " + Path("missing.txt"),
      "replay " + dir_,
      "replay --log " + Path("no/such/folder/log") + " " + input,
      "replay --replies " + Path("no/such/folder/replies") + " " + input,
      "replay --format png " + input,
      "replay --output " + Path("x.png") + " " + input,
      "replay --format png --output " + Path("x.png") + " --blink-phase 2 " + input,
      "replay --format png --output " + Path("x.png") + " --font-size 0 " + input,
      "replay --format png --output " + Path("x.png") + " --row-spacing 256 " + input,
      "replay --format png --output " + Path("x.png") + " --scale 1.1 " + input,
      "replay --format png --output " + Path("x.png") + " --scale 0.5 " + input,
      "replay --format png --output " + Path("no/such/folder/x.png") + " " + input,
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    EXPECT_EQ(out, "");
    ASSERT_FALSE(err.empty());
    if (args.empty()) continue;  // no command: the usage goes to stderr
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

// The screen as a picture: 80 x 24 cells of the default font, painted by the widget's
// painter without a display.
TEST_F(ReplayCommand, PngIsTheScreenPaintedCellByCell) {
  const std::string input = WriteInput("page.txt", kBig5Page + "\x1b[24;1H\x1b[5;31mBLINK");
  const auto picture = [&](const std::string& options) {
    const std::string png = Path("screen.png");
    EXPECT_EQ(Run("replay --lang big5 --format png --output " + png + " " + options + " " + input), 0) << err;
    EXPECT_EQ(out, "");
    return QImage(QString::fromStdString(png));
  };
  const QImage image = picture("");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 80 * 8);  // the half-width advance of the 16-pixel face
  ASSERT_EQ(image.height() % 24, 0);
  const int w = 8, h = image.height() / 24;
  EXPECT_GE(h, 16);
  const auto count = [&](const QImage& im, int col, int row, int cells, QRgb colour) {
    int n = 0;
    for (int y = row * h; y < (row + 1) * h; ++y)
      for (int x = col * w; x < (col + cells) * w; ++x) n += (im.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  };
  const QRgb blue = qRgb(0, 0, 132), white = qRgb(255, 255, 255), yellow = qRgb(132, 130, 0), red = qRgb(132, 0, 0);
  EXPECT_EQ(count(image, 0, 0, 1, blue), w * h);  // a blank on blue
  EXPECT_GT(count(image, 1, 0, 2, white), 10);    // 看, bold white on blue
  EXPECT_GT(count(image, 1, 0, 2, blue), 10);
  EXPECT_EQ(count(image, 10, 0, 1, qRgb(0, 0, 0)), w * h);
  EXPECT_GT(count(image, 2, 2, 2, yellow), 5);  // "12" in yellow
  EXPECT_GT(count(image, 0, 23, 5, red), 10);   // blinking text, shown in phase 0

  const QImage hidden = picture("--blink-phase 1");
  EXPECT_EQ(count(hidden, 0, 23, 5, red), 0);
  EXPECT_EQ(count(hidden, 1, 0, 2, white), count(image, 1, 0, 2, white));

  EXPECT_EQ(picture("--row-spacing 2").size(), QSize(640, 24 * (h + 2)));
  const QImage big = picture("--font 細明體 --font-size 20");
  EXPECT_EQ(big.width(), 800);
  EXPECT_EQ(picture("--font 標楷體").width(), 640);
}

TEST_F(ReplayCommand, HelpPrintsUsage) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(out.find("quillmere-cli replay [--lang big5|gb|utf8|uao]"), std::string::npos);
  EXPECT_EQ(Run("replay --help"), 0);
  EXPECT_NE(out.find("FILE|-"), std::string::npos);
}

// Replay starts without Qt; the commands that need it name the missing tool that runs them.
TEST_F(ReplayCommand, RunsWithoutQtAndNamesTheMissingQtTool) {
  ASSERT_EQ(std::system(("ldd " + std::string(QM_CLI_PATH) + " >" + Path("ldd")).c_str()), 0);
  const std::string libraries = ReadFile(Path("ldd"));
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;

  ASSERT_EQ(std::system(("mkdir " + Path("bin") + " && cp " + QM_CLI_PATH + " " + Path("bin")).c_str()), 0);
  const std::string alone = Path("bin/quillmere-cli");
  const std::string input = WriteInput("page.ans", kBig5Page);
  EXPECT_EQ(Run("replay --lang big5 " + input, alone), 0) << err;
  EXPECT_EQ(out, kBig5PageText);
  const std::string needQt[] = {"connect telnet 127.0.0.1 1", "sites list",
                                "replay --format png --output " + Path("x.png") + " " + input};
  for (const std::string& args : needQt) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args, alone), 127);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find(": cannot run " + dir_ + "/"), std::string::npos) << err;
    EXPECT_NE(err.find("/quillmere-cli-qt: No such file"), std::string::npos) << err;
  }
}

TEST_F(ReplayCommand, LogRecordsTheReplay) {
  const std::string input = WriteInput("in.txt", "AB");
  EXPECT_EQ(Run("replay --format none --log " + Path("replay.log") + " " + input), 0) << err;
  const std::string log = ReadFile(Path("replay.log"));
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.substr(0, 2), "\xff\xfe");
  EXPECT_NE(log.find(std::string("A\0B\0", 4)), std::string::npos);
}

}  // namespace

// Hostile screens for the login recognisers and machines: arbitrary host bytes go
// through the read loop, and after every read the auto-login, the step login and the
// board tracker see the screen, and the link finder the view, live and scrolled back. Checks that they never type the password unless the
// password prompt is at the cursor, type each answer at most once, stay silent once
// done, and take only plausible board names; and that every link lies on the view, one
// cell per unit of its text.
//
// Input: byte 0 chooses the settings (bits 0-1 character set, bit 2 kick the other
// login, bit 3 no stored password), byte 1 seeds the read sizes and the clock steps;
// the rest is what the host sends.
#include <cstdint>
#include <memory>

#include "../fuzz_support.h"
#include "bbs/auto_login.h"
#include "bbs/board_name.h"
#include "bbs/links.h"
#include "bbs/prompts.h"
#include "bbs/step_login.h"
#include "session/core/session_core.h"

namespace {

using namespace quill;
using fuzz::NullHost;
using fuzz::Require;
using namespace std::chrono_literals;

constexpr std::u16string_view kPassword = u"pw\x1fsecret";

bool HoldsPassword(const LoginOutput& out) { return out.keys.find(kPassword) != std::u16string::npos; }

void CheckOutput(const LoginOutput& out, bool wasRunning, bool passwordPromptShown) {
  if (!wasRunning) Require(out.keys.empty() && out.event == LoginEvent::None, "silent once done");
  if (HoldsPassword(out)) {
    Require(passwordPromptShown, "password only at a password prompt at the cursor");
    Require(out.keysSecret, "password keys marked secret");
  }
  for (char c : out.notice) Require(uint8_t(c) >= 0x20, "notice is one line without controls");
}

void CheckLinks(const Terminal& term) {
  for (const ScreenLink& link : FindLinks(term)) {
    size_t cells = 0;
    int lastRow = -1;
    for (const LinkPiece& p : link.pieces) {
      Require(p.row > lastRow && p.row < term.FRows, "pieces on the view, top to bottom");
      Require(0 <= p.firstCol && p.firstCol <= p.lastCol && p.lastCol < term.FCols, "pieces inside a row");
      cells += size_t(p.lastCol - p.firstCol + 1);
      lastRow = p.row;
    }
    Require(cells == link.url.size() && cells > 4, "one cell per unit");
    for (char16_t c : link.url) Require(c > u' ' && c < 0x7f, "printable ASCII");
  }
}

struct Machines {
  AutoLogin autoLogin;
  StepLogin stepLogin;
  ResumePoint resume;
  int passwordsTyped = 0;
  int idsTyped = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputHead head;
  if (!fuzz::TakeHead(data, size, head)) return 0;
  NullHost host;
  auto core = std::make_unique<SessionCore>(host);
  const uint8_t settings = head.settings;
  uint32_t state = head.seed;
  core->Term().LangType = static_cast<TLangType>(settings & 3);
  const std::optional<std::u16string> password =
      settings & 8 ? std::nullopt : std::optional<std::u16string>(kPassword);
  Machines m{AutoLogin({u"tester", u"f", settings & 4 ? DuplicateLogin::Kick : DuplicateLogin::Keep}, password, 0ms),
             StepLogin({{LoginStepSpec::Kind::Expect, u"ogin"},
                        {LoginStepSpec::Kind::Send, u"tester\r"},
                        {LoginStepSpec::Kind::Expect, u"assword"},
                        {LoginStepSpec::Kind::Password, u""}},
                       password, 0ms),
             {}};

  LoginClock now = 0ms;
  size_t offset = 0;
  while (offset < size) {
    const size_t n = fuzz::NextChunk(state, size - offset, 64);
    core->Receive(data + offset, int(n));
    offset += n;
    now += LoginClock((state >> 8) % 4000);

    const ScreenRows screen = ReadScreen(core->Term());
    Require(screen.rows.size() == 24, "24 rows");
    Require(screen.cursorIndex >= 0 && size_t(screen.cursorIndex) <= screen.rows[size_t(screen.cursorRow)].size(),
            "cursor inside its row");
    const bool passwordPrompt = PromptAtCursor(screen) == LoginPrompt::Password;

    bool wasRunning = m.autoLogin.Running();
    LoginOutput out = m.autoLogin.OnScreen(screen, now);
    CheckOutput(out, wasRunning, passwordPrompt);
    if (out.event == LoginEvent::PasswordNeeded) {
      wasRunning = m.autoLogin.Running();
      out = m.autoLogin.SupplyPassword(std::u16string(kPassword), screen, now);
      CheckOutput(out, wasRunning, passwordPrompt);
    }
    m.passwordsTyped += HoldsPassword(out);
    m.idsTyped += out.keys == u"tester\r";
    Require(m.passwordsTyped <= 1 && m.idsTyped <= 1, "each answer typed once");

    wasRunning = m.stepLogin.Running();
    const LoginOutput step = m.stepLogin.OnScreen(screen, now);
    CheckOutput(step, wasRunning, true);

    CheckLinks(core->Term());
    core->Term().View().ScrollBy(int(state % 97));
    CheckLinks(core->Term());
    core->Term().View().ResetToLive();

    m.resume.Observe(screen);
    Require(m.resume.Board().size() <= 12, "board name length");
    for (char16_t c : m.resume.Board()) Require(c > u' ' && c < 0x7f && c != u'\r', "board name characters");
  }
  return 0;
}

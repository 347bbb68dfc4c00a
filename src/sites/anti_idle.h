#pragma once
// When to send a site's anti-idle text: after the reader typed nothing for the site's
// interval, and again every interval while the reader stays idle; never while
// auto-login runs. Fed the time (no timers of its own).
#include <chrono>
#include <optional>
#include <string>

namespace quill {

using SiteClock = std::chrono::milliseconds;  // any steady clock's time since its epoch

inline constexpr std::chrono::seconds kDefaultAntiIdleInterval{180};
// Two Ctrl+L: a PTT-family host redraws the screen as it was, at a prompt and in the
// editor too (a NUL rings the bell at a line prompt), and it counts a user active only
// for two keys within a few seconds.
inline constexpr std::u16string_view kDefaultAntiIdleText = u"\x0c\x0c";

class AntiIdle {
 public:
  // interval 0: off. The idle time counts from now.
  AntiIdle(std::chrono::seconds interval, SiteClock now) : interval_(interval), lastActive_(now) {}

  // The reader typed something.
  void Typed(SiteClock now) { lastActive_ = now; }
  // Auto-login began or ended; its end starts the idle time afresh.
  void SetLoginRunning(bool running, SiteClock now);

  // When the text is next due; nullopt while off or while auto-login runs.
  std::optional<SiteClock> NextAt() const;
  // True when the text should be sent now; the next one is then an interval later.
  bool Due(SiteClock now);

 private:
  std::chrono::seconds interval_;
  SiteClock lastActive_;  // the later of the last key typed and the last text sent
  bool loginRunning_ = false;
};

}  // namespace quill

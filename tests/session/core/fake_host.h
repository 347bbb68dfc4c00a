#pragma once
// A host that records what the session core tells it.
#include <memory>
#include <string>
#include <vector>

#include "session/core/session_core.h"

namespace quill::testing {

class FakeHost final : public SessionHost {
 public:
  void SendBytes(const uint8_t* data, int count) override { sent.insert(sent.end(), data, data + count); }
  void Beep(BeepKind kind) override { beeps.push_back(kind); }
  void LocalEchoChanged(bool on) override { echoChanges.push_back(on); }
  void Repaint(const ScreenDamage& damage) override { repaints.push_back(damage); }
  void ReceiveFailed(std::u16string_view message) override { failures.emplace_back(message); }
  void LogFailed(std::string_view message) override { logFailures.emplace_back(message); }

  std::vector<uint8_t> sent;
  std::vector<BeepKind> beeps;
  std::vector<bool> echoChanges;
  std::vector<ScreenDamage> repaints;
  std::vector<std::u16string> failures;
  std::vector<std::string> logFailures;
};

// A host and its session core; the core is large, so it lives on the heap.
struct CoreFixture {
  FakeHost host;
  std::unique_ptr<SessionCore> core = std::make_unique<SessionCore>(host);

  void Receive(const std::vector<uint8_t>& bytes) { core->Receive(bytes.data(), int(bytes.size())); }
  void Receive(std::string_view bytes) {
    core->Receive(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  }
  const ScreenCell& ScreenAt(int row, int col) const { return core->Term().Cell(core->Term().RingIndex(row), col); }
};

}  // namespace quill::testing

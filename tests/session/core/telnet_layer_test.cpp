// The Telnet exchange byte for byte: requests in, replies out.
#include <gtest/gtest.h>

#include <optional>

#include "fake_host.h"

namespace quill::testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct NegotiationCase {
  const char* name;
  Bytes request;
  Bytes reply;
  std::optional<bool> localEcho;  // the echo change the request causes, if any
  std::string termType = "";
};

TEST(TelnetNegotiation, AnswersEachRequestByteForByte) {
  const NegotiationCase cases[] = {
      {"DO TERMINAL-TYPE", {IAC, DO, 24}, {IAC, WILL, 24}, {}},
      {"SB TERMINAL-TYPE SEND", {IAC, SB, 24, 1, IAC, SE}, Concat({{IAC, SB, 24, 0}, Text("vt100"), {IAC, SE}}), {}, "vt100"},
      {"SB TERMINAL-TYPE SEND, empty type", {IAC, SB, 24, 1, IAC, SE}, {IAC, SB, 24, 0, IAC, SE}, {}},
      {"SB TERMINAL-TYPE IS is only logged", {IAC, SB, 24, 0, 'x', IAC, SE}, {}, {}, "ansi"},
      {"SB of another option is only logged", {IAC, SB, 31, 1, IAC, SE}, {}, {}, "ansi"},
      {"SB with one byte is only logged", {IAC, SB, 24, SE}, {}, {}, "ansi"},
      {"WILL ECHO", {IAC, WILL, 1}, {IAC, DO, 1}, false},
      {"WONT ECHO", {IAC, WONT, 1}, {IAC, DONT, 1}, true},
      {"DO ECHO", {IAC, DO, 1}, {}, {}},
      {"DONT ECHO", {IAC, DONT, 1}, {}, {}},
      {"WILL SUPPRESS-GO-AHEAD", {IAC, WILL, 3}, {IAC, DO, 3}, {}},
      {"WONT SUPPRESS-GO-AHEAD", {IAC, WONT, 3}, {}, {}},
      {"DO SUPPRESS-GO-AHEAD", {IAC, DO, 3}, {}, {}},
      {"DO SEND-LOCATION", {IAC, DO, 23}, Concat({{IAC, WILL, 23, IAC, SB, 23}, Text("QuillmereTerm"), {IAC, SE}}), {}},
      {"WILL SEND-LOCATION", {IAC, WILL, 23}, {}, {}},
      {"WILL TERMINAL-TYPE", {IAC, WILL, 24}, {}, {}},
      {"DONT TERMINAL-TYPE", {IAC, DONT, 24}, {}, {}},
      {"DO END-OF-RECORD", {IAC, DO, 25}, {IAC, WILL, 25}, {}},
      {"WILL END-OF-RECORD", {IAC, WILL, 25}, {}, {}},
      {"DO unknown", {IAC, DO, 31}, {IAC, WONT, 31}, {}},
      {"WILL unknown", {IAC, WILL, 31}, {IAC, DONT, 31}, {}},
      {"WONT unknown", {IAC, WONT, 31}, {IAC, WONT, 31}, {}},
      {"DONT unknown", {IAC, DONT, 31}, {IAC, WONT, 31}, {}},
      {"WILL BINARY", {IAC, WILL, 0}, {IAC, DO, 0}, {}},
      {"DO BINARY", {IAC, DO, 0}, {IAC, WILL, 0}, {}},
      {"WONT BINARY", {IAC, WONT, 0}, {IAC, WONT, 0}, {}},
      {"DONT BINARY", {IAC, DONT, 0}, {IAC, WONT, 0}, {}},
      {"NOP", {IAC, 241}, {}, {}},
      {"EOR command", {IAC, 239}, {}, {}},
  };
  for (const NegotiationCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoreFixture f;
    f.core->SetLocalEcho(!c.localEcho.value_or(false));
    f.core->SetTermType(c.termType);
    f.Receive(c.request);
    EXPECT_EQ(f.host.sent, c.reply);
    if (c.localEcho) {
      EXPECT_EQ(f.core->LocalEcho(), *c.localEcho);
      EXPECT_EQ(f.host.echoChanges, std::vector<bool>{*c.localEcho});
    } else {
      EXPECT_TRUE(f.host.echoChanges.empty());
    }
    // Negotiation never reaches the screen.
    EXPECT_EQ(f.ScreenAt(0, 0), ScreenCell{});
    EXPECT_EQ(f.core->Term().FCursorCol, 0);
  }
}

Bytes Repeated(const Bytes& part, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct RepeatCase {
  const char* name;
  Bytes requests;
  Bytes replies;
  std::vector<bool> echoChanges = {};
};

// A host that repeats a request, or answers every answer, gets a reply only where the
// option's state changes (RFC 1143), so it cannot make the session send without end.
TEST(TelnetNegotiation, AnswersOnlyRequestsThatChangeTheOption) {
  const Bytes location = Concat({{IAC, WILL, 23, IAC, SB, 23}, Text("QuillmereTerm"), {IAC, SE}});
  const RepeatCase cases[] = {
      {"DO SEND-LOCATION repeated", Repeated({IAC, DO, 23}, 1000), location},
      {"DO TERMINAL-TYPE, DONT twice", {IAC, DO, 24, IAC, DO, 24, IAC, DONT, 24, IAC, DONT, 24},
       {IAC, WILL, 24, IAC, WONT, 24}},
      {"WILL ECHO twice, WONT twice, WILL", {IAC, WILL, 1, IAC, WILL, 1, IAC, WONT, 1, IAC, WONT, 1, IAC, WILL, 1},
       {IAC, DO, 1, IAC, DONT, 1, IAC, DO, 1}, {false, true, false}},
      {"WONT ECHO repeated", Repeated({IAC, WONT, 1}, 3), {IAC, DONT, 1}, {true}},
      {"WILL SUPPRESS-GO-AHEAD twice, WONT", {IAC, WILL, 3, IAC, WILL, 3, IAC, WONT, 3}, {IAC, DO, 3, IAC, DONT, 3}},
      {"DO BINARY, DONT, DO", {IAC, DO, 0, IAC, DONT, 0, IAC, DONT, 0, IAC, DO, 0},
       {IAC, WILL, 0, IAC, WONT, 0, IAC, WILL, 0}},
      {"refusals of an unknown option are repeated", Concat({Repeated({IAC, DO, 31}, 2), Repeated({IAC, WILL, 31}, 2)}),
       Concat({Repeated({IAC, WONT, 31}, 2), Repeated({IAC, DONT, 31}, 2)})},
      {"WONT and DONT of an unknown option answered once", Concat({Repeated({IAC, WONT, 31}, 3), Repeated({IAC, DONT, 32}, 3)}),
       {IAC, WONT, 31, IAC, WONT, 32}},
      {"requests answered with nothing stay unanswered", Concat({Repeated({IAC, DO, 1}, 3), Repeated({IAC, WILL, 24}, 3)}), {}},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoreFixture f;
    f.Receive(c.requests);
    EXPECT_EQ(f.host.sent, c.replies);
    EXPECT_EQ(f.host.echoChanges, c.echoChanges);
  }
}

TEST(TelnetNegotiation, EachConnectionNegotiatesAfresh) {
  CoreFixture f;
  f.core->HandleConnected(u"127.0.0.1");
  f.Receive(Bytes{IAC, DO, 24, IAC, WILL, 1});
  f.core->HandleDisconnected(u"127.0.0.1", true);
  f.core->HandleConnected(u"127.0.0.1");
  f.Receive(Bytes{IAC, DO, 24, IAC, WILL, 1});
  EXPECT_EQ(f.host.sent, Repeated({IAC, WILL, 24, IAC, DO, 1}, 2));
}

// What inetutils telnetd sends before its login prompt, at every split into two reads:
// the parser state, not the buffer, carries a command across reads.
TEST(TelnetNegotiation, SameRepliesAtEverySplitPoint) {
  const Bytes request = Concat({{IAC, WILL, 37, IAC, WILL, 38, IAC, DO, 24, IAC, DO, 32, IAC, DO, 35, IAC, DO, 39},
                                {IAC, SB, 24, 1, IAC, SE, IAC, WILL, 3, IAC, DO, 1, IAC, WILL, 1, IAC, DO, 0},
                                Text("login: ")});
  const Bytes expected = Concat({{IAC, DONT, 37, IAC, DONT, 38, IAC, WILL, 24, IAC, WONT, 32, IAC, WONT, 35, IAC, WONT, 39},
                                 {IAC, SB, 24, 0}, Text("ansi"), {IAC, SE, IAC, DO, 3, IAC, DO, 1, IAC, WILL, 0}});
  for (size_t split = 0; split <= request.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    CoreFixture f;
    f.core->SetTermType("ansi");
    f.core->Receive(request.data(), int(split));
    f.core->Receive(request.data() + split, int(request.size() - split));
    EXPECT_EQ(f.host.sent, expected);
    EXPECT_EQ(f.core->Term().FCursorCol, 7);
    EXPECT_EQ(f.ScreenAt(0, 0).ch.code, u'l');
  }
}

TEST(TelnetNegotiation, EscapedIacIsOneByteOfText) {
  CoreFixture big5;
  big5.Receive(Bytes{IAC, IAC});
  EXPECT_EQ(big5.ScreenAt(0, 0).ch.kind, ckLeadPending);
  EXPECT_EQ(big5.ScreenAt(0, 0).ch.lead, 255);
  EXPECT_EQ(big5.core->Term().FCursorCol, 1);

  // In UTF-8 a lone 255 is an incomplete sequence: nothing changes, and what follows
  // is text of its own.
  CoreFixture utf8;
  utf8.core->Term().LangType = TLangType::UTF8;
  utf8.Receive(Bytes{IAC, IAC, 'A'});
  EXPECT_EQ(utf8.ScreenAt(0, 0).ch.code, u'A');
  EXPECT_EQ(utf8.core->Term().FCursorCol, 1);
}

TEST(TelnetNegotiation, SubnegotiationEndsAtFirstSeAndKeepsBoundedData) {
  CoreFixture f;
  f.core->SetTermType("ansi");
  // A hostile host never ends its subnegotiation; the data kept stays bounded and the
  // session answers the next well-formed request.
  Bytes flood = {IAC, SB, 24, 1};
  flood.insert(flood.end(), 100000, 'x');
  flood.push_back(SE);
  f.Receive(flood);
  EXPECT_EQ(f.host.sent, Concat({{IAC, SB, 24, 0}, Text("ansi"), {IAC, SE}}));
  f.Receive(Text("ok"));
  EXPECT_EQ(f.ScreenAt(0, 0).ch.code, u'o');
}

}  // namespace
}  // namespace quill::testing

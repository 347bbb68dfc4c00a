#pragma once
// A session connected to a loopback host played by the test.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "qt_test_support.h"
#include "session/session.h"

namespace quill::test {

// The characters of one screen row, trailing blanks dropped.
inline QString ScreenRow(const TelnetSession& session, int row) {
  const Terminal& term = session.Term();
  QString text;
  for (int col = 0; col < term.FCols; ++col) {
    const CellChar& ch = term.Cell(term.RingIndex(row), col).ch;
    if (ch.kind == ckNarrow || ch.kind == ckWideLeft) text += QChar(ch.code);
  }
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

class ConnectedSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteLangType(TLangType::UTF8);
    session.Connect(QStringLiteral("127.0.0.1"), host.Port(), "", "");
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitFor([this] { return session.Connected(); }));
  }

  QString Row(int row) const { return ScreenRow(session, row); }

  LoopbackHost host;
  TelnetSession session;
};

}  // namespace quill::test

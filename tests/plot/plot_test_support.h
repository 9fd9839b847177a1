#pragma once
// Helpers of the plot tests: a library state that does not depend on earlier tests, and small
// accessors for the text of a document.

#include <string>

#include <gtest/gtest.h>

#include "plot/ps_document.h"

namespace zv::test {

/// Closes any open document and brings the settings that persist across documents to known
/// values: no open path, no banner, centimetre mode, user offsets 0, font Helvetica 0.2 cm.
inline void ResetPlotLibrary() {
  std::string name = "reset.ps";
  if (plot::PsIsOpen()) plot::ps_endplot(name, 'f');
  plot::ps_no_banner();
  plot::PsIniplotInMemory(name);
  plot::ps_movea(0.0f, 0.0f);
  plot::ps_font("Helvetica", 0.2f);
  plot::ps_echel(1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
  plot::ps_cms();
  plot::ps_endplot(name, 'f');
}

/// Text of the open document written after the mark (a length of PsDocumentText).
inline std::string TextSince(std::size_t mark) {
  return plot::PsDocumentText().substr(mark);
}

/// Length of the document text so far.
inline std::size_t Mark() {
  return plot::PsDocumentText().size();
}

/// The line of the document text that starts with prefix, or "" when there is none.
inline std::string LineStartingWith(const std::string& text, const std::string& prefix) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (line.rfind(prefix, 0) == 0) return line;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return "";
}

/// Fixture: a clean library and an open in-memory document "test.ps", closed at the end.
class PlotDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlotLibrary();
    ASSERT_EQ(plot::PsIniplotInMemory("test.ps"), 0);
  }
  void TearDown() override {
    std::string name = "test.ps";
    if (plot::PsIsOpen()) plot::ps_endplot(name, 'f');
  }
  /// Closes the document and returns its whole text.
  std::string Close() {
    std::string name = "test.ps";
    plot::ps_endplot(name, 'f');
    return plot::PsDocumentText();
  }
};

}  // namespace zv::test

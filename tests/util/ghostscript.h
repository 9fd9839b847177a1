#pragma once
// Renders PostScript with Ghostscript for the tests: gs -dSAFER -dBATCH -dNOPAUSE
// -sDEVICE=nullpage on a file or on a text (written to a temporary file), started with an
// argument vector (no shell). The result holds the exit status, the whole output (standard
// output and error together) and whether the output reports an error or a font substitution.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace zv::test {

struct GhostscriptResult {
  int exitStatus = -1;           // exit status of gs; -1 when it could not be run
  std::string output;            // standard output and standard error, in order
  bool errorReported = false;    // the output mentions an error
  bool fontSubstituted = false;  // the output reports a missing or substituted font
  int pages = -1;                // bounding boxes reported by the bbox device, one per page
  bool Clean() const { return exitStatus == 0 && !errorReported && !fontSubstituted; }
};

/// Renders a PostScript file.
GhostscriptResult RenderPostScriptFile(const std::filesystem::path& file);

/// Renders a PostScript file on the bbox device, which reports one bounding box per page:
/// `pages` holds their number.
GhostscriptResult RenderCountingPages(const std::filesystem::path& file);

/// Renders the first page of a PostScript or PDF file into a PNG file at `dpi` dots per inch.
GhostscriptResult RenderFirstPageToPng(const std::filesystem::path& file, const std::filesystem::path& png,
                                       int dpi);

/// Renders a PostScript text.
GhostscriptResult RenderPostScriptText(const std::string& text);

/// Success when gs exited with 0 and reported neither an error nor a font substitution; the
/// failure message holds the output.
::testing::AssertionResult RendersCleanly(const GhostscriptResult& result);

/// Scans gs output for error and font-substitution reports (exposed for the helper's own test).
void ScanGhostscriptOutput(GhostscriptResult& result);

}  // namespace zv::test

/*
 * Keeps one process-wide message sink, built on first use, and nrerror sends its fixed text there,
 * or to stderr while the sink is empty.
 */
#include "numerics/run_error.h"

#include <cstdio>
#include <utility>

namespace zv::numerics {
namespace {

NumericalMessageSink& Sink() {
  static NumericalMessageSink sink;
  return sink;
}

}  // namespace

NumericalMessageSink SetNumericalMessageSink(NumericalMessageSink sink) {
  // The new sink goes in and the previous one comes back to the caller.
  return std::exchange(Sink(), std::move(sink));
}

void nrerror(const char* /*errorText*/) {
  const std::string text = kNumericalRunTimeErrorText;
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::fputs(text.c_str(), stderr);
}

void WriteEngineOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zv::numerics

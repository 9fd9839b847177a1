#pragma once
// Fuzz body of the array-file readers, shared by the libFuzzer entry point and the regression
// test over the committed inputs. Every line of the bytes is read as integers and as doubles,
// through the buffer readers and through the stream readers, with the one count its fields
// could give and with one more: a refused read leaves the array as it was, an accepted one
// writes back (line and stream alike) to text that reads back to the same values.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fileio/array_text.h"
#include "fileio/number_text.h"

namespace zv::fileio::fuzz {

inline void ArrayCheck(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    __builtin_trap();
  }
}

// The same values, bit for bit (every NaN counting as equal to any NaN).
inline bool SameValues(std::span<const int> a, std::span<const int> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
inline bool SameValues(std::span<const double> a, std::span<const double> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) != std::isnan(b[i])) return false;
    if (!std::isnan(a[i]) && std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
  }
  return true;
}

inline std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

template <class T>
T Marker() {
  if constexpr (std::is_same_v<T, int>)
    return -123457;
  else
    return -1.25e-7;
}

template <class T>
int ReadLine(LineCursor& lines, std::span<T> values) {
  if constexpr (std::is_same_v<T, int>)
    return ReadIArray(lines, values);
  else
    return ReadDArray(lines, values);
}

template <class T>
int StoreValues(std::span<const T> values, int n, std::ostream& file) {
  if constexpr (std::is_same_v<T, int>)
    return StoreIArray(values, n, file);
  else
    return StoreDArray(values, n, file);
}

template <class T>
int LoadValues(std::span<T> values, int n, std::istream& file) {
  if constexpr (std::is_same_v<T, int>)
    return LoadIArray(values, n, file);
  else
    return LoadDArray(values, n, file);
}

template <class T>
std::string LineOf(std::span<const T> values) {
  if constexpr (std::is_same_v<T, int>)
    return IArrayLine(values);
  else
    return DArrayLine(values);
}

// One line read into `count` values of type T through both readers.
template <class T>
void CheckLine(std::string_view line, std::size_t count) {
  // The buffer reader.
  std::vector<T> values(count, Marker<T>());
  LineCursor cursor(Bytes(line));
  const bool accepted = ReadLine(cursor, std::span<T>(values)) == 0;
  if (!accepted) {
    ArrayCheck(SameValues(std::span<const T>(values), std::vector<T>(count, Marker<T>())),
               "a refused line leaves the array");
  } else {
    const std::string written = LineOf(std::span<const T>(values));
    std::vector<T> again(count, Marker<T>());
    LineCursor back(Bytes(written));
    ArrayCheck(written.empty() ? count == 0 : ReadLine(back, std::span<T>(again)) == 0,
               "a written line reads back");
    if (!written.empty()) ArrayCheck(SameValues(std::span<const T>(values), again), "the same values");
  }

  // The stream reader, on the line with its line end, and the stream writer.
  std::vector<T> loaded(count, Marker<T>());
  std::istringstream in(std::string(line) + "\n");
  const bool loadedOk = LoadValues(std::span<T>(loaded), static_cast<int>(count), in) == 0;
  if (!loadedOk) {
    ArrayCheck(SameValues(std::span<const T>(loaded), std::vector<T>(count, Marker<T>())),
               "a refused load leaves the array");
    return;
  }
  std::ostringstream out;
  ArrayCheck(StoreValues(std::span<const T>(loaded), static_cast<int>(count), out) == 0, "a store succeeds");
  std::istringstream stored(out.str());
  std::vector<T> reloaded(count, Marker<T>());
  ArrayCheck(LoadValues(std::span<T>(reloaded), static_cast<int>(count), stored) == 0, "a stored line loads");
  ArrayCheck(SameValues(std::span<const T>(loaded), reloaded), "the same values after a store");
}

inline void FuzzArrayText(std::span<const unsigned char> bytes) {
  LineCursor lines(bytes);
  std::string_view line;
  // Lines past a few hundred add nothing the first ones do not try.
  for (int n = 0; n < 256 && lines.Next(line); ++n) {
    const std::size_t fields = line.find_first_not_of(" \t") == std::string_view::npos
                                   ? 0
                                   : static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    for (const std::size_t count : {fields, fields + 1}) {
      CheckLine<int>(line, count);
      CheckLine<double>(line, count);
    }
  }
}

}  // namespace zv::fileio::fuzz

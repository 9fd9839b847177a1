#pragma once
// Import files made for the tests, written the way other programs write them: text columns with
// a chosen separator and line end, and universal-file-format dataset 58 with the fixed-width
// records of the published layout (records 1 to 11 on one line each, values in E13.5 or
// E20.12 fields).

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "fileio/byte_buffer.h"

namespace zv::fileio::test {

using Cx = std::complex<double>;

inline ByteBuffer Bytes(const std::string& text) {
  return ByteBuffer(text.begin(), text.end());
}

/// Text columns: x0 + k·dx, then one or two value columns per line.
inline std::string Columns(double x0, double dx, const std::vector<Cx>& values, bool withImaginary,
                           const char* separator = "\t", const char* lineEnd = "\n") {
  std::string text;
  char buffer[128];
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (withImaginary)
      std::snprintf(buffer, sizeof buffer, "%.17g%s%.17g%s%.17g%s", x0 + static_cast<double>(k) * dx,
                    separator, values[k].real(), separator, values[k].imag(), lineEnd);
    else
      std::snprintf(buffer, sizeof buffer, "%.17g%s%.17g%s", x0 + static_cast<double>(k) * dx, separator,
                    values[k].real(), lineEnd);
    text += buffer;
  }
  return text;
}

/// Values k·0.25 − 1 + i(0.5 − k·0.125): distinct, with both signs, exact in binary.
inline std::vector<Cx> SampleValues(int count) {
  std::vector<Cx> v;
  for (int k = 0; k < count; ++k) v.emplace_back(k * 0.25 - 1.0, 0.5 - k * 0.125);
  return v;
}

/// How record 12 is written.
struct Uff58Layout {
  int functionType = 4;
  int ordinateType = 6;  // 2, 4 real; 5, 6 complex
  bool even = true;      // spacing flag 1; 0 writes the abscissa beside each value
  double f0 = 0.0;
  double df = 1.0;
  int announced = -1;           // count written in record 7 (-1: the number of values)
  std::string unitText = "Hz";  // text of record 8's label field
};

/// One dataset 58, from its opening delimiter through its closing one.
inline std::string Uff58Dataset(const Uff58Layout& l, const std::vector<Cx>& values) {
  const bool complex = l.ordinateType == 5 || l.ordinateType == 6;
  const bool dbl = l.ordinateType == 4 || l.ordinateType == 6;
  const int count = l.announced >= 0 ? l.announced : static_cast<int>(values.size());
  std::string t = "    -1\n    58\n";
  t += "Transfer function H2/1                                                          \n";
  t += "NONE                                                                            \n";
  t += "14-Dec-26 10:15:00                                                              \n";
  t += "Record 4                                                                        \n";
  t += "NONE                                                                            \n";
  char b[256];
  std::snprintf(b, sizeof b, "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n", l.functionType, 1, 0, 0, "Point",
                2, 3, "Point", 1, 3);
  t += b;
  std::snprintf(b, sizeof b, "%10d%10d%10d%13.5E%13.5E%13.5E\n", l.ordinateType, count, l.even ? 1 : 0, l.f0,
                l.df, 0.0);
  t += b;
  std::snprintf(b, sizeof b, "%10d%5d%5d%5d %-20s %-20s\n", 18, 0, 0, 0, "Frequency", l.unitText.c_str());
  t += b;
  t += "         0    0    0    0 NONE                 NONE                \n";
  t += "        12    0    0    0 Acceleration         m/s^2               \n";
  t += "         0    0    0    0 NONE                 NONE                \n";
  // Values: E13.5 six to a line (single precision), E20.12 four to a line (double).
  std::vector<double> fields;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!l.even) fields.push_back(l.f0 + static_cast<double>(k) * l.df);
    fields.push_back(values[k].real());
    if (complex) fields.push_back(values[k].imag());
  }
  const int perLine = dbl ? 4 : 6;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::snprintf(b, sizeof b, dbl ? "%20.12E" : "%13.5E", fields[i]);
    t += b;
    if ((i + 1) % static_cast<std::size_t>(perLine) == 0 || i + 1 == fields.size()) t += "\n";
  }
  t += "    -1\n";
  return t;
}

/// A dataset of another type (units, 164), as many files begin.
inline std::string UnitsDataset() {
  return "    -1\n   164\n         1SI - mks (Newton)      2\n"
         "    1.00000000000000000D+00    1.00000000000000000D+00    1.00000000000000000D+00\n"
         "    2.73150000000000000D+02\n    -1\n";
}

}  // namespace zv::fileio::test

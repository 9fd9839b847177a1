#pragma once
// Reads back what the PostScript encoder wrote: the moves and lines ("x y M", "x y L") with the
// translation in force and the page they stand on, and the texts shown ("(text) S"). Pages are
// counted from 1 by "showpage"; a translation accumulates until the page ends.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "plot/ps_document.h"

namespace zv::test {

struct PsPenOp {
  char kind = 'M';  ///< 'M' move, 'L' line
  double x = 0.0;   ///< as written, points from the translated origin
  double y = 0.0;
  double tx = 0.0;  ///< translation in force, points
  double ty = 0.0;
  int page = 1;
};

struct PsShownText {
  std::string text;
  int page = 1;
};

struct PsReadBack {
  std::vector<PsPenOp> ops;
  std::vector<PsShownText> texts;
  int pages = 0;         ///< pages ended (showpage count)
  double finalTx = 0.0;  ///< translation in force at the end, points
  double finalTy = 0.0;
};

inline PsReadBack ReadBackPostScript(const std::string& document) {
  PsReadBack out;
  std::istringstream in(document);
  double tx = 0.0;
  double ty = 0.0;
  int page = 1;
  for (std::string line; std::getline(in, line);) {
    if (line.size() >= 4 && line.front() == '(' && line.compare(line.size() - 3, 3, ") S") == 0) {
      std::string text;
      const std::size_t end = line.size() - 3;
      for (std::size_t i = 1; i < end; ++i) {
        if (line[i] == '\\' && i + 1 < end) ++i;
        text.push_back(line[i]);
      }
      out.texts.push_back({text, page});
      continue;
    }
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    double a = 0.0;
    double b = 0.0;
    std::string op;
    if (line == "showpage") {
      ++page;
      tx = ty = 0.0;
      continue;
    }
    if (!(words >> a >> b >> op)) continue;
    if (op == "translate") {
      tx += a;
      ty += b;
    } else if (op == "M" || op == "L") {
      out.ops.push_back({op[0], a, b, tx, ty, page});
    }
  }
  out.pages = page - 1;
  out.finalTx = tx;
  out.finalTy = ty;
  return out;
}

/// Where a text shown stands on its page, in points from the page corner.
struct PsTextBox {
  std::string text;
  int page = 1;
  std::string font;
  double x0 = 0.0;  ///< left end of the first character that is not a blank
  double y0 = 0.0;  ///< below the base line by the descenders
  double x1 = 0.0;
  double y1 = 0.0;
  bool turned = false;  ///< written turned ("rotate"); its box is not worked out
};

/// The boxes of the texts shown: from the current point of the last "M" or "rM" before
/// "(text) S" with the translation in force, in the font of the last "/Name findfont N
/// scalefont", each character 0.6 of the size wide (Courier's width, exact for the graphs' font),
/// from 0.2 of the size below the base line to 0.7 above it.
inline std::vector<PsTextBox> ReadTextBoxes(const std::string& document) {
  std::vector<PsTextBox> out;
  std::istringstream in(document);
  double tx = 0.0, ty = 0.0, x = 0.0, y = 0.0, size = 10.0;
  std::string font;
  int page = 1;
  bool turned = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "showpage") {
      ++page;
      tx = ty = 0.0;
      continue;
    }
    if (line == "grestore") turned = false;
    if (line.find(" rotate") != std::string::npos) turned = true;
    if (!line.empty() && line.front() == '/' && line.find(" findfont ") != std::string::npos) {
      std::istringstream words(line.substr(1));
      words.imbue(std::locale::classic());
      std::string findfont;
      words >> font >> findfont >> size;
      continue;
    }
    if (line.size() >= 4 && line.front() == '(' && line.compare(line.size() - 3, 3, ") S") == 0) {
      std::string text;
      const std::size_t end = line.size() - 3;
      for (std::size_t i = 1; i < end; ++i) {
        if (line[i] == '\\' && i + 1 < end) ++i;
        text.push_back(line[i]);
      }
      const std::size_t lead = text.find_first_not_of(' ');
      const double width = 0.6 * size;
      PsTextBox box;
      box.text = text;
      box.page = page;
      box.font = font;
      box.x0 = tx + x + width * static_cast<double>(lead == std::string::npos ? text.size() : lead);
      box.x1 = tx + x + width * static_cast<double>(text.size());
      box.y0 = ty + y - 0.2 * size;
      box.y1 = ty + y + 0.7 * size;
      box.turned = turned;
      out.push_back(box);
      continue;
    }
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    double a = 0.0, b = 0.0;
    std::string op;
    if (!(words >> a >> b >> op)) continue;
    if (op == "translate") {
      tx += a;
      ty += b;
    } else if (op == "M" || op == "L") {
      x = a;
      y = b;
    } else if (op == "rM" || op == "rL") {
      x += a;
      y += b;
    }
  }
  return out;
}

/// Points of a length in centimetres.
inline double Pt(double cm) {
  return cm * zv::plot::kPointsPerCm;
}

/// True when the page holds a move or line of `kind` at (x, y) cm from a plotting area whose
/// corner stands (cx, cy) cm from the page corner, within 0.1 pt for the translation and for
/// the point.
inline bool HasPenOp(const PsReadBack& r, int page, char kind, double cx, double cy, double x, double y) {
  for (const PsPenOp& op : r.ops)
    if (op.page == page && op.kind == kind && std::fabs(op.tx - Pt(cx)) <= 0.1 &&
        std::fabs(op.ty - Pt(cy)) <= 0.1 && std::fabs(op.x - Pt(x)) <= 0.1 && std::fabs(op.y - Pt(y)) <= 0.1)
      return true;
  return false;
}

/// Number of texts shown on a page (0: every page) that equal `text`.
inline int CountTexts(const PsReadBack& r, const std::string& text, int page = 0) {
  int n = 0;
  for (const PsShownText& t : r.texts)
    if (t.text == text && (page == 0 || t.page == page)) ++n;
  return n;
}

/// True when the document holds a token "nan" or "inf" in any letter case.
inline bool HasNonFiniteToken(const std::string& document) {
  std::string word;
  const auto bad = [](std::string w) {
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!w.empty() && (w.front() == '-' || w.front() == '+')) w.erase(w.begin());
    return w == "nan" || w == "inf" || w == "infinity";
  };
  for (char c : document) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
      word.push_back(c);
    } else {
      if (bad(word)) return true;
      word.clear();
    }
  }
  return bad(word);
}

}  // namespace zv::test

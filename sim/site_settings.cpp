/*
 * Reads and writes the settings text. ParseSections splits it into section names and key/value
 * entries that keep their line numbers. ParseNumber and ParseNumberList turn values into doubles,
 * and ApplySiteKey stores one [site] entry into a SiteSettings. NumberNotationFault names a value
 * whose commas or semicolons would otherwise be read as different numbers. SiteSettingsText goes
 * the other way, writing the keys of the current model with FormatNumber's shortest text, in the
 * forms the parsers here read back.
 */
#include "sim/site_settings.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "numerics/number_fields.h"
#include "numerics/outside_input.h"
#include "numerics/text_lines.h"

namespace zv::sim {
namespace {

// Strips blanks, tabs and carriage returns from both ends; an all-blank string gives an empty one,
// so callers can test empty() for a missing name or value.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // find_last_not_of cannot be npos here because a non-blank character was found; for "  ab "
  // first is 2 and last is 3, giving a length of 2.
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

int ParseSections(const std::string& text, std::vector<std::string>& sections,
                  std::vector<SettingsEntry>& entries, std::string& message) {
  // Both outputs are cleared first, so after a failure they hold only what came before the bad
  // line.
  sections.clear();
  entries.clear();
  zv::numerics::LineCursor lines(text);
  for (std::string_view read; lines.Next(read);) {
    const int number = lines.LineNumber();
    // Everything from the first '#' on is dropped before trimming, so '#' can never be part of a
    // key or value.
    const std::string line = Trim(std::string(read.substr(0, read.find('#'))));
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.front() == '[') {
      // A header needs '[' first and ']' last: "[]", "[ ]" and "[site" all give an empty name and
      // fail; for "[a]" the length size-2 is 1, taking just "a".
      const std::string name = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : std::string();
      if (name.empty()) {
        message = where + "malformed section header";
        return -1;
      }
      // A repeated header is pushed again, so sections may hold duplicates, and entries under
      // either copy carry the same name.
      sections.push_back(name);
      continue;
    }
    const auto equals = line.find('=');
    // Only the first '=' splits, so a value may itself contain '='; an empty value is accepted
    // here.
    if (equals == std::string::npos || Trim(line.substr(0, equals)).empty()) {
      message = where + "expected key = value";
      return -1;
    }
    if (sections.empty()) {
      message = where + "key outside a section";
      return -1;
    }
    // Each entry takes the most recently opened section.
    entries.push_back({sections.back(), Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), number});
  }
  return 0;
}

bool ParseNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  // from_chars does not accept a leading '+', so one is stepped over before parsing.
  if (*first == '+') ++first;
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(first, t.data() + t.size(), parsed);
  // The whole trimmed text must be used and the result finite: "12abc", "inf" and "nan" all fail,
  // and value is left unchanged on any failure.
  if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string NumberNotationFault(const std::string& value, bool list) {
  if (numerics::SemicolonSeparated(value)) return numerics::SemicolonText(Trim(value));
  if (const std::string_view field = numerics::CommaNumberField(value); !field.empty())
    return numerics::CommaNumberText(field);
  const std::string alone = Trim(value);
  if (!list && (numerics::IsDecimalCommaNumber(alone) || numerics::IsThousandsNumber(alone)))
    return numerics::CommaNumberText(alone);
  return {};
}

bool ParseNumberList(const std::string& text, std::vector<double>& values) {
  values.clear();
  std::string item;
  // The loop runs one past the end with a virtual ',' so the last item is flushed; runs of commas
  // and blanks act as one separator, so "2,,4" gives two numbers and a blank text gives an empty
  // list and true.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ',';
    if (c == ',' || c == ' ' || c == '\t') {
      if (!item.empty()) {
        double v = 0.0;
        if (!ParseNumber(item, v)) return false;
        values.push_back(v);
        item.clear();
      }
    } else {
      item += c;
    }
  }
  return true;
}

std::string FormatNumber(double value) {
  char buffer[32];
  // to_chars with no format gives the shortest text that reads back to the same double, e.g. 0.1
  // as "0.1"; 32 bytes hold any double in that form.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

int ApplySiteKey(SiteSettings& s, const std::string& key, const std::string& value, std::string& message) {
  // ParseNumber writes only on success, so a refused value leaves the field's earlier setting in
  // place.
  auto number = [&](double& field) {
    if (ParseNumber(value, field)) return 0;
    message = key + ": not a number: " + numerics::QuotedInput(value);
    return -1;
  };
  if (key == "model") {
    if (value == "layered") {
      s.model = VelocityModel::kLayered;
    } else if (value == "closed") {
      s.model = VelocityModel::kClosedForm;
    } else {
      message = "model: expected layered or closed";
      return -1;
    }
    return 0;
  }
  if (key == "layers") {
    std::vector<double> v;
    // Values pair up as thickness then Vs: "2 150, 4 220" gives two layers; an odd count is
    // refused before layers is touched.
    if (!ParseNumberList(value, v) || v.empty() || v.size() % 2 != 0) {
      message = "layers: expected thickness and Vs pairs";
      return -1;
    }
    s.layers.clear();
    for (std::size_t i = 0; i < v.size(); i += 2) s.layers.push_back({v[i], v[i + 1]});
    return 0;
  }
  if (key == "receivers") {
    std::vector<double> v;
    if (!ParseNumberList(value, v) || v.empty()) {
      message = "receivers: expected distances";
      return -1;
    }
    s.receivers = v;
    return 0;
  }
  if (key == "seed") {
    // Up to 9e15, where every whole number is still a double of its own.
    double v = 0.0;
    const std::optional<unsigned long long> seed =
        ParseNumber(value, v) ? numerics::WholeNumberTo<unsigned long long>(v) : std::nullopt;
    if (!seed || *seed > 9'000'000'000'000'000ULL) {
      message = "seed: expected a whole number from 0 to 9e15";
      return -1;
    }
    // A seed that fails either test leaves s.seed unchanged.
    s.seed = *seed;
    return 0;
  }
  if (key == "poisson") return number(s.poisson);
  if (key == "density") return number(s.density);
  if (key == "c0") return number(s.c0);
  if (key == "cinf") return number(s.cInf);
  if (key == "fc") return number(s.fc);
  if (key == "amplitude") return number(s.amplitude);
  if (key == "damping") return number(s.damping);
  if (key == "noise") return number(s.noiseRms);
  // Keys compare exactly, so "Model" or "Density" end here as unknown.
  message = "unknown key " + numerics::QuotedInput(key);
  return -1;
}

std::string SiteSettingsText(const SiteSettings& s) {
  std::string text = "[site]\n";
  text += std::string("model = ") + (s.model == VelocityModel::kLayered ? "layered" : "closed") + "\n";
  // Only the current model's keys are written, so a layered site's text drops c0, cinf and fc and
  // a closed one drops layers, poisson and density.
  if (s.model == VelocityModel::kLayered) {
    text += "layers =";
    // Each layer is written "thickness vs" and layers are separated by ", ", the pairing the
    // layers key reads back.
    for (std::size_t i = 0; i < s.layers.size(); ++i)
      text +=
          (i == 0 ? " " : ", ") + FormatNumber(s.layers[i].thickness) + " " + FormatNumber(s.layers[i].vs);
    text += "\npoisson = " + FormatNumber(s.poisson) + "\ndensity = " + FormatNumber(s.density) + "\n";
  } else {
    text += "c0 = " + FormatNumber(s.c0) + "\ncinf = " + FormatNumber(s.cInf) +
            "\nfc = " + FormatNumber(s.fc) + "\n";
  }
  text += "receivers =";
  for (std::size_t i = 0; i < s.receivers.size(); ++i)
    text += (i == 0 ? " " : ", ") + FormatNumber(s.receivers[i]);
  text += "\namplitude = " + FormatNumber(s.amplitude) + "\ndamping = " + FormatNumber(s.damping) +
          "\nnoise = " + FormatNumber(s.noiseRms) + "\nseed = " + std::to_string(s.seed) + "\n";
  return text;
}

}  // namespace zv::sim

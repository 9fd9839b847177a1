#pragma once
// Settings texts of the simulated acquisition device: "[section]" lines and "key = value"
// lines, '#' starting a comment, numbers in the "C" notation whatever the locale. The [site]
// section's keys describe a SiteSettings (site_model.h):
//   model = layered | closed         velocity model
//   layers = 2 150, 4 220, 0 450     thickness (m) and Vs (m/s) per layer, the last the half-space
//   poisson = 0.3333  density = 1.8  (t/m^3)   c0 = 400  cinf = 150  fc = 20   (closed form)
//   receivers = 2, 4, 6, 8           distance (m) of receiver k, the k-th physical channel
//   amplitude = 1  damping = 0.02  noise = 0.0002 (V rms)  seed = 1

#include <string>
#include <vector>

#include "sim/site_model.h"

namespace zv::sim {

struct SettingsEntry {
  std::string section;
  std::string key;
  std::string value;
  int line = 0;
};

/// Splits text into its sections (in order, empty ones included) and key/value entries.
/// Returns 0, or -1 with "line N: reason" in message for a line that is neither a section, a
/// key with '=', a comment nor blank, or for a key before the first section.
int ParseSections(const std::string& text, std::vector<std::string>& sections,
                  std::vector<SettingsEntry>& entries, std::string& message);

/// A number in the "C" notation, the whole text (blanks around allowed). False when it is not one.
bool ParseNumber(const std::string& text, double& value);

/// The reason a value is refused for how its numbers are written; empty when there is none:
/// semicolons between its numbers ("2;4;6"), or a number written with a decimal comma or with
/// thousands separators where blanks or tabs set the numbers apart ("2,5 150, 4,5 220") or, in a
/// value of one number (`list` false), standing alone ("0,33", "102,400"). In a list a comma
/// between digits separates two numbers where nothing else does ("2,4,6,8").
std::string NumberNotationFault(const std::string& value, bool list);

/// Numbers separated by commas and/or blanks. False when any item is not a number.
bool ParseNumberList(const std::string& text, std::vector<double>& values);

/// The shortest text that reads back as value ("C" notation).
std::string FormatNumber(double value);

/// Applies one [site] key to settings. Returns 0, or -1 with the reason in message.
int ApplySiteKey(SiteSettings& settings, const std::string& key, const std::string& value,
                 std::string& message);

/// The [site] section that describes settings.
std::string SiteSettingsText(const SiteSettings& settings);

}  // namespace zv::sim

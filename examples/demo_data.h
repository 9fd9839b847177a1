#pragma once
// The demo's data: transfer functions of four receiver pairs of the synthetic site (the site
// model of the simulated acquisition device), 0 to 200 Hz in 0.5 Hz steps, with a little
// seeded noise, as text files the import reads (*.hyx: frequency, real and imaginary part), and
// a description of the site (its layers and V(f)) against which the demo's results are checked.

#include <string>
#include <vector>

namespace zv::demo {

/// One receiver pair of the demo: receivers at near and far (m) from the source at 0 m.
struct DemoPair {
  std::string stem;           ///< file name without ".hyx"
  std::string measurementId;  ///< the ID the demo's command file imports it under
  double near = 0.0;
  double far = 0.0;
};

/// The four pairs: 2-4, 4-8, 8-16 and 16-32 m.
const std::vector<DemoPair>& DemoPairs();

inline constexpr double kDemoMaxFrequency = 200.0;
inline constexpr double kDemoFrequencyStep = 0.5;
/// Standard deviation of the relative noise on each part of a transfer-function value.
inline constexpr double kDemoNoise = 0.002;

/// A file of the demo: its name and its text.
struct DemoFile {
  std::string name;
  std::string text;
};

/// Sets up the site and makes the texts of the pairs' .hyx files, then of "site.txt" (the layer
/// table and V(f) from 0.5 to 200 Hz). Numbers are written as the shortest text that reads back
/// to the same double. Returns 0, or -1 with the reason in message when the site cannot be set up.
int MakeDemoFiles(std::vector<DemoFile>& files, std::string& message);

/// The demo's start project, committed beside the command file; the demo runs on a copy of it.
inline constexpr char kDemoStartProject[] = "demo_start.da";

/// The program's start-up project with a 2-D forward model (analysis type 2), as the program
/// itself saves it: the program is started without a window, its forward model set to 2-D, the
/// project saved into a temporary folder, and everything released again. Returns 0 with the
/// file's bytes, or -1 with the reason in message.
int MakeDemoStartProject(std::string& bytes, std::string& message);

}  // namespace zv::demo

#pragma once
// How a run of the engine talks to whoever started it. The engine knows no window: it reports
// its progress and status lines, the RMS error of each evaluation and each finished inversion
// iteration, hands messages for the user over, lets pending input run (so that a halt can be
// asked for between two steps), and asks for the inputs a run takes from outside. The modeling
// pages install their implementation at start-up; without one a run is silent and takes the
// default inputs.

#include <string>

#include "modeling/engine/layer_model.h"

namespace zv::model {

/// How the sensitivity step updates density and Poisson's ratio from Vs.
struct DensityUpdateSettings {
  bool update = false;         ///< update density and Poisson's ratio of each layer from its Vs
  double metresPerUnit = 1.0;  ///< metres per length unit of the project
  int unitIndex = 0;           ///< index of the length unit (0 m, 1 cm, 2 ft, 3 in)
};

class EngineProgress {
 public:
  virtual ~EngineProgress() = default;
  /// The line that says what the engine computes now.
  virtual void Process(const std::string& /*text*/) {}
  /// The line that says which run and iteration is under way.
  virtual void Status(const std::string& /*text*/) {}
  /// The RMS velocity error of the evaluation just finished.
  virtual void RmsError(double /*rmsVel*/) {}
  /// Inversion iteration k is finished and stored as row k.
  virtual void IterationDone(int /*k*/) {}
  /// A message for the user; an empty title stands for the program title.
  virtual void Message(const std::string& /*title*/, const std::string& /*text*/) {}
  /// Lets pending input run (a halt asked for sets HaltProcessFlag).
  virtual void ProcessEvents() {}
  /// The inputs a run takes from outside when it is set up.
  virtual RunSetupInputs SetupInputs() { return {}; }
  /// How the sensitivity step treats density and Poisson's ratio.
  virtual DensityUpdateSettings DensityUpdate() { return {}; }
};

/// Installs the engine's progress sink (nullptr: the silent default); the caller keeps it alive.
void SetEngineProgress(EngineProgress* sink);

/// The installed sink, or the silent default.
EngineProgress& EngineSink();

}  // namespace zv::model

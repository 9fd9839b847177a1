#pragma once
// The layer model of a run: the layer table of TheoDispInfo read into the engine's layer
// arrays with its missing properties completed, an optional first-guess profile, and in an
// inversion run the model parameters (thickness and S-wave velocity of chosen layers,
// numbered layer by layer, thickness first) with their prior values and covariance.

#include <string>
#include <string_view>
#include <vector>

namespace zv::model {

/// What a run takes from the windows: the project ID (names the result files), for an
/// inversion the layer numbers whose Vs or thickness stay fixed (texts of CONST_MP_VS and
/// CONST_MP_H), and the folder the result files go to (empty: the working folder).
struct RunSetupInputs {
  std::string projectId;
  std::string constrainedVs;
  std::string constrainedH;
  std::string resultFolder = {};
};

/// The inputs of the current run (set by the run set-up).
extern RunSetupInputs RunInputs;

/// Title of the constraint warnings.
inline constexpr char kWarningTitle[] = "Zelvora - Warning";

/// Density from the unit-weight correlation at the fixed depth 20:
/// (50 + 75 (Vs - 87.6 20^0.35) / (549.3 20^0.2 - 87.6 20^0.35)) / 32.2, at most 125 / 32.2.
double UnitWeightDensity(double vs);

/// Layer model of the run by StartProfileMode (0 given, 1 empirical, 2 analytical guess), then
/// in an inversion run the model parameters. Returns 0.
int FS_PrelimAnal();

/// Layer table of TheoDispInfo into the engine's layer arrays 1..NL: a missing Vp follows from
/// Vs and Poisson's ratio (also when all three are given), otherwise Poisson's ratio from Vp
/// and Vs; a missing Vs follows from Vp and Poisson's ratio; a missing density from the
/// unit-weight correlation. Sets NuGiven and RhoEstimated.
void FS_ReadLayerProp();

/// Model parameters of an inversion run (nothing in a forward run): candidates by MODELPARM of
/// INV (thickness of layers 1..NL-1, Vs of layers 1..NL), the constrained layers of RunInputs
/// taken out (an invalid number shows a warning), numbered, with their uncertainties, values
/// and prior covariance.
void FS_ReadModelParmF();

/// Layer numbers of a text: tokens separated by blanks, commas, tabs and newlines, each read
/// as a decimal integer (a token that is no number gives 0).
std::vector<int> RetrieveLayerNoFromStr(std::string_view text);

/// Current and prior value and uncertainty factor of each model parameter.
void FS_SystemSetup();

/// Layer (1..NL) and kind (1 H, 2 Vs, 3 Vp, 4 density) of model parameter `number`: the first
/// ParmTable entry equal to it, scanning the layers and within a layer the kinds. Returns 1 when
/// found; 0 when no entry is, with layer and kind 1.
int FS_ModelNoToLayerNo(int number, int* layer, int* kind);

/// Prior model covariance Cm (NP x NP): all 0 when UFModel[1] is negative; otherwise diagonal,
/// sigma = UFModel * rModel for a factor below 1, else the factor itself; Cm(i, i) = sigma^2.
void FS_Setup_Cm();

}  // namespace zv::model

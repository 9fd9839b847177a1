#pragma once
// The starting model from the representative curves: the layer table of FMODELING laid out
// automatically (after every calculation of the curves, and by SETLAYERING), and the adoption of
// the best starting-model candidate (the SMP row of least RMS error) as the forward model. Both
// drive the forward-modeling panel through its callbacks, as if its controls were operated.

#include <vector>

namespace zv::model {

struct FModelRecord;

/// Text shown when the layering has no positive maximum depth.
inline constexpr char kNoMaxDepthText[] = "Please fill in the required max. depth.";

/// The largest wavelength over the points of the array curves whose pair is included and which
/// have points; 0 when there is none.
double LargestIncludedArrayWavelength();

/// Puts `thickness` into SOILPROFILE (after showing the record and resizing the table through
/// NLAYERS) with Vp 0, the given Vs and density, Poisson's ratio 0.3333 and damping 0.02; then
/// array curves (GLOBAL_ARRAY 2) loaded, the panel read into FModelParam and hidden. Returns 0,
/// or -1 when the curves could not be loaded or the panel refused its values (after the
/// message): the records, the last inversion row, the model-source lists and the table (showing
/// the record) are then as they were.
int LayOutStartingTable(const std::vector<double>& thickness, double vs, double density);

/// Judges, before anything changes, what LayOutStartingTable would refuse for this table: the
/// database's curves it loads, then the layer table the panel reads with the forward model's
/// analysis type and mesh. True when the layout would take it; false after the refusal's
/// message. `laidOut`, when given, receives the forward model the layout would give.
bool StartingTableAccepted(const std::vector<double>& thickness, double vs, double density,
                           FModelRecord* laidOut = nullptr);

/// Lays out the layer table: flag 1 to half the largest included array wavelength (written to
/// MAXDEPTH), flag 0 to MAXDEPTH; AUTOLAYERTYPE 0 generates the thicknesses (plus a half-space
/// of 1000 x their sum), any other type keeps the table's; then the modeling page shows the new
/// forward model (zv::project::ShowProjectState). Returns the depth used. With
/// AUTOLAYERTYPE 0 a depth that is not above 0 changes nothing; from MAXDEPTH (flag 0) it shows
/// kNoMaxDepthText, from curves without an included array curve (flag 1) nothing; the
/// kept thicknesses need no depth. A refused layout (LayOutStartingTable) changes nothing either:
/// the measurement's unit factor, MAXDEPTH and TOTALDEPTH are put back too.
double AutoSetupStartingModelParameters(int flag);

/// The SMP row of least RMS error (above 0) among candidates 1..ALPHA_POINT offered as items of
/// COPYPRF (the first of equal errors) into FModelParam and the table, the panel read back and
/// hidden. Returns the candidate; -1 when none is eligible (nothing changes) or when the panel
/// refuses the adopted candidate's table (after its message; the table shows the candidate, the
/// record and SMP are as they were).
int AdoptBestCandidate();

/// AdoptBestCandidate, which drops the project's inversion (LastInvIteration 0: the model the
/// next inversion starts from is the candidate), then the project saved (the save button of
/// MEASPANEL). 0, or -1 (nothing dropped or saved) when no candidate was adopted.
int RunAutoPreInversion();

/// SETLAYERING (commit): AutoSetupStartingModelParameters(0), whose depth goes back into
/// MAXDEPTH. The depth (kNoMaxDepthText for one not above 0 with the "Default" layering), the
/// generated layering (within kMaxStartingLayers layers, every thickness, the half-space's too,
/// at most zv::project::kLargestEntry: "Thickness 158 must be at most 1e+09."), the table it gives
/// and the curves it loads are judged before the question to drop the inversion
/// (InversionDropConsent). Returns 0; -1 when refused (during a run too) or answered No,
/// nothing then changed.
int SetupLayeringCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);

/// Registers SetupLayeringCallback and lays the table out after every averaging of the curves
/// (flag 1), unless a computation runs.
int RegisterStartingModelCallbacks();

}  // namespace zv::model

#pragma once
// The panel side of the inversion records: the three model-source lists (ITERNO of the EXDTHD
// page, INV_SMP of INVERSION, COPYPRF of FMODELING, whose item values name history rows: 0 the
// given model, -k row k of SMP, +k row k of INV) and the transfer of the INV and SMP settings to
// and from the INVERSION panel. The panels are found through the application's panel table; a
// panel that is not loaded is skipped.

#include <string>
#include <vector>

namespace zv::model {

/// Label of the INV_SMP item naming the given model.
inline constexpr char kGivenModelLabel[] = "Given Model P.";

/// Empties ITERNO, INV_SMP and COPYPRF; INV_SMP then holds "Given Model P." with value 0. The
/// argument is not used.
void ClearIterBox(int unused = 0);

/// Takes the items naming INV rows above 0 out of ITERNO, INV_SMP and COPYPRF, for a history
/// that row 0 now starts alone; ITERNO then shows its item of row 0, when it has one.
void DropInversionRowItems();

/// The items (label and value) and the selected index of ITERNO, INV_SMP and COPYPRF, kept to
/// put the lists back when a command that emptied them is refused or its run fails.
struct ModelSourceListsState {
  struct Item {
    std::string label;
    int value = 0;
  };
  struct List {
    std::vector<Item> items;
    int selected = -1;
  };
  List lists[3];  ///< ITERNO, INV_SMP, COPYPRF
};
ModelSourceListsState SaveModelSourceLists();
void RestoreModelSourceLists(const ModelSourceListsState& state);

/// Shows the settings of SMP and INV on INVERSION (ALPHA_POINT, ALPHA_FROM, ALPHA_TO, NITER,
/// MODELPARM, UF_H, UF_VS, LB_VS, UB_VS, LB_H, UB_H), so that every run that reads the panel
/// starts from them. Nothing while the records do not exist.
void ShowInvParams();

/// First, while INV holds no profile, clears RMSERROR and the PROFILE graph of EXDTHD and stores
/// the given model of FModelParam as row 0 of INV; then ShowInvParams.
void SetInvParams();

/// Reads the same controls back into SMP and INV (SMP's count and ratios; INV's MODELPARM,
/// uncertainty factors and bounds) once they pass StartingModelSearchFault and
/// InversionParameterFault, and grows SMP's rows above its runCount, keeping the stored rows.
/// NITER is left to the inversion commands: INV's runCount also counts the rows of its history,
/// which a count typed for the next inversion must not cut. Returns 0; -1 after the first
/// fault's message (both records then unchanged) or while the records do not exist.
int GetInvParams();
/// The first fault GetInvParams would report of the panel's values, or "": nothing is stored.
std::string InvParamsFault();

}  // namespace zv::model

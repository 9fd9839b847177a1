#include "modeling/panels/inversion_drop.h"

#include "modeling/engine/inversion_run.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/popups.h"
#include "project/shell_globals.h"
#include "project/text_format.h"

namespace zv::model {

namespace {

// Consents given and still alive: the commands they drive do not ask again.
int givenConsents = 0;

// "inversion's 6 rows (INV 0–5)", or "" when the project holds no inversion.
std::string Rows() {
  if (!INV || INV->nLayers <= 0 || LastInvIteration <= 0) return {};
  return zv::project::Printf("inversion's %d rows (INV 0–%d)", LastInvIteration + 1, LastInvIteration);
}

}  // namespace

std::string HeldInversionRows() {
  const std::string rows = Rows();
  return rows.empty() ? rows : "the " + rows;
}

std::string DroppedInversionRows(const std::string& before) {
  if (before.empty() || !Rows().empty()) return {};
  return before + " were dropped";
}

InversionDropConsent::InversionDropConsent() {
  const std::string rows = Rows();
  if (givenConsents == 0 && !rows.empty()) {
    // The inversion's files go with it: a folder that cannot let them go refuses the command
    // before the question, and the inversion stays whole.
    refusal_ = DroppedInversionFilesFault();
    if (!refusal_.empty()) {
      zv::ui::MessagePopup(zv::project::ProgramTitle, refusal_);
      return;
    }
  }
  given_ = givenConsents > 0 || rows.empty() ||
           zv::ui::ConfirmPopup(zv::project::ProgramTitle, "The " + rows + " will be dropped. Proceed?") == 1;
  if (given_) ++givenConsents;
}

InversionDropConsent::InversionDropConsent(Asked) : given_(true) {
  ++givenConsents;
}

InversionDropConsent::~InversionDropConsent() {
  if (given_) --givenConsents;
}

}  // namespace zv::model

#pragma once
// The program started headless with global curves of several sites along a line, for the tests
// of the tomography view (and its screenshot): site k at position 10 k with n points of
// wavelength 2..40 and velocity 150 + 4 wavelength + 3 position. Every popup must be scripted.

#include <memory>
#include <string>

#include "project/records/disp_curves.h"
#include "project/database.h"
#include "tests/util/started_program.h"

namespace zv::test {

class TomographyProject : public StartedProgram {
 protected:
  static double SiteVelocity(double wavelength, double position) {
    return 150.0 + 4.0 * wavelength + 3.0 * position;
  }

  /// Appends the global curve "Site <k>" at position 10 k; returns it.
  zv::project::GDisp& AddSite(int k, int n = 12) {
    const double position = 10.0 * k;
    auto g = zv::project::MakeGlobalDisp("Site " + std::to_string(k), n);
    g->Position = position;
    for (int i = 1; i <= n; ++i) {
      g->WaveL[i] = 2.0 + 38.0 * (n - i) / (n > 1 ? n - 1 : 1);  // stored from long to short
      g->Vel[i] = SiteVelocity(g->WaveL[i], position);
      g->Freq[i] = g->Vel[i] / g->WaveL[i];
    }
    zv::project::GDisp& ref = *g;
    zv::lists::ListInsertItem(zv::project::DataBase->GDispList.get(), std::move(g), zv::lists::kEndOfList);
    return ref;
  }

  void AddSites(int count, int n = 12) {
    for (int k = 0; k < count; ++k) AddSite(k, n);
  }
};

}  // namespace zv::test

#pragma once
// The measurement-ID lists: MEASIDLISTBOX of HMSETUP and the measurement-ID rings of display
// windows A and B of the measurement and analysis pages. Each entry's label is a measurement ID
// of the project, its value the 0-based position of the measurement's MeasSetup in MeasList.

#include <string>

namespace zv::app {

/// Refills MEASIDLISTBOX and, for the SASW or MEASPANEL page handle, that page's DISPAID and
/// DISPBID with the measurements of `projID` in MeasList order. Each list keeps the measurement
/// it named (the same ID, else the same position: a renamed measurement), MEASIDLISTBOX the one
/// in HMSETUP's MEASID box, so that no window names a measurement other than the one it shows; a
/// list that held entries but whose measurement is gone selects the entry at (number of
/// MeasSetup records - 1), or its last entry when it holds fewer.
void FillMeasIDListBox(int page, const std::string& projID);

}  // namespace zv::app

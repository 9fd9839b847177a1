#pragma once
// The measurement set-up page MEASSETUP: the length-unit table, the wavelength filter and site
// category, the refresh every change of the current measurement ends with (UpdateMeasSetup) and
// the site-category presets of the impulse-response window velocities.

#include <array>
#include <string>

namespace zv::app {

struct LengthUnitEntry {
  const char* label;
  double factor;  ///< metres per unit
};

/// The items of LENGTHUNIT in ring order.
inline constexpr std::array<LengthUnitEntry, 4> LengthUnit = {
    {{"meter", 1.0}, {"cm", 0.01}, {"ft", 0.3048}, {"in", 0.0254}}};

/// The wavelength filter factor of the dispersion points (0 at start-up).
extern double WavelengthFilter;
/// The site category last chosen in SITECAT of IRFSETPNL: 0 geotechnical, 1 concrete, 2 pavement.
extern int SiteCategory;

/// Clears LENGTHUNIT of MEASSETUP and fills it with the four units.
void FillLengthUnitRing();

/// Which display windows UpdateMeasSetup refreshes.
enum WindowSelector { kWindowA = 0, kWindowB = 1, kBothWindows = 2 };

/// Shows the IDs in PROJID and MEASID of HMSETUP, refills the measurement-ID lists of both
/// display pages for the project, then the selection controls of window A (0), window B (1) or
/// both (any other value) on both pages.
void UpdateMeasSetup(std::string projID, std::string measIDText, int which);

/// SiteCategory := SITECAT of IRFSETPNL; categories 0, 1 and 2 set IRFVelocities to their preset.
void SetupSiteCategory();

}  // namespace zv::app

/*
 * Builds the tomography view panel: a view ring, the image graph, grid settings, a four-colour
 * velocity scale, Update and Draw Image buttons, and two lists between which Include and Exclude
 * move the global curves. The grid splits a distance range into NX intervals and a wavelength
 * range into NY intervals. Only the lowest and highest velocities are editable; the two
 * intermediate levels are read-only texts.
 */
#include "project/resource/tmgrafpnl.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeTmGrafPnl() {
  using namespace zv::ui::desc;
  using zv::ui::DataType;
  // The colour fields hold 0xRRGGBB values, so they accept 0 (black) up to 0xFFFFFF (white). From
  // low to high, the defaults are black, blue, red and yellow.
  constexpr double kColorMax = 0xFFFFFF;
  // The interval counts stay between 1 and 200. The defaults of 20 along distance and 10 along
  // wavelength give a grid of 200 cells.
  constexpr double kIntervalsMin = 1;
  constexpr double kIntervalsMax = 200;
  zv::ui::PanelDesc panel = Panel(TMGRAFPNL, "TMGRAFPNL", "Tomographic Image of Phase Velocity");
  // All four colour fields name TMGAdjustIntenseColor, so one handler sees a change to any of
  // them. The two lists start empty.
  panel.controls = {
      Ring(TMGRAFPNL_TOMOGRAFTYPE, "TOMOGRAFTYPE", "View",
           {{"Global Dispersion Curves", 0}, {"Phase-VelocityTomography", 1}})
          .Default(0)
          .Callback("SetTomografTypeCallback"),
      Graph(TMGRAFPNL_TOMOGRAPH, "TOMOGRAPH", "Tomographic Image"),
      // The grid: position range and intervals, wavelength range and intervals.
      NumericDouble(TMGRAFPNL_DMIN, "DMIN", "Distance min."),
      NumericDouble(TMGRAFPNL_DMAX, "DMAX", "Distance max."),
      Numeric(TMGRAFPNL_NX, "NX", "Intervals x", 20).Range(kIntervalsMin, kIntervalsMax),
      NumericDouble(TMGRAFPNL_WLMIN, "WLMIN", "Wavelength min."),
      NumericDouble(TMGRAFPNL_WLMAX, "WLMAX", "Wavelength max."),
      Numeric(TMGRAFPNL_NY, "NY", "Intervals y", 10).Range(kIntervalsMin, kIntervalsMax),
      // The colour map: four colours, the velocity range and the two intermediate levels.
      Graph(TMGRAFPNL_COLORSCALE, "COLORSCALE", "Phase Velocity Scale"),
      Numeric(TMGRAFPNL_LOCOLOR, "LOCOLOR", "", 0x000000)
          .Range(0, kColorMax)
          .Callback("TMGAdjustIntenseColor"),
      Numeric(TMGRAFPNL_INT1COLOR, "INT1COLOR", "", 0x0000FF)
          .Range(0, kColorMax)
          .Callback("TMGAdjustIntenseColor"),
      Numeric(TMGRAFPNL_INT2COLOR, "INT2COLOR", "", 0xFF0000)
          .Range(0, kColorMax)
          .Callback("TMGAdjustIntenseColor"),
      Numeric(TMGRAFPNL_HICOLOR, "HICOLOR", "", 0xFFFF00)
          .Range(0, kColorMax)
          .Callback("TMGAdjustIntenseColor"),
      NumericDouble(TMGRAFPNL_LOCOLORVAL, "LOCOLORVAL", "Velocity min."),
      String(TMGRAFPNL_INT1COLORVAL, "INT1COLORVAL", "").Indicator(),
      String(TMGRAFPNL_INT2COLORVAL, "INT2COLORVAL", "").Indicator(),
      NumericDouble(TMGRAFPNL_HICOLORVAL, "HICOLORVAL", "Velocity max."),
      Button(TMGRAFPNL_UPDATE, "UPDATE", "Update").Callback("TMGrafSetupUpdateCallback"),
      Button(TMGRAFPNL_DRAWTOMOGRAF, "DRAWTOMOGRAF", "Draw Image").Callback("TMGrafCallback"),
      // The global curves offered to the view, and the position of the one selected.
      ListBox(TMGRAFPNL_LIST_INCLUDED, "LIST_INCLUDED", "Included", {}, DataType::Int)
          .Callback("IncludedTomoGrafListCallback"),
      Button(TMGRAFPNL_EXCLUDE_BUTTON, "EXCLUDE_BUTTON", "Exclude >>").Callback("ExludeTomoGrafCallback"),
      Button(TMGRAFPNL_INCLUDE_BUTTON, "INCLUDE_BUTTON", "<< Include").Callback("IncludeTomoGrafCallback"),
      ListBox(TMGRAFPNL_LIST_EXCLUDED, "LIST_EXCLUDED", "Excluded", {}, DataType::Int)
          .Callback("ExcludedTomoGrafListCallback"),
      NumericDouble(TMGRAFPNL_SRCPOS, "SRCPOS", "Position").Indicator(),
  };
  return panel;
}

}  // namespace zv::res

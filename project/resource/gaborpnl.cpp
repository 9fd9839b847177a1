/*
 * Describes the Gabor-spectrum settings window. It shows read-only project and measurement names
 * and a time window and a frequency window, each split into divisions. It also holds the two Gauss
 * filter values, the contour threshold and level count, and a four-stop color scale with a graph
 * and text readouts. Default, Calc, Update and Close each have a callback of their own.
 */
#include "project/resource/gaborpnl.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeGaborPnl() {
  using namespace zv::ui::desc;
  // The division bounds are doubles passed to Range on integer numerics. Both division fields
  // start at 50, the top of the 2 to 50 range, so only smaller values can be entered.
  constexpr double kDivisionsMin = 2;
  constexpr double kDivisionsMax = 50;
  // 0xFFFFFF is the largest 24-bit value, so the four color numerics accept 0x000000 to 0xFFFFFF.
  // All four call AdjustIntenseColor, and each is paired with a string indicator, for example
  // LOCOLOR with LOCOLORVAL.
  constexpr double kColorMax = 0xFFFFFF;
  zv::ui::PanelDesc panel = Panel(GABORPNL, "GABORPNL", "Parameters of Gabor Spectrum");
  // Initial and final time and frequency all default to 0.0, so both windows have zero width until
  // they are set.
  panel.controls = {
      String(GABORPNL_PROJID, "PROJID", "Project : ").Indicator(),
      String(GABORPNL_MEASID, "MEASID", "Meas. : ").Indicator(),
      TextMessage(GABORPNL_TIMEGROUP, "TIMEGROUP", "Time"),
      NumericDouble(GABORPNL_INITTIME, "INITTIME", "Initial :", 0.0),
      NumericDouble(GABORPNL_FINALTIME, "FINALTIME", "Final :", 0.0),
      Numeric(GABORPNL_TIMEDIV, "TIMEDIV", "Divisions:", 50).Range(kDivisionsMin, kDivisionsMax),
      TextMessage(GABORPNL_FREQGROUP, "FREQGROUP", "Frequency"),
      NumericDouble(GABORPNL_INITFREQ, "INITFREQ", "Initial :", 0.0),
      NumericDouble(GABORPNL_FINALFREQ, "FINALFREQ", "Final :", 0.0),
      Numeric(GABORPNL_FREQDIV, "FREQDIV", "Divisions:", 50).Range(kDivisionsMin, kDivisionsMax),
      TextMessage(GABORPNL_FILTERGROUP, "FILTERGROUP", "Gauss Filter"),
      NumericDouble(GABORPNL_BAND, "BAND", "BAND:", 0.50),
      NumericDouble(GABORPNL_BETA, "BETA", "Beta:", 3.00),
      TextMessage(GABORPNL_CONTOURGROUP, "CONTOURGROUP", "Contour"),
      NumericDouble(GABORPNL_CNTTHRESHOLD, "CNTTHRESHOLD", "Threshold :", 75.0).Range(0.0, 100.0),
      Numeric(GABORPNL_NCONTLEVEL, "NCONTLEVEL", "No. of Levels :", 10).Range(1, 100),
      Graph(GABORPNL_COLORSCALE, "COLORSCALE", "Contour Color Scale"),
      Numeric(GABORPNL_LOCOLOR, "LOCOLOR", "", 0x000000).Range(0, kColorMax).Callback("AdjustIntenseColor"),
      Numeric(GABORPNL_INTCOLOR1, "INTCOLOR1", "", 0x0000FF)
          .Range(0, kColorMax)
          .Callback("AdjustIntenseColor"),
      Numeric(GABORPNL_INTCOLOR2, "INTCOLOR2", "", 0xFF0000)
          .Range(0, kColorMax)
          .Callback("AdjustIntenseColor"),
      Numeric(GABORPNL_HICOLOR, "HICOLOR", "", 0xFFFF00).Range(0, kColorMax).Callback("AdjustIntenseColor"),
      String(GABORPNL_LOCOLORVAL, "LOCOLORVAL", "").Indicator(),
      String(GABORPNL_INTCOLORVAL1, "INTCOLORVAL1", "").Indicator(),
      String(GABORPNL_INTCOLORVAL2, "INTCOLORVAL2", "").Indicator(),
      String(GABORPNL_HICOLORVAL, "HICOLORVAL", "").Indicator(),
      TextMessage(GABORPNL_SCALETEXT, "SCALETEXT", "Scale : 0 to 100"),
      Button(GABORPNL_DEFAULTVALUE, "DEFAULTVALUE", "Default").Callback("GaborDefaultCallback"),
      Button(GABORPNL_CALC, "CALC", "Calc").Callback("GaborCalcCallback"),
      Button(GABORPNL_UPDATE, "UPDATE", "Update").Callback("GaborSetupUpdateCallback"),
      Button(GABORPNL_CLOSE, "CLOSE", "Close").Callback("GaborSetupCancelCallback"),
  };
  return panel;
}

}  // namespace zv::res

/*
 * Builds the description of the measurement set-up page: the length unit, source location,
 * receiver spacing switch, per-channel location controls that start hidden, even spacing, location
 * list, wavelength filter and two Close buttons. Each control names its handler as a string, and
 * that name is bound only when a module registers it.
 */
#include "project/resource/meassetup.h"

#include "project/resource/panels.h"

namespace zv::res {

zv::ui::PanelDesc DescribeMeasSetup() {
  using namespace zv::ui::desc;
  zv::ui::PanelDesc page = Panel(MEASSETUP, "MEASSETUP", "Measurement Setup");
  // Each unit's ring value is its length in metres: "cm" is 0.01 and "ft" is 0.3048. The default
  // 1.0 selects "meter". The channel ring and the location list start with no items. Both Close
  // buttons name the same handler.
  page.controls = {
      Ring(MEASSETUP_LENGTHUNIT, "LENGTHUNIT", "Length Unit",
           {{"meter", 1.0}, {"cm", 0.01}, {"ft", 0.3048}, {"in", 0.0254}})
          .Default(1.0)
          .Callback("UpdateLengthUnitCallback"),
      NumericDouble(MEASSETUP_SRCLOC, "SRCLOC", "Source Location").Callback("UpdateSrcLocCallback"),
      // 0 individual receivers, 1 even spacing.
      Switch(MEASSETUP_RSPACING, "RSPACING", "Receiver Spacing (Individual/Even)", 1)
          .Callback("RSpacingOptionCallback"),
      TextMessage(MEASSETUP_TEXTMSG_53, "TEXTMSG_53", "Receiver Location").Hidden(),
      Ring(MEASSETUP_NCHANNELS3, "NCHANNELS3", "Channel", {}, zv::ui::DataType::Int)
          .Hidden()
          .Callback("UpdateChnlLocInfoCallback"),
      NumericDouble(MEASSETUP_CHNLLOC, "CHNLLOC", "Location").Hidden().Callback("UpdateChnlLocCallback"),
      NumericDouble(MEASSETUP_EVENSPACING, "EVENSPACING", "Spacing"),
      Button(MEASSETUP_SINGLECHNLLOCUPDATE, "SINGLECHNLLOCUPDATE", "Update")
          .Callback("UpdateSingleChanelLocCallback"),
      // First entry the source (value 0), then one entry per receiver (value channel + 1).
      ListBox(MEASSETUP_RECLOCLIST, "RECLOCLIST", "Locations", {}, zv::ui::DataType::Int)
          .Callback("UpdateRecLocListCallback"),
      NumericDouble(MEASSETUP_HYX_WLENFILTER, "HYX_WLENFILTER", "Wavelength Filter", 0.0)
          .Callback("UpdateWLenFilterCallback"),
      Button(MEASSETUP_CLOSE, "CLOSE", "Close").Callback("HWSetupOKCallback"),
      Button(MEASSETUP_CLOSE_2, "CLOSE_2", "Close").Callback("HWSetupOKCallback"),
  };
  return page;
}

}  // namespace zv::res

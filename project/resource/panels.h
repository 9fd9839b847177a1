#pragma once
// Internal to project/resource: the description builders of the panels, tab pages and menu bar,
// one per file, assembled by resource.cpp.

#include "platform/ui/resource.h"

#include <vector>

namespace zv::res {

zv::ui::PanelDesc DescribeAboutPnl();
zv::ui::PanelDesc DescribeAnalResult();
zv::ui::PanelDesc DescribeASaveDlg();
zv::ui::PanelDesc DescribeCDispPnl();
zv::ui::PanelDesc DescribeDevPanel();
zv::ui::PanelDesc DescribeDspMScale();
zv::ui::PanelDesc DescribeExdScale();
zv::ui::PanelDesc DescribeFModeling();
zv::ui::PanelDesc DescribeGaborPnl();
zv::ui::PanelDesc DescribeHmSetup();
zv::ui::PanelDesc DescribeInversion();
zv::ui::PanelDesc DescribeIrfSetPnl();
zv::ui::PanelDesc DescribeLoadTxData();
zv::ui::PanelDesc DescribeMScalePnl();
zv::ui::PanelDesc DescribePanel();
zv::ui::PanelDesc DescribePulse();
zv::ui::PanelDesc DescribeTmGrafPnl();

// Tab pages of PANEL's KiroqPANEL and of HMSETUP's TAB.
zv::ui::PanelDesc DescribeMeasPanel();
zv::ui::PanelDesc DescribeSasw();
zv::ui::PanelDesc DescribeDispCurv();
zv::ui::PanelDesc DescribeExdthd();
zv::ui::PanelDesc DescribeHwSetup();
zv::ui::PanelDesc DescribeMeasSetup();

zv::ui::MenuBarDesc DescribeMainMenu();

// Items shared by both display pages.
/// The eleven display types, "Time Trace" (0) to "Gabor Spectrum" (10).
std::vector<zv::ui::ItemDesc> DisplayTypeItems();
/// The amplitude units "Vrms" (0) to "Vpk2/Hz" (7).
std::vector<zv::ui::ItemDesc> VoltUnitItems();
/// The 20 curve colours "Red" (0) to "Transparent" (19) and the 25 point styles "Empty Square"
/// (0) to "No Point" (24) of the COLOR and MARKER rings.
std::vector<zv::ui::ItemDesc> CurveColorItems();
std::vector<zv::ui::ItemDesc> CurveMarkerItems();

}  // namespace zv::res

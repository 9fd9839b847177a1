/*
 * Gathers the seventeen top-level panel descriptions into one resource file named kResourceFile.
 * Callers can register that file with the panel runtime or list its callback names that are still
 * unbound.
 */
#include "project/resource/resource.h"

#include "project/resource/panels.h"

namespace zv::res {
namespace {

zv::ui::ResourceFile Build() {
  zv::ui::ResourceFile file;
  file.fileName = kResourceFile;
  // Tab pages are not listed here; they enter through the Tab controls of their parent panels, as
  // in DescribePanel.
  file.panels = {
      DescribeAboutPnl(),   DescribeAnalResult(), DescribeASaveDlg(),  DescribeCDispPnl(),
      DescribeDevPanel(),   DescribeDspMScale(),  DescribeExdScale(),  DescribeFModeling(),
      DescribeGaborPnl(),   DescribeHmSetup(),    DescribeInversion(), DescribeIrfSetPnl(),
      DescribeLoadTxData(), DescribeMScalePnl(),  DescribePanel(),     DescribePulse(),
      DescribeTmGrafPnl(),
  };
  return file;
}

}  // namespace

const zv::ui::ResourceFile& Resource() {
  // A function-local static, so Build runs on the first call only and later calls return the same
  // object.
  static const zv::ui::ResourceFile file = Build();
  return file;
}

int RegisterResource() {
  return zv::ui::RegisterResourceFile(Resource());
}

std::vector<std::string> UnresolvedCallbacks() {
  return zv::ui::UnresolvedCallbackNames(Resource());
}

}  // namespace zv::res

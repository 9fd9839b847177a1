#include "fileio/trace_export.h"

#include <algorithm>
#include <cmath>

#include "fileio/number_text.h"
#include "fileio/trace_text.h"
#include "platform/analysis/analysis.h"

namespace zv::fileio {

using zv::analysis::PMeasInfo;
using zv::app::HWSetup;

namespace {

// Gabor map slots by the phase option that chooses them: original, enhanced, backbone.
constexpr int kGaborSlotOf[3] = {0, 2, 1};

double At(const std::vector<double>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
}

void AddRow(TraceFile& f, std::initializer_list<double> values) {
  f.text += TraceRow(values);
  ++f.rows;
}

// Rows of the frequency-response files: lines 0 .. i1 - 1 of the record.
int ResponseRows(const HWSetup& hw, const PMeasInfo& pair) {
  if (!(hw.deltaF > 0.0)) return 0;
  const double end = hw.freqSpan > 0.0 ? hw.freqSpan : hw.freqEnd;
  const long i1 = zv::dsp::RoundRealToNearestInteger(end / hw.deltaF);
  return static_cast<int>(std::clamp<long>(i1, 0, static_cast<long>(pair.TransRe.size())));
}

}  // namespace

std::vector<TraceFile> PairTraceFiles(int displayType, const HWSetup& hw, const PMeasInfo& pair,
                                      int gaborOption) {
  std::vector<TraceFile> files;
  if (displayType == 3 || displayType == 4) {
    TraceFile tfp{"TFp", {}, 0}, tfa{"TFa", {}, 0}, sm{"hyxSM", {}, 0}, hyx{"hyx", {}, 0};
    const int rows = ResponseRows(hw, pair);
    for (int i = 0; i < rows; ++i) {
      const double f = i * hw.deltaF;
      AddRow(tfp, {f, At(pair.PhaseWrapped, i), At(pair.SmPhaseWrapped, i), At(pair.PhaseOriginal, i),
                   At(pair.PhaseEnhanced, i)});
      AddRow(tfa, {f, At(pair.TransMag, i), At(pair.SmMag, i)});
      AddRow(sm, {f, At(pair.SmSpecRe, i), At(pair.SmSpecIm, i)});
      AddRow(hyx, {f, At(pair.TransRe, i), At(pair.TransIm, i)});
    }
    files = {std::move(tfp), std::move(tfa), std::move(sm), std::move(hyx)};
  } else if (displayType == 9) {
    TraceFile ir{"ir", {}, 0};
    const int rows = std::min<long>(2L * std::max(hw.nLines, 0), static_cast<long>(pair.IrRe.size()));
    for (int i = 0; i < rows; ++i)
      AddRow(ir, {i * hw.deltaT, At(pair.IrRe, i), At(pair.IrIm, i), At(pair.SmIrRe, i), At(pair.SmIrIm, i)});
    files.push_back(std::move(ir));
  } else if (displayType == 10) {
    TraceFile gab{"gab", {}, 0};
    const zv::analysis::GaborConfigSet& g = pair.GaborConfig;
    const int nf = std::clamp(g.FREQDIV, 0, zv::analysis::kGaborDivisionsMax);
    const int nt = std::clamp(g.TIMEDIV, 0, zv::analysis::kGaborDivisionsMax);
    const double dt = nt >= 2 ? (g.FINALTIME - g.INITTIME) / (nt - 1) : 0.0;
    const double df = nf >= 2 ? (g.FINALFREQ - g.INITFREQ) / (nf - 1) : 0.0;
    const auto& map = pair.GaborMap[static_cast<std::size_t>(kGaborSlotOf[std::clamp(gaborOption, 0, 2)])];
    for (int i = 0; i < nf; ++i)
      for (int j = 0; j < nt; ++j)
        AddRow(gab, {g.INITFREQ + i * df, g.INITTIME + j * dt,
                     map[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]});
    files.push_back(std::move(gab));
  }
  return files;
}

std::string ExdText(const zv::app::DataBaseRecord& db) {
  std::string text;
  const int count = zv::lists::ListNumItems(db.PMeasInfoList);
  for (int position = 1; position <= count; ++position) {
    const PMeasInfo* p = zv::lists::ListGetItem(db.PMeasInfoList, position);
    if (p == nullptr || p->Included != 1 || p->NumDispPoints < 0) continue;
    std::string measID;
    zv::app::IDInfo* id = nullptr;
    if (zv::app::FindFirstByKey(db.IDList.get(), p->Key, id) > 0)
      measID = zv::analysis::FieldString(id->measID);
    const std::vector<double>& amplitude = p->PhaseOption == 0   ? p->TransMag
                                           : p->PhaseOption == 1 ? p->SmMag
                                                                 : p->BBMag;
    text += "ID : " + measID + "_[" + std::to_string(p->ChA) + ":" + std::to_string(p->ChB) + "]\n";
    text += "No. of Points in Dispersion Curve : " + std::to_string(p->NumDispPoints) + "\n";
    text += "markerType: 0\nmarkerLine: 0\n";
    text += "colorType: " + std::to_string(p->Color) + "\n";
    text += "     Vel         Freq       waveL       TRFamp\n";
    // "%lg \t%lg \t%lg \t%lg \n"
    for (int i = 0; i < p->NumDispPoints; ++i)
      text += GeneralText(At(p->DispVel, i)) + " \t" + GeneralText(At(p->DispFreq, i)) + " \t" +
              GeneralText(At(p->DispWavelength, i)) + " \t" + GeneralText(At(amplitude, i)) + " \n";
  }
  return text;
}

}  // namespace zv::fileio

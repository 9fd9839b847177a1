/*
 * Supplies the item lists for the display-type and voltage-unit rings. In both lists each value
 * equals the item's position counted from 0, so value and index coincide.
 */
#include "project/resource/panels.h"

namespace zv::res {

std::vector<zv::ui::ItemDesc> DisplayTypeItems() {
  return {{"Time Trace", 0},
          {"Linear Spectrum (Phase)", 1},
          {"Linear Spectrum (Amp)", 2},
          {"Freq Resp (Phase)", 3},
          {"Freq Resp (Amp)", 4},
          {"Power Spectrum", 5},
          {"Cross Power Spectrum (Phase)", 6},
          {"Cross Power Spectrum (Amplitude)", 7},
          {"Coherence", 8},
          {"Impulse Response", 9},
          {"Gabor Spectrum", 10}};
}

// The units alternate between rms and peak: even values are rms and odd values are peak.
std::vector<zv::ui::ItemDesc> VoltUnitItems() {
  return {{"Vrms", 0},          {"Vpk", 1},          {"Vrms2", 2},    {"Vpk2", 3},
          {"Vrms/sqrt(Hz)", 4}, {"Vpk/sqrt(Hz)", 5}, {"Vrms2/Hz", 6}, {"Vpk2/Hz", 7}};
}

}  // namespace zv::res

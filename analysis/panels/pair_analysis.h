#pragma once
// The life cycle of a receiver pair's analysis record in the project database: creation and
// refresh from the averaged cross power spectra of the measurement, and the time windows and
// unwrapped phases that complete it (the work of CalcIRF for a pair named explicitly). A pair
// is named by its project ID, measurement ID and 0-based channels A (reference) and B; looking
// it up makes its IDs the current ProjID and measID. A pair the data cannot support (no
// HWSetup, MeasSetup or RawData, no lines, raw-data rows too short for the lines, a channel
// outside the channel count) gets no record: the functions return -1 and change nothing.

#include <memory>
#include <string>
#include <vector>

#include "analysis/pair/pair_spectra.h"
#include "analysis/pair/unwrap.h"
#include "project/records/pmeas_info.h"
#include "project/measurement_records.h"

namespace zv::analysis {

/// The measurement records of a pair that its analysis reads.
struct PairData {
  int key = -1;
  zv::project::HWSetup* hw = nullptr;
  zv::project::MeasSetup* ms = nullptr;
  zv::project::RawData* raw = nullptr;
  int chA = 0;
  int chB = 0;
  double Spacing() const;         ///< |x_B - x_A|
  double SourceDistance() const;  ///< |x_A - x_source|
};

/// Finds the records of the pair; 0, or -1 when the IDs have no key or the data cannot support
/// the pair (see the header).
int FindPairData(const std::string& projID, const std::string& measIDText, int chA, int chB, PairData& data);

/// One spectrum of the pair from its measurement's averaged cross powers into the caller's
/// arrays: `selector` and the array lengths as CalcSpectralData of analysis/pair/pair_spectra.h
/// gives them (L = the measurement's lines). Returns 0, or -1 writing nothing when the data
/// cannot support the pair or the selector is not one of those.
int CalcSpectralData(int selector, const std::string& projID, const std::string& measIDText, int chA, int chB,
                     double* out1, double* out2);

/// The last pair record of the key and channels, or nullptr.
project::PMeasInfo* FindPairRecord(int key, int chA, int chB);

/// The masks of the pair (list order) as the unwrapping takes them.
std::vector<MaskBand> PairMaskBands(int key, int chA, int chB);

/// A new record of the pair, not in the project: arrays for the measurement's lines, the
/// creation defaults (PhaseOption from DISPCURV_OPTION of the analysis page, the Gabor threshold
/// of the colour scale), the spectra from the averaged cross powers, then its windows and phases
/// (not forced). nullptr when the measurement's data cannot give the pair.
std::unique_ptr<project::PMeasInfo> MakePMeasDataNode(const std::string& projID,
                                                      const std::string& measIDText, int chA, int chB);

/// Creates the pair's record as MakePMeasDataNode makes it and appends it to PMeasInfoList.
/// Returns 0 with the record, or -1 creating nothing.
int SetupPMeasDataNode(const std::string& projID, const std::string& measIDText, int chA, int chB,
                       project::PMeasInfo*& record);

/// Refills the spectra of an existing record from the current averaged cross powers and
/// recomputes its windows and phases (not forced); window settings, masks, Gabor settings and
/// maps, phase option and dispersion points stay. Arrays sized for another line count are
/// rebuilt first. Returns 0, or -1 changing nothing.
int UpdatePMeasDataNode(const std::string& projID, const std::string& measIDText, int chA, int chB,
                        project::PMeasInfo& record);

/// The pair records of the measurement of `key` after an import replaced its data: each made as
/// a new record of its pair would be (arrays for the measurement's lines, no point, the
/// impulse-response windows of a new record, the Gabor settings of a new record and no map),
/// then its spectra, windows and phases from the new data at the new receivers (corner times
/// from the corner velocities and the spacing, as for a first drawing). Phase option, include
/// flag, colour, marker and the pair's masks stay; the records and masks of a channel the new
/// data do not have are removed. Returns the number of records, or -1 when the key has no
/// hardware set-up.
int RenewPairRecords(int key);

/// The pair's record, created when missing; 0 with it, or -1. The one way a pair gets its record:
/// every command that analyses the pair or stores a setting of it (the IRF panel's OK and Apply,
/// the Gabor panel's Calc, Update and Default, a mask added, changed or removed, automatic
/// masking, the dispersion points) calls it before it acts, and only once it will act.
int GetOrCreatePairRecord(const std::string& projID, const std::string& measIDText, int chA, int chB,
                          project::PMeasInfo*& record);

/// What a look at the pair shows: its record, or for a pair without one a record made as
/// MakePMeasDataNode makes it, owned by `scratch` and not in the project. `data` gets the pair's
/// data; nullptr when the data cannot support the pair. Nothing is stored.
project::PMeasInfo* RecordOrScratch(const std::string& projID, const std::string& measIDText, int chA,
                                    int chB, PairData& data, std::unique_ptr<project::PMeasInfo>& scratch);

/// The windows and phases of the pair's record (corner times from IRFVelocities and the current
/// LengthUnitFactor when unset or forced) over the lines of the measurement's band
/// (MeasurementBand, from its first line to its last with data); an impulse response that is not
/// a number is first recomputed from the averaged spectra. Returns 0, or -1 when the pair has no record or
/// the data cannot support it.
int CalcPairIRF(int force, const std::string& projID, const std::string& measIDText, int chA, int chB);

/// The same for a record whose data are already found.
void CalcPairIRF(int force, const PairData& data, project::PMeasInfo& record);

}  // namespace zv::analysis

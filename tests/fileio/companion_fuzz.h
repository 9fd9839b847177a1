#pragma once
// Fuzz bodies of the three companion-file readers, shared by the libFuzzer entry points and the
// regression test that runs them over the fixture files and every cut of them. Each reads any
// bytes in place of one file (the other files are those of the fixture project); what a reader
// accepts must give records that the rest of the program can use as they are sized.

#include <cmath>
#include <cstdio>
#include <memory>
#include <span>

#include "project/shell_globals.h"
#include "fileio/companion_files.h"
#include "fileio/exd_import.h"
#include "platform/analysis/full_time_lines.h"
#include "tests/fileio/companion_fixture.h"

namespace zv::fileio::fuzz {

inline void CompanionCheck(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    __builtin_trap();
  }
}

// A project holding one measurement of its own under key 1, as after start-up.
inline std::unique_ptr<zv::project::DataBaseRecord> StartUpLikeProject() {
  auto db = zv::project::MakeDataBase();
  zv::project::InsertNewIDInfo(*db, "ProjID", "measID", 1);
  return db;
}

inline void CheckMeasurements(const CompanionMeasurements& read) {
  for (int key : read.setup.loadKeys) {
    zv::project::HWSetup* hw = nullptr;
    zv::project::MeasSetup* ms = nullptr;
    zv::project::RawData* rd = nullptr;
    CompanionCheck(zv::project::FindFirstByKey(read.db->HWSetupList.get(), key, hw) > 0,
                   "a set-up per entry");
    CompanionCheck(hw->nChannels >= 1 && hw->nLines >= 1, "channels and lines of at least 1");
    CompanionCheck(hw->coupling.size() == static_cast<std::size_t>(hw->nChannels), "per-channel arrays");
    CompanionCheck(zv::project::FindFirstByKey(read.db->MeasList.get(), key, ms) > 0, "a geometry per entry");
    CompanionCheck(ms->recLoc.size() == static_cast<std::size_t>(hw->nChannels), "a receiver per channel");
    CompanionCheck(zv::project::FindFirstByKey(read.db->RawDataList.get(), key, rd) > 0,
                   "raw data per entry");
    CompanionCheck(rd->TimeData.size() >= static_cast<std::size_t>(hw->nChannels) * 2 * hw->nLines,
                   "raw data of the set-up's size");
  }
}

inline DuplicateIdChoice OverwriteAll(const std::string&, const std::string&) {
  return {DuplicateIdChoice::Action::Overwrite, {}};
}

// The fixture project, its measurement lists and its three files, made once per process: the
// bodies run once per input, and the readers take them as const.
inline const zv::project::DataBaseRecord& FixtureProject() {
  static const std::unique_ptr<zv::project::DataBaseRecord> project = test::MakeCompanionProject();
  return *project;
}

inline const zv::project::DataBaseRecord& FixtureMeasurementLists() {
  static const std::unique_ptr<zv::project::DataBaseRecord> lists = CopyMeasurementLists(FixtureProject());
  return *lists;
}

inline const test::CompanionFiles& FixtureFiles() {
  static const test::CompanionFiles files = test::WriteCompanionFiles(FixtureProject());
  return files;
}

inline void FuzzSetupFile(std::span<const unsigned char> bytes) {
  const test::CompanionFiles& files = FixtureFiles();
  CompanionMeasurements read;
  if (DecodeCompanionMeasurements(bytes, files.srd, *StartUpLikeProject(), "ProjID", 1.0, OverwriteAll, read)
          .status == ReadStatus::Ok)
    CheckMeasurements(read);
}

inline void FuzzRawDataFile(std::span<const unsigned char> bytes) {
  const test::CompanionFiles& files = FixtureFiles();
  CompanionMeasurements read;
  if (DecodeCompanionMeasurements(files.sms, bytes, *StartUpLikeProject(), "ProjID", 1.0, OverwriteAll, read)
          .status == ReadStatus::Ok)
    CheckMeasurements(read);
}

inline void FuzzAnalysisFile(std::span<const unsigned char> bytes) {
  const zv::project::DataBaseRecord& project = FixtureMeasurementLists();
  std::unique_ptr<zv::project::DataBaseRecord> read;
  if (DecodeCompanionAnalysis(bytes, project, {{1, 1}, {2, 2}}, read).status != ReadStatus::Ok) return;
  for (int i = 1; i <= zv::lists::ListNumItems(read->PMeasInfoList); ++i) {
    const zv::project::PMeasInfo& p = *zv::lists::ListGetItem(read->PMeasInfoList, i);
    zv::project::HWSetup* hw = nullptr;
    CompanionCheck(zv::project::FindFirstByKey(project.HWSetupList.get(), p.Key, hw) > 0,
                   "a pair's measurement");
    CompanionCheck(p.ChA >= 0 && p.ChA < hw->nChannels && p.ChB >= 0 && p.ChB < hw->nChannels,
                   "pair channels");
    CompanionCheck(p.MaskFlag.size() >= static_cast<std::size_t>(hw->nLines), "pair arrays of the lines");
    CompanionCheck(p.NumDispPoints >= 0 && p.NumDispPoints <= hw->nLines, "points within the lines");
    CompanionCheck(p.GaborConfig.TIMEDIV <= zv::project::kGaborDivisionsMax &&
                       p.GaborConfig.FREQDIV <= zv::project::kGaborDivisionsMax,
                   "Gabor grid within its maps");
  }
}

// The .exd parser: an accepted file gives whole curves of finite values and IDs that fit.
inline void FuzzExdFile(std::span<const unsigned char> bytes) {
  ExdFile file;
  const std::string name = "site";
  if (!ParseExdText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name, file)
           .ok)
    return;
  for (const ExdCurve& c : file.curves) {
    CompanionCheck(!c.id.empty() && c.id.size() + 1 + name.size() <= zv::project::kMaxMeasIDLength,
                   "ID length");
    CompanionCheck(c.frequency.size() == c.velocity.size() && c.wavelength.size() == c.velocity.size(),
                   "whole rows");
    for (std::size_t i = 0; i < c.velocity.size(); ++i)
      CompanionCheck(
          std::isfinite(c.velocity[i]) && std::isfinite(c.frequency[i]) && std::isfinite(c.wavelength[i]),
          "finite values");
  }
}

}  // namespace zv::fileio::fuzz

#pragma once
// Test fixture: the forward-model, theoretical-dispersion and inversion records created as at
// start-up and released after each test; the modeling pages report the engine's progress.

#include "modeling/panels/engine_pages.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

#include <gtest/gtest.h>

namespace zv::model {

class WithModelRecords : public testing::Test {
 protected:
  void SetUp() override {
    InstallEnginePages();
    InitializeFModel();
    InitializeTheoDispInfo();
    InitializeInvAnal();
  }
  void TearDown() override {
    FinalizeFModel();
    FinalizeTheoDispInfo();
    FinalizeInvAnal();
  }
};

}  // namespace zv::model

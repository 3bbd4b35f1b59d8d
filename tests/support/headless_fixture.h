// A headless host bound to the kit for the length of one test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/headless_host.h"
#include "platform/kit.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the kit on the headless host (window mode, 32 bits) with the blend
  // mode and tint at their neutral values: both are kit state that outlives
  // a test.
  void InitKit();
  // Makes a fresh empty folder the working directory for the rest of the
  // test (the game's files live in its working folder); it is removed and the
  // old working directory restored at tear-down.
  void UseTempWorkingDir();

  std::unique_ptr<kit::HeadlessHost> host;
  std::filesystem::path dir;  // the temporary working folder, when used

 private:
  std::filesystem::path oldDir_;
};

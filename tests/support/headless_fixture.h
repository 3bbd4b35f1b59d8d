// A headless host bound to the kit for the length of one test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless_host.h"
#include "platform/kit.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the kit on the headless host (window mode, 32 bits).
  void InitKit();

  std::unique_ptr<kit::HeadlessHost> host;
};

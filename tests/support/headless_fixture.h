// A test that runs on a fresh headless machine.
#pragma once
#include <gtest/gtest.h>

#include "host/headless/headless.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::Reset(); }
};

#include "support/headless_fixture.h"

void HeadlessTest::SetUp() {
  host = std::make_unique<kit::HeadlessHost>();
  kit::setHost(host.get());
}

void HeadlessTest::TearDown() {
  KitEnd();
  kit::setHost(nullptr);
  host.reset();
}

void HeadlessTest::InitKit() {
  KitSetScreenMode(640, 480, 32, -1);
  ChangeWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
}

/*
 * Gives each test a fresh headless host bound to the kit. At tear-down it ends the kit, unbinds
 * and frees the host, then restores the old working directory and deletes the temporary one.
 */
#include "support/headless_fixture.h"

#include <cstdlib>
#include <string>

void HeadlessTest::SetUp() {
  host = std::make_unique<kit::HeadlessHost>();
  kit::setHost(host.get());
}

void HeadlessTest::TearDown() {
  KitEnd();
  kit::setHost(nullptr);
  host.reset();
  if (!dir.empty()) {
    // The old directory comes back before remove_all, so the folder is never deleted while it is
    // still the working directory.
    std::filesystem::current_path(oldDir_);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    dir.clear();
  }
}

void HeadlessTest::InitKit() {
  KitSetScreenMode(640, 480, 32, -1);
  ChangeWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  KitSetBlend(BLEND_NONE, 255);
  KitSetTint(255, 255, 255);
}

void HeadlessTest::UseTempWorkingDir() {
  ASSERT_TRUE(dir.empty());
  std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir = tmpl;
  oldDir_ = std::filesystem::current_path();
  std::filesystem::current_path(dir);
}

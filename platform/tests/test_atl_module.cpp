/*
 * Checks how an executable module drives its hooks: Run calls PreMessageLoop, whose result decides
 * whether the loop and PostMessageLoop follow, and WinMain does the start-up checks before that.
 * RecordingModule logs each hook in calls, and its first hook takes a lock that its last one gives
 * back, so the lock count also shows how far a run came.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/atl_module.h>

namespace {

// A module whose hooks record the order they ran in; the loop is recorded
// instead of run.
class RecordingModule : public CAtlExeModuleT<RecordingModule> {
 public:
  explicit RecordingModule(HRESULT pre, HRESULT post = S_OK) : pre_(pre), post_(post) {}
  HRESULT PreMessageLoop(int show) {
    Lock();
    calls.push_back("pre " + std::to_string(show));
    return pre_;
  }
  void RunMessageLoop() { calls.push_back("loop"); }
  HRESULT PostMessageLoop() {
    calls.push_back("post");
    Unlock();
    return post_;
  }
  std::vector<std::string> calls;

 private:
  // The results the two hooks hand back, by which a test steers Run.
  HRESULT pre_, post_;
};

TEST(AtlModule, HookOrderAndResults) {
  using Calls = std::vector<std::string>;
  struct Case {
    HRESULT pre;
    HRESULT result;
    Calls calls;
  } cases[] = {
      {S_OK, S_OK, {"pre 5", "loop", "post"}},
      {S_FALSE, S_OK, {"pre 5", "post"}},             // work done without a loop
      {E_FAIL, E_FAIL, {"pre 5"}},                    // failure is the exit code at once
      {E_HANDLE, E_HANDLE, {"pre 5"}},
  };
  for (const Case& c : cases) {
    RecordingModule m(c.pre);
    EXPECT_EQ(m.Run(5), c.result) << std::hex << c.pre;
    EXPECT_EQ(m.calls, c.calls) << std::hex << c.pre;
    // After a failure PostMessageLoop is not called, so the lock from PreMessageLoop stays: 1 for
    // E_FAIL, 0 for S_OK and S_FALSE.
    EXPECT_EQ(m.GetLockCount(), FAILED(c.pre) ? 1 : 0);
  }
  RecordingModule m(S_OK, E_FAIL);
  EXPECT_EQ(m.Run(1), E_FAIL);  // PostMessageLoop's result is the result
}

TEST(AtlModule, ParseCommandLineStopsAtRegistrationSwitches) {
  RecordingModule m(S_OK);
  // Preset to a failure, so S_OK afterwards proves that the call wrote it.
  HRESULT hr = E_FAIL;
  // False means that the program should not go on to run; the result is still a success.
  EXPECT_FALSE(m.ParseCommandLine(u"skeleton /RegServer", &hr));
  EXPECT_EQ(hr, S_OK);
  hr = E_FAIL;
  EXPECT_TRUE(m.ParseCommandLine(u"skeleton /RegServerX", &hr));
  EXPECT_EQ(hr, S_OK);
}

TEST(AtlModule, LockCountAndModulePointer) {
  RecordingModule m(S_OK);
  // Constructing a module makes it the one the global pointer names.
  EXPECT_EQ(_pAtlModule, &m);
  // Lock and Unlock return the count after the change.
  EXPECT_EQ(m.Lock(), 1);
  EXPECT_EQ(m.Lock(), 2);
  EXPECT_EQ(m.Unlock(), 1);
  EXPECT_EQ(m.GetLockCount(), 1);
  EXPECT_NE(_AtlBaseModule.GetModuleInstance(), nullptr);
  EXPECT_EQ(_AtlBaseModule.GetResourceInstance(), _AtlBaseModule.GetModuleInstance());
}

}  // namespace

#include <platform/files.h>

namespace {
TEST(AtlModule, InstanceNamesTheRunningBinary) {
  WCHAR by_instance[MAX_PATH], by_null[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(_AtlBaseModule.GetModuleInstance(), by_instance, MAX_PATH), 0u);
  ASSERT_GT(GetModuleFileNameW(nullptr, by_null, MAX_PATH), 0u);
  // The module instance and a null handle must both lead to the path of the running program.
  EXPECT_EQ(std::u16string(by_instance), std::u16string(by_null));
}
}  // namespace

namespace {
TEST(AtlModule, WinMainGivesMinusOneWhenTheModuleFailedToSetUp) {
  RecordingModule m(S_OK);
  // Set by hand to imitate a failed construction; WinMain must then return before any hook runs.
  m.m_bInitFailed = true;
  EXPECT_EQ(m.WinMain(1), -1);
  EXPECT_TRUE(m.calls.empty());
}

TEST(AtlModule, WinMainRunsTheHooksForAnOrdinaryCommandLine) {
  // The test binary's own command line carries no registration switch.
  ASSERT_FALSE(platform::has_registration_switch(GetCommandLineW()));
  // S_FALSE lets the run end without a message loop.
  RecordingModule m(S_FALSE);
  EXPECT_EQ(m.WinMain(3), S_OK);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"pre 3", "post"}));
  RecordingModule failing(E_HANDLE);
  // The failure code passes through WinMain unchanged, as a negative int.
  EXPECT_EQ(failing.WinMain(3), static_cast<int>(E_HANDLE));
}
}  // namespace

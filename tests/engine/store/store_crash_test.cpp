// A process killed in the middle of a save must leave the old save or the new
// one, whole: never a damaged, empty or mixed store.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/time/random.h"
#include "tests/engine/store/store_fixture.h"

namespace store_test {
namespace {

using engine::Store;
using nlohmann::json;

// Every part derives from the counter, so a torn or mixed write cannot pass as
// whole. Some kilobytes, so that writing it is no single instant.
json payload(long n) {
  json digits = json::array();
  for (long i = 0; i < 400; ++i) digits.push_back(n * 7919 + i);
  return {{"counter", n}, {"digits", digits}, {"echo", "save number " + std::to_string(n)}};
}

bool isWhole(const json& p) {
  return p.is_object() && p.contains("counter") && p["counter"].is_number_integer() &&
         p == payload(p["counter"].get<long>());
}

// The child: saves ever higher counters until it is killed.
[[noreturn]] void saveForever() {
  Store::closeAll();
  Store& s = Store::get("crash");
  long n = 0;
  if (const json* p = s.find("stats"); p && isWhole(*p)) n = (*p)["counter"].get<long>();
  for (;;) {
    s.set("stats", payload(++n));
    if (!s.flush()) _exit(3);
  }
}

// How long one save takes here, so that the kills spread over several saves
// whatever the disk.
std::chrono::microseconds oneSave() {
  Store& s = Store::get("timing");
  const int rounds = 10;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < rounds; ++i) {
    s.set("stats", payload(i));
    s.flush();
  }
  auto took = std::chrono::steady_clock::now() - start;
  s.clear();
  return std::chrono::duration_cast<std::chrono::microseconds>(took / rounds);
}

TEST_F(StoreTest, SaveKilledAtAnyInstantLeavesAWholeSave) {
  const double maxDelayUs = 1500.0 + 3.0 * double(oneSave().count());
  engine::Random rng(20240611);
  long last = 0;
  for (int kill = 0; kill < 200; ++kill) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) saveForever();
    std::this_thread::sleep_for(std::chrono::microseconds(long(rng.next() * maxDelayUs)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

    Store::closeAll();
    Store& s = Store::get("crash");
    const json* p = s.find("stats");
    if (last == 0 && p == nullptr) {
      ASSERT_EQ(s.origin(), Store::Origin::Fresh) << "kill " << kill;
      continue;
    }
    // The main file itself must be whole: falling back to the backup would
    // already be a lost save.
    ASSERT_EQ(s.origin(), Store::Origin::Loaded) << "kill " << kill;
    ASSERT_TRUE(p && isWhole(*p)) << "kill " << kill << ": " << s.data().dump().substr(0, 200);
    const long n = (*p)["counter"].get<long>();
    ASSERT_GE(n, last) << "kill " << kill << " brought back an older save";
    last = n;
    // The backup must be whole too: it is all there is if the main file is
    // ever lost.
    if (fs::exists(file("crash.json.bak"))) {
      json backup = json::parse(readBytes(file("crash.json.bak")), nullptr, false);
      ASSERT_TRUE(backup.contains("stats") && isWhole(backup["stats"])) << "kill " << kill << ": torn backup";
      EXPECT_LE(backup["stats"]["counter"].get<long>(), n) << "kill " << kill;
    }
  }
  EXPECT_GT(last, 0) << "no save ever completed, so no kill hit one";
  for (const std::string& name : listing()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

}  // namespace
}  // namespace store_test

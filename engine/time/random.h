#pragma once
// The one shared random source of the game. Same seed, same game.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { this->seed(seed); }
  void seed(uint64_t s) { gen_.seed(s); }
  // Uniform in [0, 1), the same on every platform.
  double next() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
  // Uniform index in [0, n).
  int index(int n) { return n <= 0 ? 0 : static_cast<int>(next() * n); }

 private:
  std::mt19937_64 gen_;
};

Random& random();

}  // namespace engine

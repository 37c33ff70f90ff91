#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 600)
# on its seed corpus in fuzz/corpus/<target> and a growing one in the build
# folder. Any crash, leak, undefined behaviour, timeout or memory blow-up
# stops that target and fails the run; the input is saved in
# <build>/findings/ (add it to the seed corpus once fixed).
#   fuzz/run.sh [SECONDS] [TARGET...]
# FUZZ_SEED fixes libFuzzer's seed: CI's short run then mutates the same
# way each time, so a finding there can be replayed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(store record profiles parameters clip picture history)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSV_FUZZ=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_all

mkdir -p "$build/findings"
failed=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  echo "== fuzz $t for ${seconds}s"
  # The parameters target builds games on the offscreen renderer.
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
       "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 ${FUZZ_SEED:+-seed=$FUZZ_SEED} -artifact_prefix="$build/findings/$t-" "$work" "fuzz/corpus/$t" \
       >"$build/findings/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$build/findings/$t.log"
  fi
  grep -E 'DONE|stat::number_of_executed_units' "$build/findings/$t.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)"
  exit 1
fi

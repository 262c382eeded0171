#!/usr/bin/env bash
# The ad controller under ThreadSanitizer: the SDK raises its rewarded-video events on a
# thread of its own while the main thread runs frames, and the hand-over between them
# must be free of data races. A Debug build tree of its own (build-tsan) builds only the
# controller's test binary, which must run clean: no suppressions.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2); (( jobs > 4 )) && jobs=4
build=${MB_TSAN_BUILD_DIR:-build-tsan}
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMB_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j "$jobs" --target test_ads_controller
# A report fails the run at once (exit code 66), whatever the tests themselves say.
TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1" \
  "$build/tests/ads/test_ads_controller" --gtest_brief=1
echo "tsan: the ad controller's tests ran clean under ThreadSanitizer"

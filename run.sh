#!/usr/bin/env bash
# One entry point for players and developers:
#   ./run.sh play [ARGS...]   install what is missing, build, start the game
#   ./run.sh test             install what is missing, build, run every test (ctest)
#   ./run.sh bench            build and run the benchmarks
#   ./run.sh sanitize         build and run every test under ASan/UBSan
#   ./run.sh package          build the Debian package (build-pkg/hearthguard_*.deb) and check it
#   ./run.sh crash-test [N]   kill the saving game N times (default 100) and check every next start
#   ./run.sh soak [DAYS]      the greedy bot plays DAYS days (default 100) headless: memory, stuck units
#   ./run.sh fuzz [SECONDS]   fuzz the save reader and each content loader, each for SECONDS (default 60)
set -euo pipefail
cd "$(dirname "$0")"
cmd="${1:-play}"; shift || true
JOBS="${JOBS:-$(nproc)}"

configure() { # $1 build dir, rest: extra cmake args
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

case "$cmd" in
  play)
    scripts/install-deps.sh
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$JOBS" --target hearthguard
    exec build/src/app/hearthguard "$@"
    ;;
  test)
    scripts/install-deps.sh
    # Developers and CI: a new warning fails the build. play leaves the
    # option as the build folder has it (off unless the tests ran there), so
    # a newer compiler's new warning never stops a player.
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHG_WERROR=ON
    cmake --build build -j "$JOBS"
    ctest --test-dir build --output-on-failure -j "$JOBS" "$@"
    ;;
  sanitize)
    scripts/install-deps.sh
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DHG_SANITIZE=ON -DHG_WERROR=ON
    cmake --build build-asan -j "$JOBS"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure -j "$JOBS" "$@"
    ;;
  package)
    scripts/install-deps.sh
    # The flags Debian builds its packages with (hardening: stack protector,
    # fortified functions, read-only relocations bound at load).
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    configure build-pkg -DCMAKE_BUILD_TYPE=Release -DHG_BUILD_TESTS=OFF -DHG_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
      -DHG_GAMES_LAYOUT=ON \
      "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $cppflags" \
      "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
      "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
    cmake --build build-pkg -j "$JOBS"
    rm -f build-pkg/hearthguard_*.deb
    (cd build-pkg && cpack -G DEB >/dev/null)
    scripts/check-package.sh build-pkg/hearthguard_*.deb
    ;;
  crash-test)
    scripts/install-deps.sh
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$JOBS" --target hearthguard
    scripts/crash-test.sh build/src/app/hearthguard "${1:-100}"
    ;;
  soak)
    scripts/install-deps.sh
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$JOBS" --target hearthguard
    data=$(mktemp -d -t hg-soak-XXXXXX)
    status=0
    build/src/app/hearthguard --soak "${1:-100}" --bot greedy --data-dir "$data" || status=$?
    rm -rf "$data"
    exit "$status"
    ;;
  fuzz)
    scripts/install-deps.sh
    exec scripts/fuzz.sh "$@"
    ;;
  bench)
    scripts/install-deps.sh
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$JOBS"
    for b in build/bench/hg_bench_*; do [ -x "$b" ] && "$b" "$@"; done
    ;;
  *)
    echo "usage: ./run.sh play|test|bench|sanitize|package|crash-test|soak|fuzz [ARGS...]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Sets up, builds and starts Teldrum in its program folder (build/Teldrum,
# refreshed from data/ on every run; the user's own files there are kept).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELDRUM_TESTS=OFF -DTELDRUM_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target teldrum packer guicenter
mkdir -p build/Teldrum/KavroPack
cp -r data/. build/Teldrum/
# the packer lives in its own folder of the program folder
cp -f build/packer build/Teldrum/KavroPack/KavroPack.exe
cd build/Teldrum
exec ../teldrum "$@"

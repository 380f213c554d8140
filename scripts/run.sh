#!/usr/bin/env bash
# Installs what is missing, builds the viewer and the sample images, and
# starts the viewer on a sample image (or on the image named as argument).
# Without a display:  xvfb-run -s "-screen 0 1280x800x24" bash scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target kelvador samples
exec ./build/src/app/kelvador "${1:-build/samples/sample.aws}"

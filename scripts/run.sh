#!/usr/bin/env bash
# Sets everything up and starts the program's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
exec build/bin/testesubdirs "$@"

#!/usr/bin/env bash
# Remakes the generated seeds from a built verdigo-host (default build/test): the scenes of seed_scenes.vds, the
# object-data chunks inside them, and the project's own session scripts. The OBJ seeds are written by hand.
set -euo pipefail
cd "$(dirname "$0")"
host=${1:-../../build/test/bin/verdigo-host}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$host" run seed_scenes.vds --out "$scratch" >/dev/null
cp "$scratch"/*.vsc scene_file/
python3 extract_object_data.py object_load scene_file/*.vsc
cp ../../tests/sessions/*.vds ../../examples/demo.vds seed_scenes.vds session_script/

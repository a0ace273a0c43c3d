#!/usr/bin/env bash
# Remakes the generated seeds from a built verdigo-host (default build/test): the scenes of seed_scenes.vds, the
# object-data chunks inside them, the project's own session scripts, and the module's and the test fixture's resource
# scripts, each followed by a NUL and the header it includes (as resource.h, the name the fuzz target gives it).
# The OBJ seeds, the crafted scene seeds (scene_file/crafted-*.vsc), the object data that claims far more entries
# than it holds (object_load/claims-large-lists.bin) and the other resource-script seeds are written by hand.
set -euo pipefail
cd "$(dirname "$0")"
host=${1:-../../build/test/bin/verdigo-host}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$host" run seed_scenes.vds --out "$scratch" >/dev/null
cp "$scratch"/*.vsc scene_file/
python3 extract_object_data.py object_load scene_file/*.vsc
cp ../../tests/sessions/*.vds ../../examples/demo.vds seed_scenes.vds session_script/
for script in ../../resources/VerdigoTool.rc:../../resources/resource.h:verdigo_tool.rc \
              ../../tests/platform/fixtures/test_resources.rc:../../tests/platform/fixtures/test_resources.h:test_resources.rc; do
  IFS=: read -r rc header seed <<<"$script"
  { sed 's/^#include "[^"]*"/#include "resource.h"/' "$rc"; printf '\0'; cat "$header"; } >resource_script/"$seed"
done

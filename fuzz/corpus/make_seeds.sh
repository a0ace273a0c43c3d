#!/usr/bin/env bash
# Remakes the generated seeds from a built verdigo-host (default build/test): the scenes of seed_scenes.vds, the
# object-data chunks inside them, the project's own session scripts, and the module's and the test fixture's resource
# scripts, each followed by a NUL and the header it includes (as resource.h, the name the fuzz target gives it), and
# a scene of eight objects whose empty source and surface lists each claim ten million entries
# (scene_file/crafted-claims-large-lists.vsc: a few kilobytes that a loader sizing its lists by the claims would
# have take hundreds of megabytes, past the fuzz run's memory limit), and copies of a scene and of an object's data
# with one chunk given twice (scene_file/crafted-*-twice.vsc, object_load/*-twice.bin: the scene refuses them, the
# object keeps the first of each list).
# The OBJ seeds, the other crafted scene seeds (scene_file/crafted-*.vsc), the object data that claims far more
# entries than it holds (object_load/claims-large-lists.bin) and the other resource-script seeds are written by hand.
set -euo pipefail
cd "$(dirname "$0")"
host=${1:-../../build/test/bin/verdigo-host}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$host" run seed_scenes.vds --out "$scratch" >/dev/null
cp "$scratch"/*.vsc scene_file/
python3 extract_object_data.py object_load "$scratch"/*.vsc
python3 give_chunk_twice.py scene_file/with-object.vsc scene_file/crafted-handle-twice.vsc 5644 0010 0011
python3 give_chunk_twice.py scene_file/with-object.vsc scene_file/crafted-parameter-block-twice.vsc 5644 0010 0020 0022
python3 give_chunk_twice.py scene_file/with-object.vsc scene_file/crafted-object-data-twice.vsc 5644 0010 0020 0023
python3 give_chunk_twice.py object_load/source-gone-0.bin object_load/sources-twice.bin 1001
python3 give_chunk_twice.py object_load/source-gone-0.bin object_load/instances-twice.bin 1003
{ for k in 1 2 3 4 5 6 7 8; do echo "create-object Claims$k"; done; echo "save claims.vsc"; } >"$scratch"/claims.vds
"$host" run "$scratch"/claims.vds --out "$scratch"/claims >/dev/null
python3 claim_large_lists.py "$scratch"/claims/claims.vsc scene_file/crafted-claims-large-lists.vsc 10000000
cp ../../tests/sessions/*.vds ../../examples/demo.vds seed_scenes.vds session_script/
for script in ../../resources/VerdigoTool.rc:../../resources/resource.h:verdigo_tool.rc \
              ../../tests/platform/fixtures/test_resources.rc:../../tests/platform/fixtures/test_resources.h:test_resources.rc; do
  IFS=: read -r rc header seed <<<"$script"
  { sed 's/^#include "[^"]*"/#include "resource.h"/' "$rc"; printf '\0'; cat "$header"; } >resource_script/"$seed"
done

#!/usr/bin/env bash
# Each folder may include only those before it in this list; the workbench never includes the edition.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(Host/Base Host/Engine Host/Plugin Host/Project Host/Features Host/UI Host/Screens Workbench Source)
status=0
for ((i = 0; i < ${#layers[@]}; ++i)); do
    above=$(IFS='|' && echo "${layers[*]:i+1}")
    [ "${layers[i]}" != Source ] || above=Workbench
    if grep -rnE "#include \"($above)/" "${layers[i]}"; then status=1; fi
done
exit $status

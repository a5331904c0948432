#!/usr/bin/env bash
# Each folder may include only those before it in its list; the workbench never includes the edition.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# Fails when a folder of the list includes one after it, or when a folder under the root is missing from the list.
# Usage: ordered ROOT FOLDER…, lowest first, named relative to ROOT.
ordered() {
    local root=$1
    shift
    local folders=("$@")
    for ((i = 0; i < ${#folders[@]}; ++i)); do
        local above
        above=$(IFS='|' && echo "${folders[*]:i+1}")
        [ -n "$above" ] || continue
        if grep -rnE "#include \"$root/($above)/" "$root/${folders[i]}"; then status=1; fi
    done
    local folder
    for folder in $(find "$root" -name '*.h' -o -name '*.cpp' | sed -E "s#^$root/##; s#/[^/]*\$##" | sort -u); do
        local listed=0 name
        for name in "${folders[@]}"; do
            case "$folder/" in "$name"/*) listed=1 ;; esac
        done
        if [ $listed = 0 ]; then
            echo "$root/$folder has no place in the order of $root"
            status=1
        fi
    done
}

layers=(Host/Base Host/Engine Host/Plugin Host/Project Host/Features Host/UI Host/Screens Workbench Source)
for ((i = 0; i < ${#layers[@]}; ++i)); do
    above=$(IFS='|' && echo "${layers[*]:i+1}")
    [ "${layers[i]}" != Source ] || above=Workbench
    if grep -rnE "#include \"($above)/" "${layers[i]}"; then status=1; fi
done

# The host's features, on what each builds: a unit project's and a bid's services and fees first, the application
# that lists them all last.
ordered Host/Features Options Fees Job Resources Items NormLibrary Surcharges Excel Conversion Materials ProjectFile \
    EBid Wizard Upgrade Application

# The edition's subsystems: the common helpers and the hook set below all, the facades above all.
ordered Source Entry/Common Conversion CostIndex Resource Upgrade VerticalTransport CostRatio Import ProjectHooks Job \
    Bid Entry/Options Entry/Facades

exit $status

# Sourced by run.sh and test.sh: installs what is missing and builds.

packages=(
    g++ cmake ninja-build ccache mold clang-format
    qtbase5-dev libqt5xmlpatterns5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
    libxerces-c-dev libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
    fonts-noto-cjk libxml2-utils qttranslations5-l10n pkgconf liborcus-dev libfreexl-dev
)

install_packages() {
    local missing=() package sudo=
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build FOLDER TARGET [CMAKE OPTION...]; JOBS limits the number of parallel jobs.
build() {
    local folder=$1 target=$2
    shift 2
    [ -f "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja "$@"
    cmake --build "$folder" --target "$target" -j "${JOBS:-$(nproc)}"
}

# Shared by run.sh and test.sh: the Debian packages the build needs, installed when missing.

VALKOR_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1 libgl1
    libpng-dev libfreetype-dev fonts-dejavu-core fonts-wqy-microhei
    libvorbis-dev libogg-dev # compressed waves of the sound kit (vorbisfile; vorbisenc in tools)
    espeak-ng # sample voice lines spoken when the sample data is made
    libtheora-dev # the movie kit: Theora video in Ogg (decoder in the program, encoder in tools)
    xvfb # a display for the visible-window test
    clang libclang-rt-14-dev # the fuzz targets (libFuzzer), built and run briefly by test.sh
)

valkor_root() {
    cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}

valkor_missing_packages() {
    local package status
    for package in "${VALKOR_PACKAGES[@]}"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        if [ "$status" != "install ok installed" ]; then
            printf '%s\n' "$package"
        fi
    done
}

valkor_ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "This script sets up Debian systems only; install: ${VALKOR_PACKAGES[*]}" >&2
        return 1
    fi
    local missing
    mapfile -t missing < <(valkor_missing_packages)
    [ "${#missing[@]}" -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Run as root, or install them first:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

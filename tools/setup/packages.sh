# Debian packages the project builds, tests and runs with, and a function that
# installs the missing ones (through sudo when not root). Sourced by ./run and ./test.

# Compiler, build system and the libraries the product links.
BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    libcli11-dev nlohmann-json3-dev
)
# What the tests and benchmarks need on top.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    libyuv-dev libopencv-dev
    xvfb xauth xdotool x11-utils imagemagick
    clang libclang-rt-14-dev llvm
    # The report page is checked in a real browser and by tidy.
    chromium tidy
    # The faces the window asks for, and the DejaVu family (condensed faces
    # included) that one test proves the labels against.
    fonts-ipafont-gothic fonts-dejavu-core fonts-dejavu-extra
)
# What the viewer wants at run time on top.
RUN_PACKAGES=(fonts-ipafont-gothic qt6-wayland)

install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian packages the project builds, tests and runs with, and a function that
# installs the missing ones (through sudo when not root). Sourced by ./run and ./test.

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev)
TEST_PACKAGES=()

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

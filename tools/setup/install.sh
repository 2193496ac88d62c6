#!/usr/bin/env bash
# install.sh [PRESET]: installs whichever packages of packages.txt are missing, for the build preset named.
# For arm64, it also installs the cross compiler, the emulator and the packages marked arm64 for that processor,
# and has the kernel run arm64 programs through the emulator.
set -euo pipefail

list=$(dirname "$0")/packages.txt
native=$(dpkg --print-architecture)
wanted=()
while read -r package mark; do
    wanted+=("$package")
    [[ ${1:-} == arm64 && $mark == arm64 ]] && wanted+=("$package:arm64")
done < <(grep -v -e '^#' -e '^$' "$list")
[[ ${1:-} == arm64 ]] && wanted+=(crossbuild-essential-arm64 qemu-user-static binfmt-support)

# Once a second architecture is installed, dpkg-query prints one status for each, so each package is asked about
# for one architecture: its own suffix, else the machine's, else the one of packages that fit every machine.
installed() {
    local name=${1%%:*} arch=${1#*:}
    [[ $1 == *:* ]] || arch=$native
    dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$name" 2>/dev/null |
        grep -q -x -e "$arch installed" -e "all installed"
}

missing=()
for package in "${wanted[@]}"; do
    installed "$package" || missing+=("$package")
done

as_root=()
((EUID == 0)) || as_root=(sudo)
if ((${#missing[@]})); then
    if [[ ${1:-} == arm64 ]] && ! dpkg --print-foreign-architectures | grep -q -x arm64; then
        "${as_root[@]}" dpkg --add-architecture arm64
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A machine that does not let the handler be registered goes without; whatever runs arm64 programs says so.
if [[ ${1:-} == arm64 && $(head -n 1 /proc/sys/fs/binfmt_misc/qemu-aarch64 2>/dev/null) != enabled ]]; then
    {
        [[ -e /proc/sys/fs/binfmt_misc/register ]] ||
            "${as_root[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
        "${as_root[@]}" update-binfmts --enable qemu-aarch64
    } 2>/dev/null || true
fi

#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With --list-missing it only prints the missing ones, one a line, and installs nothing.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libpng-dev libjpeg-dev libcpp-httplib-dev
  clang-14 libclang-rt-14-dev  # make fuzz: the compiler and its libFuzzer and sanitizer runtimes
)
# Installed means exactly that: a package removed with its configuration kept ("deinstall ok config-files"), or
# half installed, is missing.
installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -qx 'install ok installed'
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "${1:-}" = "--list-missing" ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

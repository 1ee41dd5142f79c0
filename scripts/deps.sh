#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# skipping whatever is installed already. Safe to run again.
# Installing needs root: as root it runs apt-get itself, as a normal user it
# goes through sudo, and where neither works it names the one command to run
# as root and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang lld libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libtiff-dev libfreetype-dev
  libsdl2-dev libcups2-dev cups qpdf
  libcairo2-dev libpixman-1-dev libfribidi-dev libexpat1-dev libdynamite-dev
  fonts-dejavu-core fonts-liberation2 hershey-fonts-data unicode-data
  xvfb xauth libx11-dev xclip xdotool
  desktop-file-utils shared-mime-info
  libssl-dev ca-certificates openssl curl netbase lighttpd lighttpd-mod-openssl apache2-utils python3
  libgeos-dev
)
# The name look-up test: a network namespace (ip) with a name server of its
# own (dnsmasq-base is the server alone, with no service started).
packages+=(iproute2 dnsmasq-base)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]})) || exit 0

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
echo "Missing Debian packages: ${missing[*]}"

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
  echo "Installing them through sudo (it may ask for your password)."
else
  echo "They are installed with apt-get, which needs root, and sudo is not here."
  echo "Run this once as root, then run your command again:"
  echo
  echo "    $install_line"
  exit 1
fi

# Another apt run holding the package lock is waited for instead of failing.
apt_opts=(-o DPkg::Lock::Timeout=600)
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}")
if ! "${apt[@]}" update -qq || ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
  echo "Installing the packages failed. To install them by hand, run as root:"
  echo
  echo "    $install_line"
  exit 1
fi

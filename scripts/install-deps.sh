#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Idempotent: packages already present are left alone. Debian packages only.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev libgl-dev fonts-liberation
  libqpdf-dev libharfbuzz-dev libfontconfig-dev zlib1g-dev fonts-dejavu-core
  libcups2-dev cups cups-client cups-bsd cups-filters enscript ghostscript time
  xvfb xauth poppler-utils python3 python3-pytest python3-num2words chromium
  openbox xdotool wmctrl imagemagick x11-utils
  libsqlite3-dev sqlite3
  libxlsxwriter-dev python3-openpyxl libreoffice-calc-nogui
  clang-16 libclang-rt-16-dev libfuzzer-16-dev llvm-16 clang-format util-linux
  libpappl-dev cups-ipp-utils samba smbclient libzint-dev zbar-tools
  librsvg2-bin desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin libxml2-utils man-db dpkg-dev file debootstrap
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs what building, running and testing the program need, only when missing.
# Safe to run again: it does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libwxgtk3.2-dev libwxgtk-webview3.2-dev wx3.2-i18n
  libwebkit2gtk-4.0-dev
  libexpat1-dev zlib1g-dev libdeflate-dev
  libcurl4-openssl-dev
  libqrcodegencpp-dev
  libpoppler-glib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth openbox zbar-tools poppler-utils
  locales libxml2-utils python3 desktop-file-utils
  python3-reportlab python3-openpyxl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation des paquets manquants : ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# French number and date formats are part of what the program shows and what the tests check.
if ! locale -a 2>/dev/null | grep -qiE '^fr_FR\.utf-?8$'; then
  echo "Génération de la locale fr_FR.UTF-8"
  $SUDO localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi

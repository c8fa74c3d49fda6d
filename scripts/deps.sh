# Shared by the scripts: install the Debian packages the project needs, only those that are missing.
# Usage: . scripts/deps.sh; vantrel_ensure_packages [extra packages...]

VANTREL_PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6 qt6-qpa-plugins
  libqcustomplot-dev libqcustomplot2.1-qt6
  qt6-svg-dev libqt6svg6 poppler-utils
  qt6-multimedia-dev libqt6multimedia6
  libgl-dev libvulkan-dev
  libbenchmark-dev libxcb-damage0-dev
  fonts-dejavu-core libfontconfig-dev
  python3
)

vantrel_ensure_packages() {
  local wanted=("${VANTREL_PACKAGES[@]}" "$@") missing=() p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

#!/usr/bin/env bash
# Installs everything Zunds needs to build, run and test on Debian 12.
# Idempotent and non-interactive: safe to run before every build.
#   --bench   also what the benchmarks compare against (Debian's hugo for
#             bench/export-vs-hugo.sh); CI does not need it.
set -euo pipefail

bench=0
for arg in "$@"; do
  case "$arg" in
    --bench) bench=1 ;;
    *) echo "usage: install-deps.sh [--bench]" >&2; exit 2 ;;
  esac
done

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

packages=(
  build-essential cmake ninja-build pkg-config git python3 ca-certificates
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
  qt6-webchannel-dev qt6-svg-dev qt6-declarative-dev qt6-multimedia-dev
  qt6-image-formats-plugins qt6-l10n-tools qt6-qpa-plugins
  libplist-dev libgumbo-dev libwebp-dev zlib1g-dev libssl-dev libcurl4-openssl-dev libzip-dev
  qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev lld
  xvfb xauth
  sox
  libfontconfig-dev woff2 fonts-dejavu-core openssl
  # The shipped icon-font set is made from it at build time
  fonts-fork-awesome
  # The interface font of the program's own style (falls back to the system font)
  fonts-inter
  xdg-utils desktop-file-utils
  # Exported form handlers (php -l and php-cgi in the tests, PHPMailer copied into sites)
  php-cli php-cgi libphp-phpmailer
  # The Twig parser the October CMS theme test checks every .htm with
  php-twig
  # The WordPress theme test's own database server (started by the test on a
  # socket in a temporary folder; the packages start no service) and what
  # WordPress needs of PHP
  mariadb-server-core mariadb-client-core php8.2-mysql php8.2-xml
  # Real clicks, keys and drags in the Xvfb end-to-end tests
  xdotool
  # A private session bus for the desktop-portal tests
  dbus-daemon
  # The HTML checker (npm vnu-jar) that the exported-site test runs
  default-jre-headless
)
if [ "$bench" = 1 ]; then
  # The static site generator the export is measured beside
  packages+=(hugo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "[install-deps] installing: ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi

# The publishing tests run their own SFTP and FTP(S) servers on 127.0.0.1 with
# configurations of their own; the system services stay stopped, so while
# these two install, invoke-rc.d is told (policy-rc.d answering 101) not to
# start them.
servers=()
for p in openssh-server vsftpd; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    servers+=("$p")
  fi
done
if [ "${#servers[@]}" -gt 0 ]; then
  echo "[install-deps] installing (services kept stopped): ${servers[*]}"
  policy=/usr/sbin/policy-rc.d
  had_policy=0
  if [ -e "$policy" ]; then had_policy=1; $SUDO cp -p "$policy" "$policy.zunds-saved"; fi
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  restore_policy() {
    if [ "$had_policy" = 1 ]; then $SUDO mv -f "$policy.zunds-saved" "$policy"; else $SUDO rm -f "$policy"; fi
  }
  trap restore_policy EXIT
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${servers[@]}"
  restore_policy
  trap - EXIT
fi

# The WordPress the theme test installs into a temporary folder: Debian's
# package unpacked, not installed (installing it would pull in a web server
# and set up a site). The test looks for it here.
wordpress_dir=/opt/zunds-test/wordpress
if [ ! -f "$wordpress_dir/wp-includes/version.php" ]; then
  echo "[install-deps] unpacking Debian's wordpress into $wordpress_dir"
  unpack="$(mktemp -d)"
  (cd "$unpack" && apt-get -o DPkg::Lock::Timeout=600 download -q wordpress) ||
    { $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q && (cd "$unpack" && apt-get download -q wordpress); }
  dpkg-deb -x "$unpack"/wordpress_*.deb "$unpack/tree"
  $SUDO mkdir -p "$(dirname "$wordpress_dir")"
  $SUDO rm -rf "$wordpress_dir"
  $SUDO cp -a "$unpack/tree/usr/share/wordpress" "$wordpress_dir"
  rm -rf "$unpack"
fi

# Node is only needed for the editor page's third-party files and the MCP client test.
# Some machines carry their own Node; Debian's npm would conflict with it.
if ! command -v npm >/dev/null 2>&1; then
  echo "[install-deps] installing Debian's nodejs and npm"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends nodejs npm
fi

npm_install() {
  local dir="$1"
  shift
  [ -f "$dir/package.json" ] || return 0
  # Only reinstall when the lock file changed since the last install.
  local stamp="$dir/node_modules/.zunds-lock-stamp"
  if [ -f "$stamp" ] && cmp -s "$stamp" "$dir/package-lock.json"; then return 0; fi
  echo "[install-deps] npm ci in $dir"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error "$@")
  cp "$dir/package-lock.json" "$stamp"
}

npm_install "$root/resources"
npm_install "$root/tests/mcp-server/client"
# The checker's own install step would fetch a Java runtime from outside when
# it finds none; Debian's (above) serves, so its install scripts are not run.
npm_install "$root/tests/export/site-check" --ignore-scripts
echo "[install-deps] done"

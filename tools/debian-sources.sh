# Shared by tools/setup-web-deps and tools/setup-windows-deps (sourced, not run): installing Debian
# packages where missing, the deb-src entry, and Debian's source packages unpacked once into a cache
# outside the clone, so that every clone on the machine builds its libraries from the same trees.
#
#   cache_root     ${XDG_CACHE_HOME:-$HOME/.cache}/quintora
#   install_missing PKG...      installs those of the Debian packages that are not installed
#   source_version PKG          the version of source package PKG that apt-get source would fetch
#   unpack PKG                  echoes the folder of PKG's unpacked source tree, fetching it if needed
#   cache_key PKG...            a short key naming these source packages' versions

cache_base=${XDG_CACHE_HOME:-$HOME/.cache}
case $cache_base in /*) ;; *) cache_base=$HOME/.cache ;; esac
cache_root=$cache_base/quintora

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Package lists are fetched at most once per run, and only when something has to be installed.
updated=no
apt_update() {
  if [ $updated = no ]; then
    "${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=900 >&2
    updated=yes
  fi
}

install_missing() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  apt_update
  "${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}" >&2
}

# apt-get source needs a deb-src entry; Debian's images ship deb lines only.
ensure_deb_src() {
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "Adding the Debian source packages of $codename" >&2
    "${sudo[@]}" tee /etc/apt/sources.list.d/quintora-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    updated=no
  fi
  # The source lists are not there until the first update after the entry was added.
  if [ -z "$(apt-cache showsrc libogg 2>/dev/null)" ]; then
    updated=no
    apt_update
  fi
}

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

unpack() {
  local package=$1 version dir
  version=$(source_version "$package")
  [ -n "$version" ] || { echo "no source package $package" >&2; return 1; }
  dir=$cache_root/sources/${package}_$version
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    # The mirror may lack an upstream signature (.asc) that the .dsc lists; apt-get source then stops
    # before unpacking, although the tarballs it did fetch match the hashes of the signed index.
    (cd "$dir" && { apt-get source -qq "$package=$version" >"$dir/source.log" 2>&1 ||
      { grep -q '\.asc  *404' "$dir/source.log" && dpkg-source -x --no-check ./*.dsc >>"$dir/source.log" 2>&1; }; }) ||
      { cat "$dir/source.log" >&2; return 1; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

# The caller's $recipe (a revision of its build options) is part of the key, so a changed recipe builds anew.
cache_key() {
  local p
  { echo "recipe=${recipe:-1}"; for p in "$@"; do echo "$p=$(source_version "$p")"; done; } | sha256sum | cut -c1-16
}

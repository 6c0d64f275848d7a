#!/usr/bin/env bash
# The Debian package as a distribution checks it: CPack builds the .deb from
# the build tree into a folder of its own, and lintian (its default profile,
# every tag shown) finds no error and no warning on it. The package's
# documents agree with each other and with the build: the copyright's
# licences are the metainfo's, the changelog's newest entry is the package's
# version, signed by the Maintainer the package names. And scripts/package
# refuses to build a package that names no maintainer, or a stand-in.
#   package.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
src=$1 build=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
trap 'rm -rf "$out"' EXIT

log=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" 2>&1) || fail "cpack: $log"
deb=$(find "$out" -maxdepth 1 -name '*.deb')
[ "$(basename "$deb")" = "sottrazione_${version}_amd64.deb" ] || fail "no package: $deb $log"

# lintian exits non-zero on an error or a warning. Its information tags are
# shown as well, and none is expected but those on hardening: scripts/package
# builds with Debian's hardening flags (dpkg-buildflags), a test build without.
tags=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || fail "lintian: $tags"
tags=$(grep -v -e '^running with root privileges' -e '^I: sottrazione: hardening-' <<<"$tags" || true)
[ -z "$tags" ] || fail "lintian: $tags"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "Version $(field Version)"
dpkg-deb -x "$deb" "$out/root"
doc=$out/root/usr/share/doc/sottrazione

# The changelog's newest entry: this version, signed by the package's Maintainer.
newest=$(zcat "$doc/changelog.gz" | head -1)
[ "$newest" = "sottrazione ($version) unstable; urgency=medium" ] || fail "changelog: $newest"
signer=$(zcat "$doc/changelog.gz" | sed -n 's/^ -- \(.*>\)  .*/\1/p' | head -1)
[ "$signer" = "$(field Maintainer)" ] || fail "changelog signed by '$signer', Maintainer '$(field Maintainer)'"

# The copyright says of the program and of the metainfo what the metainfo says.
metainfo=$out/root/usr/share/metainfo/it.selvanto.Sottrazione.metainfo.xml
tag() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$metainfo"; }
licence_of() { # the License of the copyright's paragraph for these Files
  awk -v files="$1" '/^Files:/ { here = ($2 == files) } here && /^License:/ { print $2; exit }' "$doc/copyright"
}
[ "$(licence_of '*')" = "$(tag project_license)" ] \
  || fail "copyright licence '$(licence_of '*')', metainfo project_license '$(tag project_license)'"
[ "$(licence_of data/it.selvanto.Sottrazione.metainfo.xml)" = "$(tag metadata_license)" ] \
  || fail "copyright's metainfo licence differs from metadata_license '$(tag metadata_license)'"

# The manual page has the program's name and version.
man=$(zcat "$out/root/usr/share/man/man1/sottrazione.1.gz" | grep '^\.TH')
case $man in *"\"sottrazione $version\""*) ;; *) fail "manual page: $man" ;; esac

# No package without a maintainer (nothing is built before the refusal).
for who in "" "Somebody" "Sottrazione development build <unnamed@build.invalid>"; do
  if err=$(env -u DEBFULLNAME -u DEBEMAIL SOTTRAZIONE_MAINTAINER="$who" BUILD_DIR="$out/refused" \
      "$src/scripts/package" 2>&1); then
    fail "scripts/package built a package for maintainer '$who'"
  fi
  [ ! -e "$out/refused" ] || fail "scripts/package began a build for maintainer '$who': $err"
done

echo "package: $(basename "$deb"), lintian clean, Maintainer $(field Maintainer)"

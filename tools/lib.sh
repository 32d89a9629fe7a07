# Shared by tools/play and tools/test: installs what is missing and configures a build.
set -euo pipefail

SILKLINE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Reads package names from the given lists (one per line, '#' comments) and installs the ones
# that are not installed yet, through sudo when not root.
silkline_ensure_packages() {
    local wanted=() missing=() pkg
    for list in "$@"; do
        while read -r pkg; do
            pkg="${pkg%%#*}"
            pkg="${pkg//[[:space:]]/}"
            [ -n "$pkg" ] && wanted+=("$pkg")
        done <"$list"
    done
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# SILKLINE_JOBS caps the parallel jobs (a machine shared by several builds); all cores otherwise.
silkline_jobs() {
    if [ -n "${SILKLINE_JOBS:-}" ]; then
        echo "$SILKLINE_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# silkline_configure <build dir> [cmake options...]
silkline_configure() {
    local dir="$1"
    shift
    cmake -S "$SILKLINE_ROOT" -B "$dir" "$@" >/dev/null
}

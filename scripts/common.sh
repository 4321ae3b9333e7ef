# Shared by ./check and ./play. Source it from the root of the checkout.

jobs=${DUELGATE_JOBS:-$(nproc)}

step() { printf '\n== %s\n' "$*"; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Installs those of the given Debian packages that are missing.
install_missing() {
    local package missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    step "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_packages() {
    # shellcheck disable=SC2046  # One package to a word.
    install_missing $(grep -v '^#' packages.txt)
}

# Installs the real Socket.IO server and client that tests/peers talks to.
install_node_peers() {
    local folder=tests/peers/node
    # Debian's npm conflicts with a Node.js from elsewhere, so these two are not in packages.txt.
    command -v node >/dev/null || install_missing nodejs
    cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock" && return
    command -v npm >/dev/null || install_missing npm
    step "Installing the Socket.IO peers"
    (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$folder/package-lock.json" "$folder/node_modules/.installed-lock"
}

configure() {
    [ -f "build/$1/build.ninja" ] || cmake --preset "$1" --log-level WARNING >/dev/null
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    step "Building ($preset)"
    configure "$preset"
    ninja -C "build/$preset" -j "$jobs" "$@"
}

# has_target PRESET TARGET: whether the configured build knows the target.
has_target() {
    ninja -C "build/$1" -t query "$2" >/dev/null 2>&1
}

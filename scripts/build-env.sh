# Sourced by scripts/run and scripts/test after scripts/setup: on macOS,
# Homebrew keeps curl and OpenSSL out of the default search paths.
if [[ "$(uname -s)" == Darwin ]] && command -v brew >/dev/null; then
  for formula in curl openssl@3; do
    PKG_CONFIG_PATH="$(brew --prefix "$formula")/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
  done
  export PKG_CONFIG_PATH
  export OPENSSL_ROOT_DIR="$(brew --prefix openssl@3)"
fi

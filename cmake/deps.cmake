# Pinned third-party sources: PyPI source distributions, fetched by package name.
set(CORVANE_TS_RUNTIME_PKG "tree-sitter")
set(CORVANE_TS_RUNTIME_VERSION "0.26.1")
set(CORVANE_TS_RUNTIME_ARCHIVE "tree_sitter-0.26.1.tar.gz")
set(CORVANE_TS_RUNTIME_SHA256 "9919cbaf02d17fa9a4cd0e6da496aecf901b758e6eacf122eee393e3ef08aacd")

set(CORVANE_TS_BASH_PKG "tree-sitter-bash")
set(CORVANE_TS_BASH_VERSION "0.25.1")
set(CORVANE_TS_BASH_ARCHIVE "tree_sitter_bash-0.25.1.tar.gz")
set(CORVANE_TS_BASH_SHA256 "bfc0bdaa77bc1e86e3c6652e5a6e140c40c0a16b84185c2b63ad7cd809b88f14")
